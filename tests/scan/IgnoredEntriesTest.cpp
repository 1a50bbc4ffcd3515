// The entries a user keeps, read from a list another tool may have written.

#include "console/CommandLine.h"
#include "registry/RegistryRoutines.h"
#include "scan/IgnoredEntries.h"
#include "support/RegistrySandbox.h"
#include "win/Text.h"

#include <gtest/gtest.h>

namespace zarnex {
namespace {

using test::RegistrySandbox;

TEST(IgnoredEntriesTest, OnlyLinesThatNameAnEntryAreRead)
{
    // Each line is paired with whether IsEntryName should accept it: a known HKEY_ root, a
    // backslash and a key, then at most one space and a closed quoted value name; a leading space,
    // a tab before the name, an unknown root or an empty key are refused.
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
    // The stored text mixes "\r\n" and "\n" line ends; the hand-written comment, the blank line
    // and the last line that names no entry are all dropped, and the two entries keep their stored
    // order.
    const IgnoredEntries ignored(registry, "Software\\Zarnex", "Ignored");
    EXPECT_EQ(ignored.Names(),
              (std::vector<std::string>{"HKEY_CURRENT_USER\\Software\\A \"v\"", "HKEY_LOCAL_MACHINE\\Software\\B"}));
}

TEST(IgnoredEntriesTest, EveryEntryOfAListAnotherToolWroteIsReadUpToItsStoredLength)
{
    const std::wstring a = L"HKEY_CURRENT_USER\\Software\\A \"v\"";
    const std::wstring b = L"HKEY_LOCAL_MACHINE\\Software\\B";
    // Each list is written as raw REG_MULTI_SZ bytes holding only the NULs the wstring itself
    // holds, so empty strings at the start, between entries or at the end, and a list with no
    // final NUL, are all tried.
    const std::pair<const char*, std::wstring> lists[] = {
        {"an empty first string", std::wstring(L"\0", 1) + a + L'\0' + b + L'\0' + L'\0'},
        {"one NUL at its end", a + L'\0' + b + L'\0'},
        {"no NUL at all", a + L'\0' + b},
        {"empty strings between", a + std::wstring(3, L'\0') + b + std::wstring(2, L'\0')},
    };
    for (const auto& [what, list] : lists) {
        SCOPED_TRACE(what);
        // A fresh sandbox for each case, so no list is read from the registry a previous case left
        // behind.
        const RegistrySandbox sandbox;
        RegistryRoutines registry;
        RegistrySandbox::SetNativeValue(HKEY_LOCAL_MACHINE, "Software\\Zarnex", L"Ignored", REG_MULTI_SZ,
                                        test::Utf16Bytes(list, false));
        const IgnoredEntries ignored(registry, "Software\\Zarnex", "Ignored");
        // Empty strings are skipped and the last entry is read even with no NUL after it; none of
        // these lists counts as a read error.
        EXPECT_EQ(ignored.Names(), (std::vector<std::string>{Narrow(a), Narrow(b)}));
        EXPECT_EQ(ignored.ReadError(), "");
    }
}

TEST(IgnoredEntriesTest, AListThatCannotBeReadStopsTheCleanupInsteadOfRemovingWhatTheUserKept)
{
    const RegistrySandbox sandbox;
    RegistryRoutines registry;
    // Binary data where a list of lines is expected cannot be read, so ReadError holds a message.
    RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Ignored", REG_BINARY, {1, 2, 3});
    const IgnoredEntries ignored(registry, "Software\\Zarnex", "Ignored");
    EXPECT_NE(ignored.ReadError(), "");

    // A leftover the scan would list, and /clean, which removes nothing.
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Gone",
                               "C:\\Gone\\gone.exe");
    std::vector<std::string> err;
    // The cleanup must refuse, since removing entries while the user's list is unknown could
    // remove ones the user kept: it returns kFailed, the Run value stays, and the last error line
    // says nothing was removed.
    EXPECT_EQ(RunCommandLine(CommandLineAction::Clean, "C:\\ZarnexTests", [](const std::string&) {},
                             [&](const std::string& line) { err.push_back(line); }),
              kFailed);
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                                             "Gone"));
    ASSERT_FALSE(err.empty());
    EXPECT_NE(err.back().find("nothing was removed"), std::string::npos) << err.back();
}

} // namespace
} // namespace zarnex
