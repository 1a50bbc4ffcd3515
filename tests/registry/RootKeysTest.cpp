/*
 * Checks that RootKeyName and RootKeyFromName map each of the seven predefined roots to its full
 * name and back, and that any other handle gives an empty name.
 */
#include "registry/RootKeys.h"

#include <gtest/gtest.h>

namespace zarnex {
namespace {

TEST(RootKeysTest, MapsTheSevenRootsBothWaysAndNothingElse)
{
    const std::vector<std::pair<HKEY, std::string>> roots = {
        {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},     {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},   {HKEY_USERS, "HKEY_USERS"},
        {HKEY_PERFORMANCE_DATA, "HKEY_PERFORMANCE_DATA"}, {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
        {HKEY_DYN_DATA, "HKEY_DYN_DATA"},
    };
    for (const auto& [hKey, name] : roots) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RootKeyName(hKey), name);
        EXPECT_EQ(RootKeyFromName(name), hKey);
    }
    EXPECT_EQ(RootKeyName(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234))), "");
    // Names are matched exactly: lower case and short forms such as HKCR give no handle.
    EXPECT_EQ(RootKeyFromName("hkey_classes_root"), std::nullopt);
    EXPECT_EQ(RootKeyFromName("HKCR"), std::nullopt);
}

} // namespace
} // namespace zarnex
