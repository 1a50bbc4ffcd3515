#include "scan/InvalidEntries.h"

#include "registry/RootKeys.h"

namespace zarnex {

bool IsEmptyExtensionKey(RegistryRoutines& registry, const std::string& name)
{
    if (name.empty() || name.front() != '.')
        return false;
    if (!IsEmptyText(registry.GetRegValue(HKEY_CLASSES_ROOT, name, "")))
        return false;
    if (!registry.EnumRegistryKeys(HKEY_CLASSES_ROOT, name).empty())
        return false;
    for (const RegistryEntry& entry : registry.EnumRegistryValues(HKEY_CLASSES_ROOT, name))
        if (!IsEmptyText(registry.GetRegValue(HKEY_CLASSES_ROOT, name, entry.Name)))
            return false;
    return registry.KeyExists(HKEY_CLASSES_ROOT, name);
}

std::vector<ResultRow> FindEmptyExtensionRows()
{
    RegistryRoutines registry;
    std::vector<ResultRow> rows;
    for (const std::string& name : registry.EnumRegistryKeys(HKEY_CLASSES_ROOT, ""))
        if (IsEmptyExtensionKey(registry, name))
            rows.push_back(ResultRow{RowKind::Key, HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", name, {}, {}, false});
    return rows;
}

bool IsWow64KeyPath(const std::string& sKey)
{
    static constexpr std::string_view kNode = "wow6432node";
    size_t start = 0;
    while (start <= sKey.size()) {
        const size_t end = std::min(sKey.find('\\', start), sKey.size());
        const std::string_view component(sKey.data() + start, end - start);
        if (component.size() == kNode.size() &&
            ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, component.data(), static_cast<int>(component.size()),
                             kNode.data(), static_cast<int>(kNode.size())) == CSTR_EQUAL)
            return true;
        start = end + 1;
    }
    return false;
}

std::optional<ResultRow> MissingFileRow(const std::string& sRootKey, const std::string& sKey,
                                        const std::string& sValueN, const std::string& sValue, PathLookup& lookup)
{
    if (!NamesMissingFile(sValue, IsWow64KeyPath(sKey), lookup))
        return std::nullopt;
    return ResultRow{RowKind::Value, RootKeyFromName(sRootKey).value_or(nullptr), sRootKey, sKey, sValueN, sValue,
                     false};
}

} // namespace zarnex
