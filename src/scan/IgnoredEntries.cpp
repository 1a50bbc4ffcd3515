#include "scan/IgnoredEntries.h"

#include "entries/ResultRow.h"
#include "registry/NativeKey.h"
#include "win/Text.h"
#include "win/UniqueHandle.h"

#include <algorithm>

namespace zarnex {

IgnoredEntries::IgnoredEntries(RegistryRoutines& registry, std::string key, std::string value)
    : registry_(registry), key_(std::move(key)), value_(std::move(value))
{
    HKEY opened = nullptr;
    LONG answer = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, Widen(key_).c_str(), 0, KEY_QUERY_VALUE, &opened);
    if (answer == ERROR_FILE_NOT_FOUND)
        return; // no settings yet: nothing is kept
    const UniqueHKey settings(answer == ERROR_SUCCESS ? opened : nullptr);
    StoredValue stored;
    if (settings)
        answer = ReadStoredValue(settings.get(), Widen(value_), stored);
    if (answer == ERROR_FILE_NOT_FOUND)
        return;
    if (answer != ERROR_SUCCESS) {
        readError_ = SystemErrorText(static_cast<unsigned long>(answer));
        return;
    }
    if (stored.Type != REG_MULTI_SZ && stored.Type != REG_SZ && stored.Type != REG_EXPAND_SZ) {
        readError_ = "it holds no text";
        return;
    }
    // One entry a line: a multi-string's strings, or lines of a text another tool wrote,
    // read up to the value's stored length whatever empty strings or NULs stand between
    // them. A line that is no entry's name is skipped, never read as another entry.
    std::wstring text(stored.Bytes.size() / sizeof(wchar_t), L'\0');
    std::copy_n(stored.Bytes.data(), text.size() * sizeof(wchar_t), reinterpret_cast<unsigned char*>(text.data()));
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find_first_of(std::wstring_view(L"\0\r\n", 3), start), text.size());
        const std::string line = Narrow(std::wstring_view(text).substr(start, end - start));
        if (IsEntryName(line))
            names_.push_back(line);
        start = end + 1;
    }
}

bool IgnoredEntries::IsEntryName(std::string_view line)
{
    // "ROOT\key path", or "ROOT\key path \"value name\"", as EntryName writes them.
    static constexpr std::string_view kRoots[] = {"HKEY_CLASSES_ROOT\\", "HKEY_CURRENT_USER\\", "HKEY_LOCAL_MACHINE\\",
                                                  "HKEY_USERS\\", "HKEY_CURRENT_CONFIG\\"};
    const bool rooted = std::any_of(std::begin(kRoots), std::end(kRoots),
                                    [&](std::string_view root) { return line.size() > root.size() && line.substr(0, root.size()) == root; });
    if (!rooted || std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return false;
    const size_t quote = line.find(" \"");
    if (quote == std::string_view::npos)
        return line.find('"') == std::string_view::npos || line.back() != '"';
    return line.back() == '"' && line.size() >= quote + 3;
}

bool IgnoredEntries::Contains(const ResultRow& row) const
{
    return !names_.empty() && std::find(names_.begin(), names_.end(), EntryName(row)) != names_.end();
}

void IgnoredEntries::Add(const ResultRow& row)
{
    if (Contains(row))
        return;
    names_.push_back(EntryName(row));
    Save();
}

void IgnoredEntries::Remove(const std::string& name)
{
    names_.erase(std::remove(names_.begin(), names_.end(), name), names_.end());
    Save();
}

void IgnoredEntries::Save()
{
    if (!registry_.KeyExists(HKEY_LOCAL_MACHINE, key_))
        registry_.CreateKey(HKEY_LOCAL_MACHINE, key_);
    // The names, each ended by a NUL; the writer adds the list's closing NUL.
    std::string text;
    for (const std::string& name : names_)
        text.append(name).append(1, '\0');
    if (text.empty())
        text.append(1, '\0');
    registry_.SetRegValue(HKEY_LOCAL_MACHINE, key_, value_, text, REG_MULTI_SZ);
}

} // namespace zarnex
