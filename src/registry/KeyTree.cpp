/*
 * Reads, rewrites and deletes whole registry key trees through handles opened with
 * REG_OPTION_OPEN_LINK, so a link key is handled as itself and never followed. ReadSettled repeats
 * ReadOnce until two reads in a row agree. SnapshotAnyTree builds an EntrySnapshot from those
 * settled reads, naming each sub key by its parent's Key, a backslash and its own name.
 * WriteTreeOver walks a snapshot alongside the one written before, matching sub keys by the last
 * part of their Key, and writes only missing values or values that changed at the source.
 * DeleteTreeWithin deletes sub keys depth-first before the key itself.
 */
#include "registry/KeyTree.h"

#include "registry/NativeKey.h"
#include "registry/cRegSearch.h"

#include <algorithm>

namespace zarnex {

namespace {

// The value a link key keeps its target in; IsLinkTree looks for it with type REG_LINK to decide
// whether a missing key is created as a link.
constexpr wchar_t kLinkValue[] = L"SymbolicLinkValue";

// The key's contents, read once; nothing when any of it cannot be read.
std::optional<KeyContents> ReadOnce(HKEY key)
{
    KeyContents contents;
    for (DWORD index = 0;; ++index) {
        StoredValue value;
        const LONG answer = EnumStoredValue(key, index, value);
        if (answer == ERROR_NO_MORE_ITEMS)
            break;
        if (answer != ERROR_SUCCESS)
            return std::nullopt;
        contents.Values.push_back(std::move(value));
    }
    // Starts at 256 characters and doubles on ERROR_MORE_DATA; the --index makes the next pass ask
    // for the same index again. Once the buffer reaches 65536 characters, ERROR_MORE_DATA fails
    // like any other error.
    std::vector<wchar_t> name(256);
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        const LONG answer = ::RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (answer == ERROR_NO_MORE_ITEMS)
            break;
        if (answer == ERROR_MORE_DATA && name.size() < 65536) {
            name.resize(name.size() * 2);
            --index;
            continue;
        }
        if (answer != ERROR_SUCCESS)
            return std::nullopt;
        contents.SubKeys.emplace_back(name.data(), length);
    }
    // Sorted by ordinal name, letter case counted, so the comparison in ReadSettled does not
    // depend on enumeration order.
    std::sort(contents.Values.begin(), contents.Values.end(),
              [](const StoredValue& a, const StoredValue& b) { return a.Name < b.Name; });
    std::sort(contents.SubKeys.begin(), contents.SubKeys.end());
    return contents;
}

bool IsLinkTree(const EntrySnapshot& tree)
{
    return std::any_of(tree.Values.begin(), tree.Values.end(),
                       [](const StoredValue& value) { return value.Type == REG_LINK && value.Name == kLinkValue; });
}

const StoredValue* ValueNamed(const EntrySnapshot* tree, const std::wstring& name)
{
    if (tree == nullptr)
        return nullptr;
    for (const StoredValue& value : tree->Values)
        if (value.Name == name)
            return &value;
    return nullptr;
}

const EntrySnapshot* SubKeyCalled(const EntrySnapshot* tree, const std::wstring& key)
{
    if (tree == nullptr)
        return nullptr;
    const std::wstring_view own(key);
    // Without a backslash, rfind gives npos and npos + 1 wraps to 0, so the whole name is used;
    // "HKLM\A\B" yields "B". Names are compared with letter case counted.
    const std::wstring_view name = own.substr(own.rfind(L'\\') + 1);
    for (const EntrySnapshot& sub : tree->SubKeys) {
        const std::wstring_view subKey(sub.Key);
        if (subKey.substr(subKey.rfind(L'\\') + 1) == name)
            return &sub;
    }
    return nullptr;
}

std::optional<EntrySnapshot> SnapshotAnyTree(HKEY key, std::wstring name, size_t depth)
{
    if (depth > cRegSearch::kDeepestKey)
        return std::nullopt;
    const std::optional<KeyContents> contents = ReadSettled(key);
    if (!contents)
        return std::nullopt;
    EntrySnapshot tree{std::move(name), true, contents->Values, {}};
    for (const std::wstring& subName : contents->SubKeys) {
        // A sub key that will not open as itself with read, write and delete access makes the
        // whole snapshot nothing.
        const UniqueHKey sub = OpenOwnKey(key, subName);
        if (!sub)
            return std::nullopt;
        std::optional<EntrySnapshot> subTree = SnapshotAnyTree(sub.get(), tree.Key + L"\\" + subName, depth + 1);
        if (!subTree)
            return std::nullopt;
        tree.SubKeys.push_back(std::move(*subTree));
    }
    return tree;
}

} // namespace

UniqueHKey OpenOwnKey(HKEY parent, const std::wstring& name, LONG* error) noexcept
{
    HKEY opened = nullptr;
    const LONG answer =
        ::RegOpenKeyExW(parent, name.c_str(), REG_OPTION_OPEN_LINK, KEY_READ | KEY_WRITE | DELETE, &opened);
    if (error)
        *error = answer;
    return answer == ERROR_SUCCESS ? UniqueHKey(opened) : UniqueHKey();
}

std::optional<KeyContents> ReadSettled(HKEY key)
{
    std::optional<KeyContents> last = ReadOnce(key);
    // At most eight reads after the first. The loop returns as soon as a read equals the one
    // before it, and gives nothing on a failed read or when no two reads in a row agree.
    for (int attempt = 0; last && attempt < 8; ++attempt) {
        std::optional<KeyContents> again = ReadOnce(key);
        if (again == last)
            return last;
        last = std::move(again);
    }
    return std::nullopt;
}

std::optional<EntrySnapshot> SnapshotAnyTree(HKEY key, std::wstring name)
{
    try {
        return SnapshotAnyTree(key, std::move(name), 0);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

LONG WriteTreeOver(HKEY parent, const std::wstring& name, const EntrySnapshot& tree, const EntrySnapshot* previous)
{
    // A key there already is opened as itself: a link there is written into, never followed.
    LONG answer = ERROR_SUCCESS;
    UniqueHKey key = OpenOwnKey(parent, name, &answer);
    if (!key && answer == ERROR_FILE_NOT_FOUND) {
        // Only a missing key is created; any other failure to open is returned as it is.
        const DWORD options = IsLinkTree(tree) ? REG_OPTION_CREATE_LINK : 0;
        HKEY created = nullptr;
        answer = ::RegCreateKeyExW(parent, name.c_str(), 0, nullptr, options, KEY_READ | KEY_WRITE | KEY_CREATE_LINK,
                                   nullptr, &created, nullptr);
        key = UniqueHKey(answer == ERROR_SUCCESS ? created : nullptr);
    }
    if (!key)
        return answer;
    for (const StoredValue& value : tree.Values) {
        const StoredValue* before = ValueNamed(previous, value.Name);
        if (before != nullptr && *before == value)
            continue; // written the last time, and unchanged at the source since
        StoredValue there;
        answer = ReadStoredValue(key.get(), value.Name, there);
        // A missing value is written. A value that is there is overwritten only when previous held
        // that name, that is, when the source changed it since. Example: previous X=1, tree X=2,
        // key X=1, so X=2 is written; with no X in previous, the X already there stays. A read
        // error other than not-found is returned.
        if (answer == ERROR_FILE_NOT_FOUND || (answer == ERROR_SUCCESS && before != nullptr && there != value))
            answer = WriteStoredValue(key.get(), value);
        if (answer != ERROR_SUCCESS)
            return answer;
    }
    for (const EntrySnapshot& sub : tree.SubKeys) {
        const std::wstring_view subKey(sub.Key);
        const std::wstring subName(subKey.substr(subKey.rfind(L'\\') + 1));
        if ((answer = WriteTreeOver(key.get(), subName, sub, SubKeyCalled(previous, sub.Key))) != ERROR_SUCCESS)
            return answer;
    }
    return ERROR_SUCCESS;
}

LONG DeleteTreeWithin(HKEY key, std::wstring_view tree)
{
    // Each recursive call checks its own key, so every sub key is refused by its own stored name.
    if (!IsWithinTree(StoredKeyName(key), tree))
        return ERROR_ACCESS_DENIED;
    std::vector<wchar_t> name(256);
    for (;;) {
        DWORD length = static_cast<DWORD>(name.size());
        // Always index 0: each deletion moves the remaining sub keys down, so the loop ends when
        // none are left.
        LONG answer = ::RegEnumKeyExW(key, 0, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (answer == ERROR_NO_MORE_ITEMS)
            break;
        if (answer == ERROR_MORE_DATA && name.size() < 65536) {
            name.resize(name.size() * 2);
            continue;
        }
        if (answer != ERROR_SUCCESS)
            return answer;
        const UniqueHKey sub = OpenOwnKey(key, std::wstring(name.data(), length), &answer);
        if (!sub)
            return answer;
        if ((answer = DeleteTreeWithin(sub.get(), tree)) != ERROR_SUCCESS)
            return answer;
    }
    return DeleteOpenKey(key);
}

} // namespace zarnex
