/*
 * Copies registry values and whole key trees into EntrySnapshot objects, and writes trees back.
 * ReadTree walks a key depth first: its values, then the optional worth check, then each subkey in
 * turn. Any failure, any name that cannot be shown, or any link discards the whole snapshot.
 * WriteTree recreates a tree under a parent and adds only values that are not there yet.
 * SubKeyName and SubKeyNamed find children by the last part of their stored path.
 */
#include "registry/EntrySnapshot.h"

#include "registry/RegistryText.h"
#include "registry/cRegSearch.h"
#include "win/Text.h"
#include "win/UniqueHandle.h"

namespace zarnex {

namespace {

using Worth = std::function<bool(const EntrySnapshot&)>;

// Fills snapshot (whose Key is set) from the open key; false when any part of the
// tree cannot be read or carried exactly, or a key of it is not worth reading on.
bool ReadTree(HKEY key, EntrySnapshot& snapshot, size_t depth, const Worth* worth = nullptr)
{
    DWORD subKeys = 0;
    DWORD longestName = 0;
    // A key deeper than cRegSearch::kDeepestKey fails the read instead of being descended into.
    if (depth > cRegSearch::kDeepestKey ||
        ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longestName, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return false;

    for (DWORD index = 0;; ++index) {
        StoredValue value;
        const LONG answer = EnumStoredValue(key, index, value);
        if (answer == ERROR_NO_MORE_ITEMS)
            break;
        // A value that cannot be enumerated, or whose name IsShowableName rejects, fails the whole
        // tree, because it could not be carried exactly.
        if (answer != ERROR_SUCCESS || !IsShowableName(value.Name))
            return false;
        // A link's target: the tree leads elsewhere, and is not ours to take whole.
        if (value.Type == REG_LINK)
            return false;
        snapshot.Values.push_back(std::move(value));
    }
    // worth sees this key's values before any of its subkeys is read. An empty function means no
    // check.
    if (worth && *worth && !(*worth)(snapshot))
        return false;

    // RegQueryInfoKeyW gives the longest subkey name without its terminator, hence the + 1. length
    // is reset on each pass because RegEnumKeyExW overwrites it.
    std::vector<wchar_t> name(longestName + 1);
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        const LONG answer = ::RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (answer == ERROR_NO_MORE_ITEMS)
            break;
        const std::wstring_view subName(name.data(), length);
        if (answer != ERROR_SUCCESS || !IsShowableName(subName))
            return false;
        HKEY opened = nullptr;
        // REG_OPTION_OPEN_LINK opens a link key itself rather than its target, so the child's
        // REG_LINK value is seen and the read fails.
        if (::RegOpenKeyExW(key, name.data(), REG_OPTION_OPEN_LINK, KEY_READ, &opened) != ERROR_SUCCESS)
            return false;
        const UniqueHKey sub(opened);
        // The child's path is the parent's path, a backslash and the subkey's name. The true marks
        // a key snapshot, as against the single-value one that SnapshotValue makes.
        EntrySnapshot child{snapshot.Key + L"\\" + std::wstring(subName), true, {}, {}};
        if (!ReadTree(sub.get(), child, depth + 1, worth))
            return false;
        snapshot.SubKeys.push_back(std::move(child));
    }
    return true;
}

} // namespace

std::optional<EntrySnapshot> SnapshotValue(HKEY root, const std::string& rootName, const std::string& keyPath,
                                           const std::string& valueName)
{
    const UniqueHKey key = OpenKeyPath(root, Widen(keyPath), KEY_READ);
    if (!key)
        return std::nullopt;
    StoredValue value;
    if (ReadStoredValue(key.get(), Widen(valueName), value) != ERROR_SUCCESS)
        return std::nullopt;
    // The path joins the root's name and the key path. false marks a snapshot that holds just this
    // one value.
    return EntrySnapshot{Widen(rootName + "\\" + keyPath), false, {std::move(value)}, {}};
}

std::optional<EntrySnapshot> SnapshotKey(HKEY root, const std::string& rootName, const std::string& keyPath)
{
    // The empty function makes ReadTree skip the worth check.
    return SnapshotKeyWhile(root, rootName, keyPath, {});
}

std::optional<EntrySnapshot> SnapshotKeyWhile(HKEY root, const std::string& rootName, const std::string& keyPath,
                                              const Worth& worth)
{
    const UniqueHKey key = OpenKeyPath(root, Widen(keyPath), KEY_READ, REG_OPTION_OPEN_LINK);
    if (!key)
        return std::nullopt;
    EntrySnapshot snapshot{Widen(rootName + "\\" + keyPath), true, {}, {}};
    if (!ReadTree(key.get(), snapshot, 0, &worth))
        return std::nullopt;
    return snapshot;
}

std::optional<EntrySnapshot> SnapshotOpenKey(HKEY key, std::wstring name)
{
    EntrySnapshot snapshot{std::move(name), true, {}, {}};
    if (!ReadTree(key, snapshot, 0))
        return std::nullopt;
    return snapshot;
}

LONG WriteTree(HKEY parent, const std::wstring& name, const EntrySnapshot& tree)
{
    HKEY created = nullptr;
    // RegCreateKeyExW also opens the key when it already exists, so writing into a key that is
    // there adds to it.
    LONG answer = ::RegCreateKeyExW(parent, name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &created,
                                    nullptr);
    if (answer != ERROR_SUCCESS)
        return answer;
    const UniqueHKey key(created);
    for (const StoredValue& value : tree.Values) {
        StoredValue there;
        // A value already there under that name is left as it is. Only ERROR_FILE_NOT_FOUND leads
        // to a write, and any other read error ends the write.
        answer = ReadStoredValue(key.get(), value.Name, there);
        if (answer == ERROR_FILE_NOT_FOUND)
            answer = WriteStoredValue(key.get(), value);
        if (answer != ERROR_SUCCESS)
            return answer;
    }
    for (const EntrySnapshot& sub : tree.SubKeys)
        if ((answer = WriteTree(key.get(), Widen(SubKeyName(sub)), sub)) != ERROR_SUCCESS)
            return answer;
    return ERROR_SUCCESS;
}

std::string SubKeyName(const EntrySnapshot& key)
{
    const std::wstring_view path(key.Key);
    // When the path has no backslash, rfind gives npos, and npos + 1 wraps to 0, so the whole path
    // is the name.
    return Narrow(path.substr(path.rfind(L'\\') + 1));
}

const EntrySnapshot* SubKeyNamed(const EntrySnapshot& key, std::string_view name)
{
    for (const EntrySnapshot& sub : key.SubKeys)
        if (EqualIgnoringAsciiCase(SubKeyName(sub), name))
            return &sub;
    return nullptr;
}

} // namespace zarnex
