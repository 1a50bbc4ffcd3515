// The command-line scan, run in-process over a sandbox registry.

#include "console/CommandLine.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"
#include "registry/NativeKey.h"
#include "win/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace zarnex {
namespace {

using test::RegistrySandbox;

// Each row pairs a raw argument string with the action ParseCommandLine must return for it.
TEST(CommandLineTest, ParsesTheActions)
{
    // The rows show what the parser accepts. Blank or empty input opens the window. Case and
    // surrounding blanks are ignored, and both "/" and "-" prefixes are accepted, as is "--help".
    // Two actions together, a bare word without a prefix, or a word that only starts with an
    // action name (as "/restored" does) all give Unknown. Only /restore accepts further quoted
    // arguments.
    const std::pair<const wchar_t*, CommandLineAction> cases[] = {
        {L"", CommandLineAction::Window},         {L"  ", CommandLineAction::Window},
        {L"/scan", CommandLineAction::Scan},      {L" /SCAN ", CommandLineAction::Scan},
        {L"-scan", CommandLineAction::Scan},      {L"/clean", CommandLineAction::Clean},
        {L"/?", CommandLineAction::Usage},        {L"--help", CommandLineAction::Usage},
        {L"/scan /clean", CommandLineAction::Unknown}, {L"scan", CommandLineAction::Unknown},
        {L"/restore \"C:\\a b.reg\" /key \"HKEY_CURRENT_USER\\Software\\App\"", CommandLineAction::Restore},
        {L"/RESTORE", CommandLineAction::Restore}, {L"/restored", CommandLineAction::Unknown},
    };
    // The string is streamed as a pointer, so a failing case is named by the address of its
    // argument text.
    for (const auto& [arguments, action] : cases)
        EXPECT_EQ(ParseCommandLine(arguments), action) << static_cast<const void*>(arguments);
}

// Every test gets a registry sandbox plus a temporary folder that RunCommandLine uses as its
// program folder. The out and err vectors collect the lines written to each stream.
class CommandLineScanTest : public ::testing::Test {
protected:
    RegistrySandbox sandbox;
    test::TempFolder folder;
    std::vector<std::string> out;
    std::vector<std::string> err;

    // Both vectors are cleared first, so each call's assertions see only that run's lines. The
    // return value is RunCommandLine's exit code.
    int Run(CommandLineAction action)
    {
        out.clear();
        err.clear();
        // The test below checks that a Backups folder appears under this path, so the folder
        // passed here is where undo files go.
        return RunCommandLine(
            action, folder.Path(), [this](const std::string& line) { out.push_back(line); },
            [this](const std::string& line) { err.push_back(line); });
    }
};

// A scan over an empty sandbox returns kNothingFound and prints nothing. With one empty extension
// key and one value pointing at a missing file, it lists both and returns kEntriesListed. It
// deletes nothing and never creates the Backups folder.
TEST_F(CommandLineScanTest, ScanListsChangesNothingAndSaysByItsExitCode)
{
    EXPECT_EQ(Run(CommandLineAction::Scan), kNothingFound);
    EXPECT_TRUE(out.empty());

    // The path lies inside the temporary folder, but no file is written there, so the scan treats
    // it as missing.
    const std::string missing = folder.Path() + "\\missing.exe";
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\App", "path", missing);
    // A whole-key entry shows "N/A" for both the value name and the data. The last column is empty
    // because no program is named.
    EXPECT_EQ(Run(CommandLineAction::Scan), kEntriesListed);
    // Five columns, then the program that left the entry (none here).
    EXPECT_EQ(out, (std::vector<std::string>{"HKEY_CLASSES_ROOT\t.abc\tN/A\tN/A\tEmpty file extension\t",
                                             "HKEY_CURRENT_USER\tSoftware\\App\tpath\t" + missing + "\tOther value\t"}));
    // A scan leaves both entries in place and writes no undo file.
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".abc"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, "Software\\App", "path"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "\\Backups"));
}

// Clean writes the same lines as scan, each prefixed with "Removed", and ends with the undo file's
// path. The "kept" value points at a file that exists, so it is never listed.
TEST_F(CommandLineScanTest, CleanRemovesWhatScanListsAndNamesItsUndoFile)
{
    const std::string missing = folder.Path() + "\\missing.exe";
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\App", "path", missing);
    // WriteFile returns the path of the file it creates, so this value points at a real file.
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\App", "kept", folder.WriteFile("here.txt"));

    // A clean that removes everything it listed exits with kNothingFound, the same code as a scan
    // that finds nothing.
    EXPECT_EQ(Run(CommandLineAction::Clean), kNothingFound);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], "Removed\tHKEY_CLASSES_ROOT\t.abc\tN/A\tN/A\tEmpty file extension\t");
    EXPECT_EQ(out[1], "Removed\tHKEY_CURRENT_USER\tSoftware\\App\tpath\t" + missing + "\tOther value\t");
    // rfind at position 0 is a prefix test, so the rest of the undo file name after "Removed(" is
    // not checked.
    EXPECT_EQ(out[2].rfind("Undo file\t" + folder.Path() + "\\Backups\\Removed(", 0), 0u);
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".abc"));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, "Software\\App", "path"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, "Software\\App", "kept"));

    // A second scan proves the clean removed everything it had listed.
    EXPECT_EQ(Run(CommandLineAction::Scan), kNothingFound);
}

// A plain file named Backups keeps the backup folder from being made. Clean then fails with
// kFailed before deleting anything.
TEST_F(CommandLineScanTest, CleanWithoutAnUndoFileRemovesNothing)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    folder.WriteFile("Backups", "a file, not a folder");
    EXPECT_EQ(Run(CommandLineAction::Clean), kFailed);
    ASSERT_FALSE(err.empty());
    EXPECT_NE(err[0].find("nothing was removed"), std::string::npos) << err[0];
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".abc"));
}

// Three cases run in one clean. A read-only key is found but cannot be deleted. A path longer than
// 260 characters is deleted. A key with no access at all is only counted. Together these give
// kNotAllRemoved.
TEST_F(CommandLineScanTest, CleanSaysWhatStayedAndWhyAndExitsWithThree)
{
    const std::string missing = folder.Path() + "\\missing.exe";
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Locked", "locked", missing);
    // KEY_READ still lets the scan find the value, but deleting it is refused with "access
    // denied".
    sandbox.Lock(HKEY_CURRENT_USER, "Software\\Locked", KEY_READ);
    // A key path longer than the narrow functions take is reached through its parents.
    std::string deep = "Software\\Deep";
    // Each level adds 15 or 16 characters, so the path reaches 13 + 10×15 + 10×16 = 323
    // characters.
    for (int i = 0; i < 20; ++i)
        deep += "\\level number " + std::to_string(i);
    ASSERT_GT(deep.size(), 260u);
    RegistrySandbox::SetString(HKEY_CURRENT_USER, deep, "deep", missing);
    // A key that cannot be read at all is counted.
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Hidden", "hidden", missing);
    // Access mask 0 refuses even reading, so the value is never listed, only counted in the
    // summary line.
    sandbox.Lock(HKEY_CURRENT_USER, "Software\\Hidden", 0);

    EXPECT_EQ(Run(CommandLineAction::Clean), kNotAllRemoved);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], "Removed\tHKEY_CURRENT_USER\t" + deep + "\tdeep\t" + missing + "\tOther value\t");
    EXPECT_EQ(out[1].rfind("Undo file\t", 0), 0u);
    // The err lines come in a fixed order: first the count of unreadable entries, then each entry
    // left in place. That line has an empty program column, then the reason after one more tab.
    EXPECT_EQ(err, (std::vector<std::string>{
                       "zarnex: 1 entry could not be read or shown",
                       "Not removed\tHKEY_CURRENT_USER\tSoftware\\Locked\tlocked\t" + missing +
                           "\tOther value\t\taccess denied",
                   }));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, "Software\\Locked", "locked"));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, deep, "deep"));

    // /scan says the same of what it could not read.
    EXPECT_EQ(Run(CommandLineAction::Scan), kEntriesListed);
    // A scan gives the same unreadable count, but no "Not removed" line, since it removes nothing.
    EXPECT_EQ(err, (std::vector<std::string>{"zarnex: 1 entry could not be read or shown"}));
}

// A link that leads back into the walk, planted in the prefix's real registry (no
// sandbox): the whole scan ends, and lists the value beside it once.
TEST(CommandLineLoopTest, ALinkToAnAncestorEndsTheScanWithTheValueListedOnce)
{
    // The process id in the key name keeps parallel runs from sharing keys under the real
    // HKEY_CURRENT_USER.
    const std::wstring base = L"Software\\ZarnexLoop\\" + std::to_wstring(::GetCurrentProcessId());
    // The data names a folder built from the process id, so the file is expected not to exist and
    // the value should be listed.
    const std::string missing = "C:\\zarnex-loop-" + std::to_string(::GetCurrentProcessId()) + "\\missing.exe";
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (base + L"\\App").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring data = Widen(missing);
    ::RegSetValueExW(key, L"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                     static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
    HKEY link = nullptr;
    // REG_OPTION_CREATE_LINK makes Loop a symbolic link key. Because it is also volatile, it does
    // not outlive a reboot if the cleanup below never runs.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (base + L"\\Loop").c_str(), 0, nullptr,
                                REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE, KEY_ALL_ACCESS | KEY_CREATE_LINK,
                                nullptr, &link, nullptr),
              ERROR_SUCCESS);
    // HKEY_USERS contains the current user's hive, so following Loop leads back to an ancestor of
    // Loop itself. A walk that follows links without checking would cycle.
    const std::wstring target = StoredRootName(HKEY_USERS); // "\REGISTRY\USER", which holds the link itself
    // The link data written next excludes the terminating null, which is the form REG_LINK data
    // takes.
    ASSERT_FALSE(target.empty());
    ::RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(target.data()),
                     static_cast<DWORD>(target.size() * sizeof(wchar_t)));

    std::vector<std::string> out;
    test::TempFolder folder;
    // The scan walks the real registry, and its error lines are discarded. Cleanup runs before any
    // EXPECT, so a failing check still removes the link.
    const int code = RunCommandLine(
        CommandLineAction::Scan, folder.Path(), [&](const std::string& line) { out.push_back(line); },
        [](const std::string&) {});
    using NtDeleteKeyFunction = LONG(NTAPI*)(HANDLE);
    // Opening the link by its path would reach its target instead, so the link is deleted through
    // the handle already held, using NtDeleteKey. RegDeleteTreeW then removes what remains under
    // base.
    const auto deleteKey = reinterpret_cast<NtDeleteKeyFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
    deleteKey(link);
    ::RegCloseKey(link);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, base.c_str());

    // Listed once: the value, or its key whole (a program's own key holding nothing else).
    EXPECT_EQ(code, kEntriesListed);
    // Exactly one line may mention the test key; a second would mean the value was listed again
    // through the link. On failure, the message shows the first output line.
    EXPECT_EQ(std::count_if(out.begin(), out.end(),
                            [&](const std::string& line) { return line.find("ZarnexLoop") != std::string::npos; }),
              1)
        << (out.empty() ? std::string() : out.front());
}

// Usage returns kNothingFound and writes all its text as one string with embedded newlines,
// starting with "Usage: zarnex".
TEST_F(CommandLineScanTest, UsageAndUnknownArguments)
{
    EXPECT_EQ(Run(CommandLineAction::Usage), kNothingFound);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind("Usage: zarnex", 0), 0u);
    // Every line fits a terminal of 80 columns.
    for (size_t start = 0; start < out[0].size();) {
        // find returns npos for the last line, and min clamps that to the string's end.
        const size_t end = std::min(out[0].find('\n', start), out[0].size());
        EXPECT_LE(end - start, 80u) << out[0].substr(start, end - start);
        // Skipping past the newline moves to the next line; the loop ends once start passes the
        // end of the string.
        start = end + 1;
    }
    err.clear();
    // Given the raw argument text, an Unknown run names the argument in its first error line and
    // exits with kFailed.
    EXPECT_EQ(RunCommandLine(
                  CommandLineAction::Unknown, folder.Path(), [](const std::string&) {},
                  [this](const std::string& line) { err.push_back(line); }, "/scna"),
              kFailed);
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err[0], "zarnex: unknown argument: /scna");
    // An argument after an action that takes none is named alone.
    err.clear();
    // A known action followed by an extra word is Unknown, and the error names only the extra
    // word.
    EXPECT_EQ(ParseCommandLine(L"/scan /extra"), CommandLineAction::Unknown);
    EXPECT_EQ(RunCommandLine(
                  CommandLineAction::Unknown, folder.Path(), [](const std::string&) {},
                  [this](const std::string& line) { err.push_back(line); }, "/scan /extra"),
              kFailed);
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err[0], "zarnex: unknown argument: /extra");
}

} // namespace
} // namespace zarnex
