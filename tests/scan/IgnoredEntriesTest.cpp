// The entries a user keeps, read from a list another tool may have written.

#include "registry/RegistryRoutines.h"
#include "scan/IgnoredEntries.h"
#include "support/RegistrySandbox.h"

#include <gtest/gtest.h>

namespace zarnex {
namespace {

using test::RegistrySandbox;

TEST(IgnoredEntriesTest, OnlyLinesThatNameAnEntryAreRead)
{
    const std::pair<const char*, bool> lines[] = {
        {"HKEY_LOCAL_MACHINE\\Software\\App", true},
        {"HKEY_CURRENT_USER\\Software\\App \"value name\"", true},
        {"HKEY_CLASSES_ROOT\\.abc", true},
        {"", false},
        {"Software\\App", false},                        // no root
        {"HKEY_LOCAL_MACHINE\\", false},                 // no key
        {"HKEY_NOWHERE\\Software\\App", false},
        {"HKEY_CURRENT_USER\\Software\\App \"unclosed", false},
        {"HKEY_CURRENT_USER\\Software\\App\t\"tab\"", false},
        {"  HKEY_CURRENT_USER\\Software\\App", false},
    };
    for (const auto& [line, entry] : lines)
        EXPECT_EQ(IgnoredEntries::IsEntryName(line), entry) << line;
}

TEST(IgnoredEntriesTest, AListWrittenAsLinesIsReadLineByLine)
{
    const RegistrySandbox sandbox;
    RegistryRoutines registry;
    // A text with Windows' and Unix line ends and odd lines between the entries.
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Ignored",
                               "HKEY_CURRENT_USER\\Software\\A \"v\"\r\n# kept by hand\r\n"
                               "HKEY_LOCAL_MACHINE\\Software\\B\n\nnot an entry");
    const IgnoredEntries ignored(registry, "Software\\Zarnex", "Ignored");
    EXPECT_EQ(ignored.Names(),
              (std::vector<std::string>{"HKEY_CURRENT_USER\\Software\\A \"v\"", "HKEY_LOCAL_MACHINE\\Software\\B"}));
}

} // namespace
} // namespace zarnex
