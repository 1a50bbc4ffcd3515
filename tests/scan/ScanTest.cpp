// The scan end to end through the main window: a sandbox registry, real files, the
// real results list, the commands as a click sends them.

#include "support/MainWindowFixture.h"

#include <windows.h>

#include <algorithm>

namespace zarnex {
namespace {

using test::RegistrySandbox;

constexpr char kCases[] = "Software\\Cases";

class ScanTest : public test::MainWindowFixture {
protected:
    // Plants a value under HKEY_LOCAL_MACHINE\Software\Cases.
    static void PlantValue(const std::string& name, const std::string& data, DWORD type = REG_SZ)
    {
        RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kCases, name, data, type);
    }

    std::vector<std::string> ListedValueNames()
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < window.Results().Count(); ++i)
            if (window.Results().Row(i).KeyPath == kCases)
                names.push_back(window.Results().Row(i).ValueName);
        std::sort(names.begin(), names.end());
        return names;
    }

    void Scan() { ClickCommand(0); }
};

TEST_F(ScanTest, ListsValuesThatNameNothingAndKeepsEverythingThatExists)
{
    const std::string dir = files.Path();
    files.WriteFile("existing.txt");
    files.WriteFile("program.exe");
    const std::string hidden = files.WriteFile("hidden.txt");
    ::SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    const std::string system = files.WriteFile("system.dat");
    ::SetFileAttributesA(system.c_str(), FILE_ATTRIBUTE_SYSTEM);
    const std::string readOnly = files.WriteFile("readonly.ini");
    ::SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    files.MakeFolder("folder.abc");
    files.MakeFolder("Some Folder");
    files.WriteFile("\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.txt"); // файл.txt

    struct Case {
        const char* name;
        std::string data;
        bool listed;
        DWORD type = REG_SZ;
    };
    const std::vector<Case> cases = {
        {"missing", dir + "\\missing.txt", true},
        {"existing", dir + "\\existing.txt", false},
        {"hidden file", dir + "\\hidden.txt", false},
        {"system file", dir + "\\system.dat", false},
        {"read-only file", dir + "\\readonly.ini", false},
        {"folder", dir + "\\folder.abc", false},
        {"missing folder below", dir + "\\nothere\\x.txt", true},
        {"missing drive", "Q:\\nowhere\\x.txt", true},
        {"icon index", dir + "\\missing.dll,0", false},
        {"quoted", "\"" + dir + "\\missing.txt\"", false},
        {"switch", dir + "\\missing.exe /s", false},
        {"two-letter extension", dir + "\\missing.js", false},
        {"four-letter extension", dir + "\\missing.jpeg", false},
        {"program and argument", dir + "\\program.exe readme.txt", false},
        {"missing path with spaces", dir + "\\Some Folder\\missing.txt", true},
        {"folder and argument", dir + "\\folder.abc readme.txt", true},
        {"two drive paths", dir + "\\missing.txt;" + dir + "\\other.txt", false},
        {"pattern with a match", dir + "\\*.txt", false},
        {"pattern without a match", dir + "\\*.zzz", true},
        {"no drive", "\\\\server\\share\\x.txt", false},
        {"existing Cyrillic", dir + "\\\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.txt", false},
        {"missing Cyrillic", dir + "\\\xD0\xBD\xD0\xB5\xD1\x82.txt", true},
        {"expandable", dir + "\\missing.txt", false, REG_EXPAND_SZ},
        {"multi first", dir + "\\missing.txt", true, REG_MULTI_SZ},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        PlantValue(c.name, c.data, c.type);
        if (c.listed)
            expected.push_back(c.name);
    }
    std::sort(expected.begin(), expected.end());

    Scan();
    EXPECT_EQ(ListedValueNames(), expected);
    // Nothing is touched in the registry by a scan.
    for (const auto& c : cases)
        EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, c.name)) << c.name;
}

TEST_F(ScanTest, ListsEmptyExtensionKeysFirstThenValuesInTheOrderFound)
{
    struct Key {
        const char* name;
        bool listed;
    };
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, ".def", "", "deffile");
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".sub\\ShellNew");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, ".emptyvalues", "a", "");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, ".emptyvalues", "b", "");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, ".emptydefault", "", "");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, ".content", "Content Type", "text/plain");
    RegistrySandbox::SetDword(HKEY_CLASSES_ROOT, ".number", "x", 0);
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, "nodot");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\B", "v", files.Path() + "\\b.txt");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, "A", "", files.Path() + "\\a.txt");

    Scan();
    const std::string dir = files.Path();
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "HKEY_CLASSES_ROOT|.abc|N/A|N/A",
                          "HKEY_CLASSES_ROOT|.emptydefault|N/A|N/A",
                          "HKEY_CLASSES_ROOT|.emptyvalues|N/A|N/A",
                          "HKEY_CLASSES_ROOT|A||" + dir + "\\a.txt",
                          "HKEY_CURRENT_USER|Software\\B|v|" + dir + "\\b.txt",
                      }));
    EXPECT_EQ(Text(ControlId::kLblCount), "5");
    EXPECT_EQ(messages.size(), 1u); // the end-of-scan message
    EXPECT_FALSE(window.Scanning());
}

TEST_F(ScanTest, AScanThatFindsNothingLeavesTheListEmpty)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    Scan();
    ASSERT_EQ(window.Results().Count(), 1u);
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, ".abc", "", "abcfile");
    Scan();
    EXPECT_EQ(window.Results().Count(), 0u);
    EXPECT_EQ(Text(ControlId::kLblCount), "0");
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(ScanTest, StopDuringTheWalkKeepsWhatWasFoundAndStillEnds)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    PlantValue("missing", files.Path() + "\\missing.txt");
    // The Stop click waits in the queue until the walk first yields.
    ClickLater(ControlId::kCmdClean + 0);
    Scan();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"HKEY_CLASSES_ROOT|.abc|N/A|N/A"}));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(window.Scanning());

    // The next scan runs to its end.
    Scan();
    EXPECT_EQ(window.Results().Count(), 2u);
}

TEST_F(ScanTest, StartWhileAStoppedSearchWindsUpStartsNoSecondSearch)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    ClickLater(ControlId::kCmdClean + 0); // Stop
    ClickLater(ControlId::kCmdClean + 0); // Start, while the stopped search is still on the stack
    Scan();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(window.Results().Count(), 1u);
}

TEST_F(ScanTest, StartOnAnotherPanelOnlyShowsTheResults)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    ClickCommand(7); // About
    Scan();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(window.Results().Count(), 0u);
    EXPECT_TRUE(::GetWindowLongA(window.Control(ControlId::kXpf + 0), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::GetWindowLongA(window.Control(ControlId::kXpf + 3), GWL_STYLE) & WS_VISIBLE);
    Scan();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(window.Results().Count(), 1u);
}

TEST_F(ScanTest, ExitDuringAScanEndsTheProgramWithoutMessageOrCleanup)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    TickAutoClean();
    ClickLater(ControlId::kCmdClean + 3); // Exit
    Scan();
    EXPECT_EQ(window.Handle(), nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".abc"));
    MSG quit;
    EXPECT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(ScanTest, PathsOf32BitProgramsCountInSysWow64)
{
    char windows[MAX_PATH] = {};
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string name = "zarnex-wow-" + std::to_string(::GetCurrentProcessId()) + ".dll";
    const std::string sysWow64 = std::string(windows) + "\\SysWOW64";
    const bool madeFolder = ::CreateDirectoryA(sysWow64.c_str(), nullptr) != FALSE;
    const std::string file = sysWow64 + "\\" + name;
    ::CloseHandle(::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));

    const std::string data = std::string(windows) + "\\System32\\" + name;
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Wow6432Node\\App", "v", data);
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\App", "v", data);
    Scan();
    ::DeleteFileA(file.c_str());
    if (madeFolder)
        ::RemoveDirectoryA(sysWow64.c_str());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"HKEY_LOCAL_MACHINE|Software\\App|v|" + data}));
}

TEST_F(ScanTest, NamesInAnyScriptAreListedAndRemovedExactly)
{
    const std::string key = "Software\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\\\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87"; // 日本語\Ключ
    const std::string name = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";     // Ελληνικά
    const std::string data = files.Path() + "\\\xE5\x90\x8D\xE5\x89\x8D\\\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.txt"; // 名前\файл.txt
    RegistrySandbox::SetString(HKEY_CURRENT_USER, key, name, data);
    RegistrySandbox::SetString(HKEY_CURRENT_USER, key, "kept", files.WriteFile("\xCE\xB1.txt"));
    Scan();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"HKEY_CURRENT_USER|" + key + "|" + name + "|" + data}));
    ClickCommand(4);
    ClickCommand(5);
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, key, name));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, key, "kept"));
}

class RemovalTest : public ScanTest {};

TEST_F(RemovalTest, RemovesTickedRowsByTheirKindAndKeepsTheRest)
{
    const std::string dir = files.Path();
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".keep");
    PlantValue("", dir + "\\default.txt");
    PlantValue("N/A", dir + "\\na.txt");
    PlantValue("a", dir + "\\a.txt");
    PlantValue("b", dir + "\\b.txt");
    PlantValue("c", dir + "\\c.txt");
    Scan();
    // Wine lists a key's values sorted by name.
    ASSERT_EQ(Rows(), (std::vector<std::string>{
                          "HKEY_CLASSES_ROOT|.abc|N/A|N/A",
                          "HKEY_CLASSES_ROOT|.keep|N/A|N/A",
                          "HKEY_LOCAL_MACHINE|Software\\Cases||" + dir + "\\default.txt",
                          "HKEY_LOCAL_MACHINE|Software\\Cases|a|" + dir + "\\a.txt",
                          "HKEY_LOCAL_MACHINE|Software\\Cases|b|" + dir + "\\b.txt",
                          "HKEY_LOCAL_MACHINE|Software\\Cases|c|" + dir + "\\c.txt",
                          "HKEY_LOCAL_MACHINE|Software\\Cases|N/A|" + dir + "\\na.txt",
                      }));
    // Tick the key row, the default value, two adjacent rows and the value named N/A.
    for (size_t i : {0u, 2u, 3u, 4u, 6u})
        window.Results().SetTicked(i, true);
    ClickCommand(5);

    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "HKEY_CLASSES_ROOT|.keep|N/A|N/A",
                          "HKEY_LOCAL_MACHINE|Software\\Cases|c|" + dir + "\\c.txt",
                      }));
    EXPECT_EQ(Text(ControlId::kLblCount), "2");
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".abc"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".keep"));
    for (const char* gone : {"", "N/A", "a", "b"})
        EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, gone)) << gone;
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, "c"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, kCases)); // the value named N/A took no key
}

TEST_F(RemovalTest, NothingTickedChangesNothingAndGoneEntriesStillLeaveTheList)
{
    PlantValue("a", files.Path() + "\\a.txt");
    Scan();
    ClickCommand(5);
    EXPECT_EQ(window.Results().Count(), 1u);
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, "a"));

    ::RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kCases, "a");
    ClickCommand(4); // Select All
    ClickCommand(5);
    EXPECT_EQ(window.Results().Count(), 0u);
    EXPECT_EQ(Text(ControlId::kLblCount), "0");
}

TEST_F(RemovalTest, SelectAllAndUnselectAllTickEveryRow)
{
    PlantValue("a", files.Path() + "\\a.txt");
    PlantValue("b", files.Path() + "\\b.txt");
    Scan();
    ClickCommand(4);
    EXPECT_TRUE(window.Results().Row(0).Ticked && window.Results().Row(1).Ticked);
    ClickCommand(6);
    EXPECT_FALSE(window.Results().Row(0).Ticked || window.Results().Row(1).Ticked);
}

TEST_F(RemovalTest, AutomaticCleanupRemovesExactlyWhatWasFound)
{
    const std::string dir = files.Path();
    files.WriteFile("present.txt");
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, ".txt", "", "txtfile");
    PlantValue("missing", dir + "\\missing.txt");
    PlantValue("present", dir + "\\present.txt");
    PlantValue("argument", dir + "\\present.txt /x");
    TickAutoClean();
    Scan();

    EXPECT_EQ(window.Results().Count(), 0u);
    EXPECT_EQ(Text(ControlId::kLblCount), "0");
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".abc"));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, "missing"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".txt"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, "present"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, "argument"));
    EXPECT_FALSE(window.Scanning());
}

TEST_F(RemovalTest, AutomaticCleanupAfterAStoppedScanRemovesWhatWasFoundUntilTheStop)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    PlantValue("missing", files.Path() + "\\missing.txt");
    TickAutoClean();
    ClickLater(ControlId::kCmdClean + 0); // Stop at the first yield
    Scan();
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".abc"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, "missing"));
    EXPECT_EQ(messages.size(), 1u);
}

} // namespace
} // namespace zarnex
