#include "scan/IgnoredEntries.h"

#include "scan/EntryRemoval.h"

#include <algorithm>

namespace zarnex {

IgnoredEntries::IgnoredEntries(RegistryRoutines& registry, std::string key, std::string value)
    : registry_(registry), key_(std::move(key)), value_(std::move(value))
{
    const RegistryValue stored = registry_.GetRegValue(HKEY_LOCAL_MACHINE, key_, value_);
    const auto* text = std::get_if<std::string>(&stored);
    if (text == nullptr)
        return;
    for (size_t start = 0; start < text->size();) {
        const size_t end = std::min(text->find('\0', start), text->size());
        if (end > start)
            names_.push_back(text->substr(start, end - start));
        start = end + 1;
    }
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
