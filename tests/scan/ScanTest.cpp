// The scan end to end through the main window: a sandbox registry, real files, the
// real results list, the commands as a click sends them.

#include "registry/CurrentUser.h"
#include "registry/RootKeys.h"
#include "support/MainWindowFixture.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

    // True when a row names a value of root\key.
    static bool Lists(const std::vector<std::string>& rows, HKEY root, const std::string& key)
    {
        const std::string start = RootKeyName(root) + "|" + key + "|";
        return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) { return row.rfind(start, 0) == 0; });
    }
};

TEST_F(ScanTest, ReadsValuesAsWindowsDoesAndListsOnlyWhatNamesNothing)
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
    files.WriteFile("Some Folder\\app.exe");
    files.WriteFile("\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.txt"); // файл.txt
    char windows[MAX_PATH] = {};
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string missingInWindows = std::string(windows) + "\\zarnex-nowhere.dll";

    struct Case {
        const char* name;
        std::string data;
        bool listed;
        DWORD type = REG_SZ;
    };
    const std::vector<Case> cases = {
        // Plain paths: anything that exists there counts, whatever its attributes.
        {"missing", dir + "\\missing.txt", true},
        {"existing", dir + "\\existing.txt", false},
        {"hidden file", dir + "\\hidden.txt", false},
        {"system file", dir + "\\system.dat", false},
        {"read-only file", dir + "\\readonly.ini", false},
        {"folder", dir + "\\folder.abc", false},
        {"missing folder below", dir + "\\nothere\\x.txt", true},
        {"missing path with spaces", dir + "\\Some Folder\\missing.txt", true},
        {"existing Cyrillic", dir + "\\\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.txt", false},
        {"missing Cyrillic", dir + "\\\xD0\xBD\xD0\xB5\xD1\x82.txt", true},
        // Extensions of one to four letters or digits; folders are not judged.
        {"two-letter extension", dir + "\\missing.js", true},
        {"four-letter extension", dir + "\\missing.docx", true},
        {"digit extension", dir + "\\missing.7z", true},
        {"five-letter extension", dir + "\\missing.abcde", false},
        {"missing folder", dir + "\\nothere", false},
        {"existing folder with spaces", dir + "\\Some Folder", false},
        // Quoted paths, alone or with arguments.
        {"quoted", "\"" + dir + "\\missing.txt\"", true},
        {"quoted with a space and an argument", "\"" + dir + "\\Some Folder\\missing.exe\" \"%1\"", true},
        {"quoted existing with a switch", "\"" + dir + "\\program.exe\" /S", false},
        {"quoted missing with an existing argument", "\"" + dir + "\\missing.exe\" \"" + dir + "\\existing.txt\"",
         true},
        {"unclosed quote", "\"" + dir + "\\missing.exe", false},
        // Command lines without quotes: the program decides.
        {"switch", dir + "\\missing.exe /s", true},
        {"spaces and a switch", dir + "\\Some Folder\\missing.exe --tray", true},
        {"existing program with spaces", dir + "\\Some Folder\\app.exe --tray", false},
        {"program and argument", dir + "\\program.exe readme.txt", false},
        {"program and a missing path", dir + "\\program.exe " + dir + "\\missing.txt", false},
        {"folder and argument", dir + "\\folder.abc readme.txt", false},
        {"two drive paths", dir + "\\missing.txt;" + dir + "\\other.txt", false},
        // Icon and resource references, quoted or not, and indirect strings.
        {"icon index", dir + "\\missing.dll,0", true},
        {"negative resource id", dir + "\\Some Folder\\missing.dll,-101", true},
        {"existing icon", dir + "\\program.exe,0", false},
        {"quoted icon", "\"" + dir + "\\missing.exe\",1", true},
        {"quoted existing icon", "\"" + dir + "\\program.exe\",0", false},
        {"indirect string", "@" + dir + "\\missing.dll,-101", true},
        {"existing indirect string", "@" + dir + "\\program.exe,-5", false},
        // Drives that cannot be seen are not judged.
        {"absent drive", "Q:\\nowhere\\x.txt", false},
        {"network path", "\\\\server\\share\\x.txt", false},
        // Patterns.
        {"pattern with a match", dir + "\\*.txt", false},
        {"pattern without a match", dir + "\\*.zzz", true},
        // Variables: the machine's anywhere; others never.
        {"machine variable, missing", "%SystemRoot%\\zarnex-nowhere.dll", true, REG_EXPAND_SZ},
        {"machine variable in a plain string", "\"%windir%\\zarnex-nowhere.exe\" /x", true},
        {"machine variable, existing", "%SystemRoot%\\system32\\kernel32.dll", false, REG_EXPAND_SZ},
        {"unknown variable", "%ZARNEX_NOWHERE%\\missing.txt", false, REG_EXPAND_SZ},
        {"user variable outside the user's keys", "%TEMP%\\zarnex-nowhere.txt", false, REG_EXPAND_SZ},
        {"expanded text", missingInWindows, true, REG_EXPAND_SZ},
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

TEST_F(ScanTest, TheUsersOwnVariablesAreExpandedOnlyInTheirOwnKeys)
{
    const std::string missing = "%TEMP%\\zarnex-nowhere.txt";
    const std::string sid = CurrentUserSid();
    ASSERT_FALSE(sid.empty());
    struct Case {
        HKEY root;
        std::string key;
        bool listed;
    };
    const std::vector<Case> cases = {
        {HKEY_CURRENT_USER, "Software\\App", true},
        {HKEY_USERS, sid + "\\Software\\App", true},
        {HKEY_USERS, sid + "_Classes\\App", true},
        {HKEY_USERS, ".DEFAULT\\Software\\App", false},
        {HKEY_USERS, "S-1-5-21-1-2-3-1001\\Software\\App", false},
        {HKEY_LOCAL_MACHINE, "Software\\App", false},
    };
    for (const Case& c : cases)
        RegistrySandbox::SetString(c.root, c.key, "v", missing, REG_EXPAND_SZ);
    Scan();
    const std::vector<std::string> rows = Rows();
    for (const Case& c : cases)
        EXPECT_EQ(Lists(rows, c.root, c.key), c.listed) << c.key;
}

TEST_F(ScanTest, ValueNamesAreJudgedInTheListsThatKeepFilesByName)
{
    const std::string dir = files.Path();
    const std::string existing = files.WriteFile("program.exe");
    const std::string missing = dir + "\\missing.exe";
    const std::string sharedDlls = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
    const std::string sharedDlls32 = "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
    const std::string layers = "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
    const std::string store =
        "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Compatibility Assistant\\Store";
    const std::string muiCache = "Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache";

    RegistrySandbox::SetDword(HKEY_LOCAL_MACHINE, sharedDlls, dir + "\\missing.dll", 1);
    RegistrySandbox::SetDword(HKEY_LOCAL_MACHINE, sharedDlls, existing, 1);
    RegistrySandbox::SetDword(HKEY_LOCAL_MACHINE, sharedDlls32, dir + "\\missing32.dll", 2);
    RegistrySandbox::SetString(HKEY_CURRENT_USER, layers, missing, "~ RUNASADMIN");
    RegistrySandbox::SetBytes(HKEY_CURRENT_USER, store, missing, REG_BINARY, {0x53, 0x41, 0x43, 0x50});
    RegistrySandbox::SetString(HKEY_CURRENT_USER, muiCache, missing + ".FriendlyAppName", "App");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, muiCache, missing + ".ApplicationCompany", "Company");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, muiCache, existing + ".FriendlyAppName", "Program");
    // A list's data is not judged, nor a path in a name elsewhere.
    RegistrySandbox::SetString(HKEY_CURRENT_USER, muiCache, "LangID", dir + "\\data.txt");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Other", missing, "1");
    // A name and data that both hold a path make one row.
    RegistrySandbox::SetString(HKEY_CURRENT_USER, layers, dir + "\\both.exe", dir + "\\both.exe");

    Scan();
    std::vector<std::string> rows = Rows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{
                          "HKEY_CURRENT_USER|" + muiCache + "|" + missing + ".ApplicationCompany|Company",
                          "HKEY_CURRENT_USER|" + muiCache + "|" + missing + ".FriendlyAppName|App",
                          "HKEY_CURRENT_USER|" + store + "|" + missing + "|53 41 43 50",
                          "HKEY_CURRENT_USER|" + layers + "|" + dir + "\\both.exe|" + dir + "\\both.exe",
                          "HKEY_CURRENT_USER|" + layers + "|" + missing + "|~ RUNASADMIN",
                          "HKEY_LOCAL_MACHINE|" + sharedDlls + "|" + dir + "\\missing.dll|0x00000001(1)",
                          "HKEY_LOCAL_MACHINE|" + sharedDlls32 + "|" + dir + "\\missing32.dll|0x00000002(2)",
                      }));

    // Such a row removes that value, and only it.
    ClickCommand(4);
    ClickCommand(5);
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, layers, missing));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, sharedDlls, dir + "\\missing.dll"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, sharedDlls, existing));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, muiCache, existing + ".FriendlyAppName"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, muiCache, "LangID"));
}

TEST_F(ScanTest, WindowsInstallerDataIsNeverListed)
{
    const std::string missing = files.Path() + "\\missing.exe";
    const std::string sid = CurrentUserSid();
    struct Case {
        HKEY root;
        std::string key;
        bool listed;
    };
    const std::vector<Case> cases = {
        {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Components\\0F1E", false},
        {HKEY_LOCAL_MACHINE, "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Installer\\Folders", false},
        {HKEY_LOCAL_MACHINE, "Software\\Classes\\Installer\\Products\\BA39FDB9", false},
        {HKEY_CLASSES_ROOT, "Installer\\Products\\BA39FDB9\\SourceList", false},
        {HKEY_CURRENT_USER, "Software\\Classes\\Installer\\Products\\BA39FDB9", false},
        {HKEY_CURRENT_USER, "Software\\Microsoft\\Installer\\Products\\BA39FDB9", false},
        {HKEY_USERS, sid + "\\Software\\Microsoft\\Installer\\Products", false},
        {HKEY_USERS, sid + "_Classes\\Installer\\Products", false},
        // Neighbours of the Installer's keys are judged as usual.
        {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\InstallerTools", true},
        {HKEY_LOCAL_MACHINE, "Software\\Installer", true},
    };
    for (const Case& c : cases)
        RegistrySandbox::SetString(c.root, c.key, "v", missing);
    Scan();
    const std::vector<std::string> rows = Rows();
    for (const Case& c : cases)
        EXPECT_EQ(Lists(rows, c.root, c.key), c.listed) << c.key;
}

// The roots laid out as Windows lays them out: HKEY_CURRENT_USER is a key of
// HKEY_USERS, the user's classes key a link to HKEY_USERS\<SID>_Classes,
// HKEY_CLASSES_ROOT and HKEY_CURRENT_CONFIG views into HKEY_LOCAL_MACHINE, which holds
// links of its own (CurrentControlSet, Wow6432Node's shared keys).
TEST_F(ScanTest, EachStoredEntryIsListedOnceUnderTheNameAUserKnows)
{
    const std::string sid = CurrentUserSid();
    const std::string hardwareProfile = "System\\ControlSet001\\Hardware Profiles\\Current";
    RegistrySandbox::CreateKey(HKEY_CURRENT_USER, "Software\\App");
    RegistrySandbox::CreateKey(HKEY_USERS, sid + "_Classes");
    sandbox.CreateLink(HKEY_USERS, sid, HKEY_CURRENT_USER, "");
    sandbox.CreateLink(HKEY_CURRENT_USER, "Software\\Classes", HKEY_USERS, sid + "_Classes");
    sandbox.CreateLink(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet", HKEY_LOCAL_MACHINE, "System\\ControlSet001");
    RegistrySandbox::CreateKey(HKEY_LOCAL_MACHINE, "Software\\Wow6432Node");
    sandbox.CreateLink(HKEY_LOCAL_MACHINE, "Software\\Wow6432Node\\Classes", HKEY_LOCAL_MACHINE,
                       "Software\\Classes\\Wow6432Node");
    sandbox.MapRoot(HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, "Software\\Classes");
    sandbox.MapRoot(HKEY_CURRENT_CONFIG, HKEY_LOCAL_MACHINE, hardwareProfile);

    const std::string dir = files.Path();
    struct Planted {
        HKEY root;            // where it is stored
        std::string key;
        std::string listedAs; // root and key of its one row
    };
    const std::vector<Planted> planted = {
        {HKEY_CURRENT_USER, "Software\\App", "HKEY_CURRENT_USER|Software\\App"},
        {HKEY_USERS, sid + "_Classes\\UserType\\shell\\open\\command",
         "HKEY_CURRENT_USER|Software\\Classes\\UserType\\shell\\open\\command"},
        {HKEY_LOCAL_MACHINE, "Software\\Classes\\MachineType\\DefaultIcon",
         "HKEY_LOCAL_MACHINE|Software\\Classes\\MachineType\\DefaultIcon"},
        {HKEY_LOCAL_MACHINE, "Software\\Classes\\Wow6432Node\\CLSID\\{1}\\InprocServer32",
         "HKEY_LOCAL_MACHINE|Software\\Classes\\Wow6432Node\\CLSID\\{1}\\InprocServer32"},
        {HKEY_LOCAL_MACHINE, hardwareProfile + "\\Software\\Setting", "HKEY_LOCAL_MACHINE|" + hardwareProfile + "\\Software\\Setting"},
        {HKEY_USERS, ".DEFAULT\\Software\\App", "HKEY_USERS|.DEFAULT\\Software\\App"},
    };
    std::vector<std::string> expected;
    for (size_t i = 0; i < planted.size(); ++i) {
        const std::string data = dir + "\\missing" + std::to_string(i) + ".exe";
        RegistrySandbox::SetString(planted[i].root, planted[i].key, "", data);
        expected.push_back(planted[i].listedAs + "||" + data);
    }
    std::sort(expected.begin(), expected.end());

    Scan();
    std::vector<std::string> rows = Rows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, expected);

    // Each is removed from the key that holds it.
    ClickCommand(4);
    ClickCommand(5);
    for (const Planted& entry : planted)
        EXPECT_FALSE(RegistrySandbox::ValueExists(entry.root, entry.key, "")) << entry.key;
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

// What the status bar shows, seen a few times a second while a scan runs.
std::vector<std::string>* seenStatus = nullptr;
HWND statusBar = nullptr;

void CALLBACK LookAtStatus(HWND, UINT, UINT_PTR, DWORD)
{
    seenStatus->push_back(WindowText(statusBar));
}

TEST_F(ScanTest, TheStatusBarTellsHowTheScanGoesAndWhatWasRemoved)
{
    // Enough keys for the walk to take a few showings of its progress.
    for (int i = 0; i < 3000; ++i)
        RegistrySandbox::CreateKey(HKEY_LOCAL_MACHINE, "Software\\Many\\Key" + std::to_string(i));
    PlantValue("missing", files.Path() + "\\missing.txt");
    std::vector<std::string> seen;
    seenStatus = &seen;
    statusBar = window.Control(ControlId::kStatusBar);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, LookAtStatus);
    Scan();
    ::KillTimer(nullptr, timer);

    const auto during = std::find_if(seen.begin(), seen.end(), [](const std::string& text) {
        return text.rfind("Scanning (", 0) == 0 && text.find(" keys so far): HKEY_") != std::string::npos;
    });
    ASSERT_NE(during, seen.end()) << "no progress was shown";
    EXPECT_GT(std::atol(during->c_str() + std::strlen("Scanning (")), 0);

    const std::string after = WindowText(statusBar);
    EXPECT_EQ(after.rfind("Scan finished in ", 0), 0u) << after;
    EXPECT_NE(after.find(" s. Invalid entries found: 1"), std::string::npos) << after;

    ClickCommand(4);
    ClickCommand(5);
    const std::string removed = WindowText(statusBar);
    EXPECT_EQ(removed.rfind("Entries removed: 1. Undo file: Removed(", 0), 0u) << removed;
    EXPECT_EQ(removed.substr(removed.size() - 4), ".reg");
}

TEST_F(ScanTest, TheStatusBarSaysWhenAScanWasStopped)
{
    PlantValue("missing", files.Path() + "\\missing.txt");
    ClickLater(ControlId::kCmdClean + 0); // Stop
    Scan();
    const std::string stopped = WindowText(window.Control(ControlId::kStatusBar));
    EXPECT_EQ(stopped.rfind("Scan stopped after ", 0), 0u) << stopped;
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
