#include "scan/InvalidEntries.h"

#include "registry/RootKeys.h"
#include "scan/KnownKeys.h"
#include "scan/MissingFileRule.h"

namespace zarnex {

namespace {

constexpr long kValueNameMatched = 1;
constexpr long kValueDataMatched = 2;

} // namespace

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

void SetUpScanSearch(cRegSearch& search)
{
    search.RootKey(nullptr);
    search.StoredKeysOnce(true);
    search.SearchFlags(cRegSearch::kValueNames | cRegSearch::kValueData | cRegSearch::kExpandableText);
    search.SearchString("\\");
}

bool IsMissingFileValue(const std::string& rootName, const std::string& keyPath, const std::string& valueName,
                        const std::string& valueText, PathLookup& lookup)
{
    if (IsInstallerData(rootName, keyPath))
        return false;
    const ValueScope scope = ScopeOf(rootName, keyPath);
    if (KeepsFilesByName(keyPath))
        return NamesMissingFile(FileOfValueName(valueName), scope, lookup);
    return NamesMissingFile(valueText, scope, lookup);
}

std::optional<ResultRow> MissingFileRow(const std::string& sRootKey, const std::string& sKey,
                                        const std::string& sValueN, const std::string& sValue, long lFound,
                                        PathLookup& lookup)
{
    if (lFound != (KeepsFilesByName(sKey) ? kValueNameMatched : kValueDataMatched))
        return std::nullopt;
    if (!IsMissingFileValue(sRootKey, sKey, sValueN, sValue, lookup))
        return std::nullopt;
    return ResultRow{RowKind::Value, RootKeyFromName(sRootKey).value_or(nullptr), sRootKey, sKey, sValueN, sValue,
                     false};
}

} // namespace zarnex
