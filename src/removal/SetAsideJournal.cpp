/*
 * Keeps the journal as one REG_MULTI_SZ value under HKEY_LOCAL_MACHINE, with one tab-separated
 * line for each set-aside key. Every change reads all lines through Entries, edits the list in
 * memory and writes the whole value back through Write. Add and Remove are therefore
 * read-modify-write steps with no locking of their own. An empty list deletes the value, and it
 * deletes the settings key too when nothing else is left in it.
 */
#include "removal/SetAsideJournal.h"

#include "registry/NativeKey.h"
#include "win/Text.h"
#include "win/UniqueHandle.h"

#include <windows.h>

#include <algorithm>

namespace zarnex {

namespace {

constexpr wchar_t kValue[] = L"SetAside";

// One line: root, parent, name, set-aside name and undo file, separated by tabs (the
// names of keys that go whole hold no control characters).
std::wstring LineOf(const SetAsideKey& key)
{
    return Widen(key.RootName) + L"\t" + Widen(key.ParentPath) + L"\t" + key.Name + L"\t" + key.Aside + L"\t" +
           Widen(key.UndoFile);
}

std::optional<SetAsideKey> KeyOf(std::wstring_view line)
{
    std::vector<std::wstring_view> fields;
    // The loop runs while start <= size, so a trailing tab still gives a last empty field: "a\t"
    // splits into "a" and "".
    for (size_t start = 0; start <= line.size();) {
        const size_t end = std::min(line.find(L'\t', start), line.size());
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    // A line is dropped unless it has exactly five fields with a root, a name and a set-aside
    // name. An empty parent (a key right below the root) and an empty undo file still pass.
    if (fields.size() != 5 || fields[0].empty() || fields[2].empty() || fields[3].empty())
        return std::nullopt;
    return SetAsideKey{Narrow(fields[0]), Narrow(fields[1]), std::wstring(fields[2]), std::wstring(fields[3]),
                       Narrow(fields[4])};
}

} // namespace

SetAsideJournal::SetAsideJournal(std::string key) : key_(std::move(key)) {}

std::vector<SetAsideKey> SetAsideJournal::Entries() const
{
    std::vector<SetAsideKey> entries;
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, Widen(key_).c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return entries;
    const UniqueHKey settings(opened);
    StoredValue value;
    if (ReadStoredValue(settings.get(), kValue, value) != ERROR_SUCCESS || value.Type != REG_MULTI_SZ)
        return entries;
    // The byte count is rounded down to whole wide characters, so an odd trailing byte is dropped.
    std::wstring text(value.Bytes.size() / sizeof(wchar_t), L'\0');
    std::copy_n(value.Bytes.data(), text.size() * sizeof(wchar_t), reinterpret_cast<unsigned char*>(text.data()));
    // Each NUL ends a line; the empty line left by the list's closing NUL gets one field from
    // KeyOf and is rejected.
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(L'\0', start), text.size());
        if (const std::optional<SetAsideKey> key = KeyOf(std::wstring_view(text).substr(start, end - start)))
            entries.push_back(*key);
        start = end + 1;
    }
    return entries;
}

bool SetAsideJournal::Add(const SetAsideKey& key) const
{
    std::vector<SetAsideKey> entries = Entries();
    entries.push_back(key);
    return Write(entries);
}

void SetAsideJournal::Remove(const SetAsideKey& key) const
{
    std::vector<SetAsideKey> entries = Entries();
    // std::remove drops every equal line, duplicates included; when nothing matches, nothing is
    // written.
    const auto gone = std::remove(entries.begin(), entries.end(), key);
    if (gone == entries.end())
        return;
    entries.erase(gone, entries.end());
    static_cast<void>(Write(entries));
}

bool SetAsideJournal::Write(const std::vector<SetAsideKey>& entries) const
{
    HKEY created = nullptr;
    // The settings key is created when it is missing, even when the list is empty.
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, Widen(key_).c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                          nullptr, &created, nullptr) != ERROR_SUCCESS)
        return false;
    const UniqueHKey settings(created);
    if (entries.empty()) {
        // The result comes from the value's deletion alone, so a journal that held no value
        // reports false.
        const bool crossedOut = ::RegDeleteValueW(settings.get(), kValue) == ERROR_SUCCESS;
        // A settings key made only for the journal goes with it: it holds nothing now.
        DWORD values = 0;
        DWORD subKeys = 0;
        if (::RegQueryInfoKeyW(settings.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
            values == 0 && subKeys == 0)
            ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, Widen(key_).c_str());
        return crossedOut;
    }
    std::wstring text;
    for (const SetAsideKey& entry : entries)
        text.append(LineOf(entry)).push_back(L'\0');
    // A second NUL closes the list, and the size passed counts both terminators.
    text.push_back(L'\0');
    return ::RegSetValueExW(settings.get(), kValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(text.data()),
                            static_cast<DWORD>(text.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
}

} // namespace zarnex
