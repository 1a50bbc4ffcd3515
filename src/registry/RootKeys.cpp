#include "registry/RootKeys.h"

namespace zarnex {

const std::array<RootKey, 7> kRootKeys = {{
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, "HKEY_USERS"},
    {HKEY_PERFORMANCE_DATA, "HKEY_PERFORMANCE_DATA"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
    {HKEY_DYN_DATA, "HKEY_DYN_DATA"},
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

} // namespace zarnex
