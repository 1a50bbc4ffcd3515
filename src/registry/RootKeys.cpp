/*
 * Maps the seven predefined root handles to their full and short names through one constant table.
 * Every lookup is a linear scan of that table.
 */
#include "registry/RootKeys.h"

#include "win/Text.h"

namespace zarnex {

// HKEY_PERFORMANCE_DATA and HKEY_DYN_DATA have no short name, so ShortRootName gives their full
// names back.
const std::array<RootKey, 7> kRootKeys = {{
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "HKCR"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "HKCU"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "HKLM"},
    {HKEY_USERS, "HKEY_USERS", "HKU"},
    {HKEY_PERFORMANCE_DATA, "HKEY_PERFORMANCE_DATA", ""},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG", "HKCC"},
    {HKEY_DYN_DATA, "HKEY_DYN_DATA", ""},
}};

std::string RootKeyName(HKEY hKey)
{
    for (const RootKey& root : kRootKeys)
        if (root.hKey == hKey)
            return std::string(root.Name);
    return {};
}

std::optional<HKEY> RootKeyFromName(std::string_view sName)
{
    for (const RootKey& root : kRootKeys)
        if (root.Name == sName)
            return root.hKey;
    return std::nullopt;
}

std::string_view ShortRootName(std::string_view name) noexcept
{
    for (const RootKey& root : kRootKeys)
        if (root.Name == name && !root.ShortName.empty())
            return root.ShortName;
    return name;
}

std::string_view RootNameSpelled(std::string_view spelling) noexcept
{
    for (const RootKey& root : kRootKeys)
        if (EqualIgnoringAsciiCase(spelling, root.Name) ||
            (!root.ShortName.empty() && EqualIgnoringAsciiCase(spelling, root.ShortName)))
            return root.Name;
    return {};
}

} // namespace zarnex
