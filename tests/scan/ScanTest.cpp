// The scan end to end through the main window: a sandbox registry, real files, the
// real results list, the commands as a click sends them.

#include "console/CommandLine.h"
#include "registry/CurrentUser.h"
#include "registry/RootKeys.h"
#include "support/MainWindowFixture.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zarnex {
namespace {

using test::RegistrySandbox;
using test::Utf16Bytes;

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

    // A program's folder that is gone, below one programs share (Temp): what a value names
    // in it is missing with its program, whatever its kind.
    static std::string GoneProgram()
    {
        char temp[MAX_PATH + 1] = {};
        ::GetTempPathA(sizeof temp, temp);
        return std::string(temp) + "zarnex-gone-program-" + std::to_string(::GetCurrentProcessId());
    }

    // A table of values planted under HKEY_LOCAL_MACHINE\Software\Cases, each listed or not.
    struct Case {
        std::string name;
        std::string data;
        bool listed;
        DWORD type = REG_SZ;
    };
    // Plants the cases, scans in the window and through /scan, and expects both to
    // list exactly the cases marked listed.
    void ExpectListed(const std::vector<Case>& cases)
    {
        std::vector<std::string> expected;
        for (const Case& c : cases) {
            PlantValue(c.name, c.data, c.type);
            if (c.listed)
                expected.push_back(c.name);
        }
        std::sort(expected.begin(), expected.end());
        Scan();
        EXPECT_EQ(ListedValueNames(), expected);
        // Nothing is touched in the registry by a scan.
        for (const Case& c : cases)
            EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, c.name)) << c.name;
        ExpectTheCommandLineListsTheSame();
    }

    // /scan prints the rows the window lists, one a line (its fifth and sixth columns,
    // the kind of entry and the program, aside).
    void ExpectTheCommandLineListsTheSame()
    {
        std::vector<std::string> lines;
        RunCommandLine(
            CommandLineAction::Scan, files.Path(),
            [&](const std::string& line) {
                const std::string five = line.substr(0, line.rfind('\t')); // the program aside
                lines.push_back(five.substr(0, five.rfind('\t')));
                std::replace(lines.back().begin(), lines.back().end(), '|', '\t'); // as the rows below
            },
            [](const std::string&) {});
        std::vector<std::string> rows = Rows();
        for (std::string& row : rows)
            std::replace(row.begin(), row.end(), '|', '\t');
        std::sort(rows.begin(), rows.end());
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, rows) << "/scan and the window list different entries";
    }

    // A value "v" planted at root\key, listed or not; data of its own, or the test's.
    struct Place {
        HKEY root;
        std::string key;
        bool listed;
        std::string data = {};
    };
    // Plants each place's value, scans, and expects each listed or not, by the window
    // and by /scan alike.
    void ExpectPlaces(const std::vector<Place>& places, const std::string& data, DWORD type = REG_SZ)
    {
        for (const Place& place : places)
            RegistrySandbox::SetString(place.root, place.key, "v", place.data.empty() ? data : place.data, type);
        Scan();
        const std::vector<std::string> rows = Rows();
        for (const Place& place : places)
            EXPECT_EQ(Lists(rows, place.root, place.key), place.listed) << place.key;
        ExpectTheCommandLineListsTheSame();
    }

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
    files.WriteFile("help.chm");
    const std::string hidden = files.WriteFile("hidden.dll");
    ::SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    const std::string system = files.WriteFile("system.sys");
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
    std::string slashed = dir;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const std::string gone = GoneProgram();
    std::string goneSlashed = gone;
    std::replace(goneSlashed.begin(), goneSlashed.end(), '\\', '/');

    ExpectListed({
        // Plain paths: anything that exists there counts, whatever its attributes.
        {"missing", dir + "\\missing.exe", true},
        {"existing", dir + "\\existing.txt", false},
        {"hidden file", dir + "\\hidden.dll", false},
        {"system file", dir + "\\system.sys", false},
        {"read-only file", dir + "\\readonly.ini", false},
        {"folder", dir + "\\folder.abc", false},
        {"missing folder below", gone + "\\nothere\\x.txt", true},
        {"missing path with spaces", dir + "\\Some Folder\\missing.dll", true},
        {"existing Cyrillic", dir + "\\\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.txt", false},
        {"missing Cyrillic", dir + "\\\xD0\xBD\xD0\xB5\xD1\x82.exe", true},
        {"invalid name", dir + "\\bad\x01name.exe", false}, // only "not there" is missing
        // Extensions of one to four letters or digits; folders are not judged.
        {"two-letter extension", gone + "\\missing.js", true},
        {"four-letter extension", gone + "\\missing.docx", true},
        {"digit extension", gone + "\\missing.7z", true},
        {"five-letter extension", dir + "\\gone\\missing.abcde", false},
        {"missing folder", dir + "\\nothere", false},
        {"existing folder with spaces", dir + "\\Some Folder", false},
        // Quoted paths, alone or with arguments.
        {"quoted", "\"" + dir + "\\missing.exe\"", true},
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
        {"program and a missing path", dir + "\\program.exe " + dir + "\\missing.dll", false},
        {"missing program and an existing path", dir + "\\missing.exe " + dir + "\\existing.txt", true},
        {"folder and argument", dir + "\\folder.abc readme.txt", false},
        {"comma in an argument", dir + "\\program.exe /scale 1.5,2", false},
        {"comma in a missing program's argument", dir + "\\missing.exe /scale 1.5,2", true},
        {"program without its extension", dir + "\\program /load helper.dll", false},
        {"missing program without its extension", dir + "\\nothing /load helper.dll", true},
        // Icon and resource references, quoted or not, and indirect strings.
        {"icon index", dir + "\\missing.dll,0", true},
        {"negative resource id", dir + "\\Some Folder\\missing.dll,-101", true},
        {"existing icon", dir + "\\program.exe,0", false},
        {"quoted icon", "\"" + dir + "\\missing.exe\",1", true},
        {"quoted existing icon", "\"" + dir + "\\program.exe\",0", false},
        {"indirect string", "@" + dir + "\\missing.dll,-101", true},
        {"existing indirect string", "@" + dir + "\\program.exe,-5", false},
        // A help file's topic names the help file.
        {"help topic", dir + "\\help.chm::/topic.htm", false},
        {"missing help topic", gone + "\\missing.chm::/topic.htm", true},
        // Other spellings of a path, and what may follow one.
        {"forward slashes", slashed + "/missing.exe", true},
        {"existing with forward slashes", slashed + "/program.exe", false},
        {"file address", "file:///" + goneSlashed + "/page%20one.html", true},
        {"existing file address", "file:///" + slashed + "/existing.txt", false},
        {"resource address", "res://" + dir + "\\missing.dll/dialog.htm", true},
        {"existing resource address", "res://" + dir + "\\program.exe/2/page%20one.htm", false},
        {"long-path prefix", "\\\\?\\" + dir + "\\missing.exe", true},
        {"native prefix", "\\??\\" + dir + "\\program.exe", false},
        {"trailing semicolon", dir + "\\program.exe;", false},
        {"trailing dot", dir + "\\missing.exe.", true},
        // Drives that cannot be seen, and wildcards, name no file to judge.
        {"absent drive", "Q:\\nowhere\\x.exe", false},
        {"network path", "\\\\server\\share\\x.exe", false},
        {"pattern with a match", dir + "\\*.txt", false},
        {"pattern without a match", dir + "\\*.zzz", false},
        // Variables: the machine's anywhere; others never.
        {"machine variable, missing", "%SystemRoot%\\zarnex-nowhere.dll", true, REG_EXPAND_SZ},
        {"machine variable in a plain string", "\"%windir%\\zarnex-nowhere.exe\" /x", true},
        {"machine variable, existing", "%SystemRoot%\\system32\\kernel32.dll", false, REG_EXPAND_SZ},
        {"unknown variable", "%ZARNEX_NOWHERE%\\missing.exe", false, REG_EXPAND_SZ},
        {"user variable outside the user's keys", "%TEMP%\\zarnex-nowhere.exe", false, REG_EXPAND_SZ},
        {"expanded text", missingInWindows, true, REG_EXPAND_SZ},
    });
}

TEST_F(ScanTest, AFileNamedInBinaryUtf16TextIsReadAsThatText)
{
    // Some programs keep a file's name as REG_BINARY holding its UTF-16 text and NUL.
    const std::string missing = files.Path() + "\\missing.exe";
    const std::string existing = files.WriteFile("program.exe");
    struct Binary {
        const char* name;
        std::vector<unsigned char> bytes;
        bool listed;
    };
    const std::vector<Binary> cases = {
        {"missing", Utf16Bytes(Widen(missing)), true},
        {"existing", Utf16Bytes(Widen(existing)), false},
        {"without its NUL", Utf16Bytes(Widen(missing), false), false},
        {"a control character first", {0x01, 0x00, 'C', 0x00, ':', 0x00, '\\', 0x00, 'x', 0x00, 0x00, 0x00}, false},
        {"a text that is no path", Utf16Bytes(L"hello world"), false},
        {"odd bytes", {'C', 0x00, ':', 0x00, '\\', 0x00, 'x', 0x00, 0x00}, false},
    };
    std::vector<std::string> expected;
    for (const Binary& c : cases) {
        RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, kCases, c.name, REG_BINARY, c.bytes);
        if (c.listed)
            expected.push_back(c.name);
    }
    Scan();
    EXPECT_EQ(ListedValueNames(), expected);
    for (size_t i = 0; i < window.Results().Count(); ++i)
        if (window.Results().Row(i).ValueName == "missing") {
            EXPECT_EQ(window.Results().Row(i).ValueText, missing); // shown as the text it holds
        }
    ExpectTheCommandLineListsTheSame();

    // Removed, and given back byte for byte by its undo file.
    EXPECT_EQ(RunCommandLine(CommandLineAction::Clean, files.Path(), [](const std::string&) {},
                             [](const std::string&) {}),
              kNothingFound);
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, "missing"));
    std::string restored;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(Widen(files.Path() + "\\Backups"))))
        restored = Narrow(entry.path().wstring());
    EXPECT_EQ(RunCommandLine(CommandLineAction::Restore, files.Path(), [](const std::string&) {},
                             [](const std::string&) {}, "/restore \"" + restored + "\""),
              kNothingFound);
    const RegistrySandbox::RawValue back = RegistrySandbox::ReadRaw(HKEY_LOCAL_MACHINE, kCases, "missing");
    EXPECT_EQ(back.type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(back.data, cases.front().bytes);
}

TEST_F(ScanTest, AtAPlaceNoTableNamesADocumentIsMissingOnlyWhenItsProgramIsKnownGone)
{
    // A program or a library is listed when it is missing; any other file a program
    // ships (a script, an icon, a help file, a font, a sound) when its folder is gone too;
    // a document, a database, a key file or a log only when the scan knows its program's
    // folder is gone (here a startup entry names the program there): it may be written
    // later, or be the user's.
    const std::string dir = files.Path();
    const std::string gone = GoneProgram();
    const std::string known = gone + "-known";
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Known",
                               "\"" + known + "\\app.exe\" /tray");
    std::vector<Case> cases;
    for (const char* runs : {"exe", "dll", "sys", "ocx", "cpl", "scr", "com", "ax", "drv", "bat", "cmd"})
        cases.push_back({std::string("program or library .") + runs, dir + "\\missing." + runs, true});
    for (const char* shipped : {"tlb", "olb", "ps1", "vbs", "js", "wsf", "msc", "lnk", "ico", "cur", "ani", "chm",
                                "hlp", "ttf", "otf", "ttc", "fon", "wav"}) {
        cases.push_back({std::string("in a folder that is there .") + shipped, dir + "\\missing." + shipped, false});
        cases.push_back({std::string("its folder gone .") + shipped, dir + "\\gone\\missing." + shipped, true});
    }
    for (const char* document : {"prn", "db", "ini", "xml", "dat", "txt", "docx", "ppk", "log", "dmp", "etl", "tmp"}) {
        cases.push_back({std::string("in a folder that is there .") + document, dir + "\\missing." + document, false});
        // (Not the folder of the files above: a folder that held a program's files held a program.)
        cases.push_back({std::string("its folder gone .") + document, dir + "\\papers\\missing." + document, false});
        cases.push_back({std::string("its program's folder gone, not known .") + document,
                         gone + "\\missing." + document, false});
        cases.push_back({std::string("its program's folder known gone .") + document,
                         known + "\\data\\missing." + document, true});
    }
    cases.push_back({"at a drive's root", "C:\\zarnex-nowhere.log", false});
    ExpectListed(cases);
}

TEST_F(ScanTest, ListsAreListedOnlyWhenEveryPathInThemIsMissing)
{
    const std::string dir = files.Path();
    const std::string existing = files.WriteFile("existing.dll");
    const std::string a = dir + "\\a.dll";
    const std::string b = dir + "\\b.dll";
    const auto multi = [](std::initializer_list<std::string> strings) {
        std::string text;
        for (const std::string& s : strings)
            text += s + std::string(1, '\0');
        return text;
    };
    ExpectListed({
        {"semicolons, all missing", a + ";" + b, true},
        {"semicolons, one there", a + ";" + existing, false},
        {"spaces, all missing", a + " " + b, true},
        {"spaces, one there", existing + " " + a, false},
        {"commas, one there", a + "," + existing, false},
        {"multi-string, all missing", multi({a, b}), true, REG_MULTI_SZ},
        {"multi-string, the second there", multi({a, existing}), false, REG_MULTI_SZ},
        {"multi-string, one missing", multi({a}), true, REG_MULTI_SZ},
    });
}

// The scan asks once of a folder that is not there for every file named in it; a path
// that runs through a file, or steps out of a folder with "..", is asked as it stands.
// Values are read in the order of their names.
TEST_F(ScanTest, WhatLiesInAFolderIsMissingOnlyWhereNoFolderIs)
{
    const std::string gone = files.Path() + "\\gone";
    const std::string tool = files.WriteFile("tool.exe");
    char windows[MAX_PATH] = {};
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    ExpectListed({
        {"a1 in a gone folder", gone + "\\first.dll", true},
        {"a2 in the same gone folder", gone + "\\second.dll", true},
        {"a3 out of the gone folder again", gone + "\\..\\tool.exe", false},
        {"a4 in the same gone folder, spelt with a dot", gone + "\\.\\third.dll", true},
        {"b1 below a file", tool + "\\inner.dll", true},
        {"b2 the file itself", tool, false},
        {"b3 out of the file again", tool + "\\..\\" + "tool.exe", false},
        {"c1 in a gone folder below Windows", std::string(windows) + "\\zarnex-gone\\x.dll", true},
        {"c2 Windows' own file", std::string(windows) + "\\notepad.exe", false},
    });
}

TEST_F(ScanTest, AFileHandedToAHostProgramDecides)
{
    const std::string dir = files.Path();
    files.WriteFile("existing.dll");
    files.WriteFile("run.ps1");
    const std::string tool = files.WriteFile("tool.exe");
    // No shell of its own on this platform: one planted where a path names it.
    const std::string shell = files.WriteFile("powershell.exe");
    char system32[MAX_PATH] = {};
    ::GetSystemDirectoryA(system32, MAX_PATH);
    const std::string rundll32 = std::string(1, '"') + system32 + "\\rundll32.exe\"";
    ExpectListed({
        {"rundll32", "rundll32.exe " + dir + "\\missing.dll,Entry", true},
        {"rundll32, file there", "rundll32.exe " + dir + "\\existing.dll,Entry", false},
        {"rundll32 by its path, quoted", rundll32 + " \"" + dir + "\\missing.dll\",Entry", true},
        // A file handed to a library after its entry point decides while the library is there.
        {"rundll32, a system library", "rundll32 shell32.dll,Control_RunDLL " + dir + "\\missing.cpl", true},
        {"rundll32, a system library's file there", "rundll32 shell32.dll,Control_RunDLL " + dir + "\\existing.dll", false},
        {"rundll32, a library that is not there", "rundll32 " + dir + "\\gone.dll,Entry " + dir + "\\existing.dll", true},
        {"regsvr32", "regsvr32 /s " + dir + "\\missing.ocx", true},
        {"cmd", "cmd /c \"" + dir + "\\missing.bat\"", true},
        {"wscript", "wscript.exe //B " + dir + "\\missing.vbs", true},
        {"cscript, file there", "cscript " + dir + "\\existing.dll", false},
        {"powershell", "\"" + shell + "\" -NoProfile -File " + dir + "\\missing.ps1", true},
        {"powershell, file there", "\"" + shell + "\" -File " + dir + "\\run.ps1", false},
        // A script inside a command string: what it runs first.
        {"powershell command", "\"" + shell + "\" -ExecutionPolicy Bypass -Command \"& '" + dir + "\\gone.ps1' -Tray\"",
         true},
        {"powershell command, script there", "\"" + shell + "\" -NoProfile -c \"& '" + dir + "\\run.ps1'\"", false},
        {"powershell script standing first", "\"" + shell + "\" -WindowStyle Hidden \"" + dir + "\\gone.ps1\"", true},
        {"powershell command of its own", "\"" + shell + "\" -Command \"Start-Process notepad\"", false},
        {"a host that is not there", dir + "\\gone\\rundll32.exe " + dir + "\\missing.dll,Entry", true},
        // The console host runs the command line after its switches.
        {"conhost", "conhost.exe --headless --width 80 \"" + dir + "\\missing.exe\" /tray", true},
        {"conhost, program there", "conhost.exe -- \"" + tool + "\" /tray", false},
        {"conhost, the old form", "%SystemRoot%\\System32\\conhost.exe 0xffffffff -ForceV1 " + dir + "\\missing.exe", true},
        {"program compatibility assistant", "pcalua.exe -a " + dir + "\\missing.exe -c /x", true},
    });
}

// A value planted at root\key under its own name, and whether a row covers it (its
// own, or its key's or an ancestor's when the key goes whole).
struct PlacedValue {
    HKEY root;
    std::string key;
    std::string name;
    std::string data;
    bool listed;
    DWORD type = REG_SZ;
};

class ReadingTest : public ScanTest {
protected:
    void ExpectReadings(const std::vector<PlacedValue>& values)
    {
        for (const PlacedValue& value : values)
            RegistrySandbox::SetString(value.root, value.key, value.name, value.data, value.type);
        Scan();
        const std::vector<std::string> rows = Rows();
        for (const PlacedValue& value : values)
            EXPECT_EQ(Covers(rows, value), value.listed) << value.key << " | " << value.name << " | " << value.data;
        ExpectTheCommandLineListsTheSame();
    }

    static bool Covers(const std::vector<std::string>& rows, const PlacedValue& value)
    {
        const std::string root = RootKeyName(value.root) + "|";
        for (const std::string& row : rows) {
            if (row.rfind(root, 0) != 0)
                continue;
            const size_t keyEnd = row.find('|', root.size());
            const std::string key = row.substr(root.size(), keyEnd - root.size());
            const std::string rest = row.substr(keyEnd + 1);
            if (key == value.key && rest.rfind(value.name + "|", 0) == 0)
                return true;
            if (rest == "N/A|N/A" && (key == value.key || value.key.rfind(key + "\\", 0) == 0))
                return true;
        }
        return false;
    }
};

// Each reading a place can have, with a broken and a valid example: the same kind of
// text is listed in one place and kept in another, as its reader reads it.
TEST_F(ReadingTest, EachValueIsReadAsItsPlaceSays)
{
    const std::string dir = files.Path();
    const std::string exe = files.WriteFile("program.exe");
    files.WriteFile("run.ps1");
    files.WriteFile("host.json");
    files.WriteFile("help.chm");
    files.WriteFile("chime.wav");
    char windows[MAX_PATH] = {};
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string run = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    const std::string vendor = "Software\\Vendor\\App";
    const HKEY hklm = HKEY_LOCAL_MACHINE;
    const HKEY hkcu = HKEY_CURRENT_USER;
    ExpectReadings({
        // A command line: the program decides, whatever its kind, bare or not.
        {hkcu, run, "quoted", "\"" + dir + "\\gone.exe\" /tray", true},
        {hkcu, run, "quoted there", "\"" + exe + "\" /tray", false},
        {hkcu, run, "a document run", dir + "\\notes.txt", true},
        {hkcu, run, "bare, nowhere", "zarnex-nowhere.exe /background", true},
        {hkcu, run, "bare, in the Windows folder", "notepad.exe /p", false},
        {hkcu, run, "bare without extension", "notepad", false},
        {hkcu, run, "cmd start with a title", "cmd /c start \"\" /min \"" + dir + "\\gone.exe\"", true},
        {hkcu, run, "cmd start, there", "cmd.exe /c start \"App\" \"" + exe + "\" -x", false},
        {hkcu, run, "cmd's own command", "cmd /c echo ready > nul", false},
        {hkcu, run, "bare powershell", "powershell.exe -NoProfile -ExecutionPolicy Bypass -File " + dir + "\\gone.ps1", true},
        {hkcu, run, "bare powershell, there", "powershell.exe -File \"" + dir + "\\run.ps1\"", false},
        {hkcu, run, "a program and a list-like argument", exe + " " + dir + "\\gone.dll", false},
        {hkcu, run + "Once", "deferred", "!" + dir + "\\gone.exe", true},
        {hkcu, run + "Once", "safe mode", "*\"" + exe + "\" /finish", false},
        {hklm, run + "OnceEx\\0001", "exe", "||" + dir + "\\gone.exe /q", true},
        {hklm, run + "OnceEx\\0001", "dll", dir + "\\gone.dll|DllInstall|", true},
        {hklm, "Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug", "Debugger", "\"" + exe + "\" -p %ld", false},
        // A list of programs: listed only when every one is missing.
        {hklm, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", "Load", dir + "\\a.exe " + dir + "\\b.exe", true},
        {hklm, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", "Run", dir + "\\a.exe," + exe, false},
        // Folders: never judged as files, whatever their dots.
        {hklm, vendor, "InstallDir", dir + "\\gone\\node.js", false},
        {hklm, vendor, "Data Path", dir + "\\gone\\store.v2", false},
        {hklm, vendor, "Version folder", dir + "\\gone\\Python 3.11", false},
        {hklm, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\SyncRootManager\\OneDrive!S-1!Business1\\UserSyncRoots",
         "S-1-5-21-1", dir + "\\gone\\OneDrive - Contoso.com", false},
        {hklm, vendor, "ExePath", dir + "\\gone\\app.exe", true},
        {hklm, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App", "InstallLocation", dir + "\\gone\\App 1.5", false},
        {hkcu, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", "Personal", dir + "\\gone.docs", false},
        // A file its reader needs, whatever its kind, even in a folder that is there.
        {hkcu, "Control Panel\\Desktop", "Wallpaper", dir + "\\missing.jpg", true},
        {hklm, vendor, "picture", dir + "\\missing.jpg", false}, // any other value: written later
        {hkcu, "Software\\Google\\Chrome\\NativeMessagingHosts\\com.app", "", dir + "\\gone.json", true},
        {hkcu, "Software\\Google\\Chrome\\NativeMessagingHosts\\com.there", "", dir + "\\host.json", false},
        {hkcu, "Software\\ODBC\\ODBC.INI\\Sales", "DBQ", dir + "\\sales.accdb", true},
        {hkcu, "Software\\Microsoft\\Office\\16.0\\Excel\\Options", "OPEN", "/R \"" + dir + "\\gone.xll\"", true},
        {hklm, "Software\\Classes\\TypeLib\\{1}\\1.0\\0\\win64", "", exe + "\\2", false},
        {hklm, "Software\\Classes\\TypeLib\\{2}\\1.0\\0\\win64", "", dir + "\\gone.dll\\3", true},
        // Bare names where their readers look: fonts, System32, Media.
        {hklm, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", "Gone (TrueType)", "zarnex-gone.ttf", true},
        {hklm, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", "Tahoma (TrueType)", "tahoma.ttf", false},
        {hklm, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32", "msacm.zarnex", "zarnex-gone.acm", true},
        {hklm, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32", "wavemapper", "msacm32.drv", false},
        {hkcu, "AppEvents\\Schemes\\Apps\\.Default\\Zarnex\\.Current", "", "zarnex-gone.wav", true},
        {hkcu, "AppEvents\\Schemes\\Apps\\.Default\\Zarnex\\.Default", "", dir + "\\chime.wav", false},
        {hklm, "Software\\Microsoft\\Windows NT\\CurrentVersion\\OpenGLDrivers\\ZarnexGL", "Dll", "zarnex-gone-gl.dll", true},
        {hklm, "Software\\Microsoft\\Windows NT\\CurrentVersion\\OpenGLDrivers\\ThereGL", "Dll", "opengl32.dll", false},
        // A New menu's template: named bare, in the ShellNew and Templates folders.
        {hklm, "Software\\Classes\\.zxnew\\ShellNew", "FileName", "zarnex-nowhere.zxnew", true},
        {hklm, "Software\\Classes\\.zxthere\\ShellNew", "FileName", dir + "\\host.json", false},
        // An add-in's file; a repair from a cached package that is gone.
        {hkcu, "Software\\Microsoft\\Office\\Excel\\Addins\\Zarnex.Addin", "Path", dir + "\\gone.xll", true},
        {hklm, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zarnex Repair", "ModifyPath",
         "MsiExec.exe /fvomus \"" + dir + "\\gone.msi\"", true},
        // The value's name is the file; a description's name is a file in System32.
        {hklm, "Software\\Microsoft\\Windows NT\\CurrentVersion\\drivers.desc", "zarnex-gone.acm", "Zarnex codec", true},
        {hklm, "Software\\Microsoft\\Windows NT\\CurrentVersion\\drivers.desc", "msacm32.drv", "Mapper", false},
        {hklm, "Software\\Microsoft\\Code Store Database\\Distribution Units\\{Z}\\Contains\\Files", dir + "\\gone.ocx", "", true},
        {hklm, "Software\\Microsoft\\Code Store Database\\Distribution Units\\{Y}\\Contains\\Files", exe, "", false},
        {hkcu, "Software\\Microsoft\\DirectX\\UserGpuPreferences", dir + "\\gone.exe", "GpuPreference=2;", true},
        {hkcu, "Software\\Microsoft\\DirectX\\UserGpuPreferences", exe, "GpuPreference=1;", false},
        // A help file's name, its folder as data.
        {hklm, "Software\\Microsoft\\Windows\\HTML Help", "gone.chm", dir, true},
        {hklm, "Software\\Microsoft\\Windows\\HTML Help", "help.chm", dir, false},
        // Rules that match paths, and policy state: never judged.
        {hklm, "Software\\Microsoft\\Windows Defender\\Exclusions\\Paths", dir + "\\gone.exe", "0", false},
        {hklm, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options\\app.exe\\Filter0", "FilterFullPath", dir + "\\gone.exe", false},
        {hklm, "Software\\Microsoft\\Windows\\CurrentVersion\\Group Policy\\Scripts\\Startup\\0\\0", "Script", dir + "\\gone.bat", false},
        // Any other value, as its text's shape says; switches before a quoted path.
        {hklm, vendor, "Helper", "/s \"" + dir + "\\gone.exe\"", true},
        {hklm, vendor, "Tool", dir + "\\gone.exe", true},
    });
}

// What Windows needs to log on or start, and every account's environment, are never
// listed, whatever they hold.
TEST_F(ReadingTest, LogonListsAndTheEnvironmentAreNeverListed)
{
    const std::string dir = files.Path();
    const std::string winlogon = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
    const std::string windowsKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
    std::vector<PlacedValue> values;
    const std::vector<std::pair<std::string, DWORD>> contents = {
        {dir + "\\gone.exe", REG_SZ},
        {dir + "\\gone.exe," + dir + "\\gone2.exe", REG_SZ},
        {dir + "\\gone.dll " + dir + "\\gone2.dll", REG_SZ},
        {"%SystemRoot%\\zarnex-gone.exe", REG_EXPAND_SZ},
        {dir + "\\gone.v1;" + dir + "\\tools.bin", REG_EXPAND_SZ},
        {dir + "\\gone.exe" + std::string(1, '\0') + dir + "\\gone2.exe" + std::string(1, '\0'), REG_MULTI_SZ},
    };
    for (size_t i = 0; i < contents.size(); ++i) {
        const std::string tag = std::to_string(i);
        const auto& [data, type] = contents[i];
        for (const char* name : {"Shell", "Userinit", "Taskman", "AppSetup", "VMApplet"})
            values.push_back({HKEY_LOCAL_MACHINE, winlogon, name + tag, data, false, type});
        values.push_back({HKEY_LOCAL_MACHINE, winlogon + "\\Notify\\App" + tag, "DllName", data, false, type});
        values.push_back({HKEY_LOCAL_MACHINE, windowsKey, "AppInit_DLLs" + tag, data, false, type});
        values.push_back({HKEY_CURRENT_USER, "Environment", "Path" + tag, data, false, type});
        values.push_back({HKEY_CURRENT_USER, "Environment", "TOOL" + tag, data, false, type});
        values.push_back({HKEY_CURRENT_USER, "Volatile Environment", "APPDATA" + tag, data, false, type});
        values.push_back({HKEY_USERS, "S-1-5-21-1-2-3-1001\\Environment", "Path" + tag, data, false, type});
        values.push_back({HKEY_USERS, ".DEFAULT\\Environment", "TEMP" + tag, data, false, type});
    }
    ExpectReadings(values);
}

// Every variable the user's environment defines is expanded in the user's own keys;
// elsewhere only the machine's.
TEST_F(ReadingTest, VariablesTheUserDefinesAreExpandedInTheirKeys)
{
    ASSERT_TRUE(::SetEnvironmentVariableA("ZARNEX_TOOLS", files.Path().c_str()));
    ExpectReadings({
        {HKEY_CURRENT_USER, "Software\\App", "v", "%ZARNEX_TOOLS%\\gone.exe", true, REG_EXPAND_SZ},
        {HKEY_LOCAL_MACHINE, "Software\\App", "v", "%ZARNEX_TOOLS%\\gone.exe", false, REG_EXPAND_SZ},
        {HKEY_CURRENT_USER, "Software\\App", "w", "%ZARNEX_UNDEFINED%\\gone.exe", false, REG_EXPAND_SZ},
    });
    ::SetEnvironmentVariableA("ZARNEX_TOOLS", nullptr);
}

TEST_F(ScanTest, EachAccountsVariablesAreExpandedInItsOwnKeys)
{
    // Another account's profile, as the machine's profile list and its own shell folders
    // name it: its %TEMP% and %APPDATA% lie there, not in ours. An account whose
    // profile is not known keeps its variables unexpanded, and its values alone.
    const std::string other = "S-1-5-21-1-2-3-1001";
    const std::string profile = files.MakeFolder("Other Profile");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE,
                               "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + other,
                               "ProfileImagePath", profile, REG_EXPAND_SZ);
    RegistrySandbox::SetString(HKEY_USERS,
                               other + "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                               "Local AppData", "%USERPROFILE%\\Local", REG_EXPAND_SZ);
    // A program that is there in the other account's temporary folder, not in ours.
    const std::string there = files.WriteFile("Other Profile\\Local\\Temp\\zarnex-there.exe");
    const std::string missing = "%TEMP%\\zarnex-nowhere.exe";
    const std::string sid = CurrentUserSid();
    ASSERT_FALSE(sid.empty());
    ExpectPlaces({
        {HKEY_CURRENT_USER, "Software\\App", true},
        {HKEY_USERS, sid + "\\Software\\App", true},
        {HKEY_USERS, sid + "_Classes\\App", true},
        {HKEY_USERS, ".DEFAULT\\Software\\App", false},
        {HKEY_USERS, other + "\\Software\\App", true},
        {HKEY_USERS, other + "\\Software\\There", false, "%TEMP%\\zarnex-there.exe"},
        {HKEY_USERS, other + "\\Software\\Profile", true, "%USERPROFILE%\\Gone\\zarnex.exe"},
        {HKEY_USERS, "S-1-5-21-1-2-3-1002\\Software\\App", false},
        {HKEY_LOCAL_MACHINE, "Software\\App", false},
    }, missing, REG_EXPAND_SZ);
    EXPECT_FALSE(there.empty());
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
    // Explorer's usage lists name a program below a known folder by the folder's id
    // (ProgramData's, Windows'), or name an app by its id.
    const std::string usage = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FeatureUsage\\AppSwitched";
    const std::string goneBelowProgramData =
        "{62AB5D82-FDC1-4DC3-A9DD-070D1D495D97}\\zarnex-gone-" + std::to_string(::GetCurrentProcessId()) + "\\app.exe";
    RegistrySandbox::SetDword(HKEY_CURRENT_USER, usage, goneBelowProgramData, 3);
    RegistrySandbox::SetDword(HKEY_CURRENT_USER, usage, "{F38BF404-1D43-42F2-9305-67DE0B28FC23}\\notepad.exe", 2);
    RegistrySandbox::SetDword(HKEY_CURRENT_USER, usage, "Microsoft.Windows.Explorer", 1);

    Scan();
    std::vector<std::string> rows = Rows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{
                          "HKEY_CURRENT_USER|" + muiCache + "|" + missing + ".ApplicationCompany|Company",
                          "HKEY_CURRENT_USER|" + muiCache + "|" + missing + ".FriendlyAppName|App",
                          "HKEY_CURRENT_USER|" + store + "|" + missing + "|53 41 43 50",
                          "HKEY_CURRENT_USER|" + layers + "|" + dir + "\\both.exe|" + dir + "\\both.exe",
                          "HKEY_CURRENT_USER|" + layers + "|" + missing + "|~ RUNASADMIN",
                          "HKEY_CURRENT_USER|" + usage + "|" + goneBelowProgramData + "|0x00000003(3)",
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
    ExpectPlaces({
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
    }, missing);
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
        std::string listedAs; // root and key of its one row; empty when it is not listed
    };
    const std::vector<Planted> planted = {
        {HKEY_CURRENT_USER, "Software\\App", "HKEY_CURRENT_USER|Software\\App"},
        {HKEY_USERS, sid + "_Classes\\UserType\\shell\\open\\command\\Settings",
         "HKEY_CURRENT_USER|Software\\Classes\\UserType\\shell\\open\\command\\Settings"},
        {HKEY_LOCAL_MACHINE, "Software\\Classes\\MachineType\\Settings",
         "HKEY_LOCAL_MACHINE|Software\\Classes\\MachineType\\Settings"},
        {HKEY_LOCAL_MACHINE, "Software\\Classes\\Wow6432Node\\CLSID\\{1}\\Settings",
         "HKEY_LOCAL_MACHINE|Software\\Classes\\Wow6432Node\\CLSID\\{1}\\Settings"},
        // Windows' own configuration: never judged, under either name.
        {HKEY_LOCAL_MACHINE, hardwareProfile + "\\Software\\Setting", ""},
        {HKEY_USERS, ".DEFAULT\\Software\\App", "HKEY_USERS|.DEFAULT\\Software\\App"},
    };
    std::vector<std::string> expected;
    for (size_t i = 0; i < planted.size(); ++i) {
        const std::string data = dir + "\\missing" + std::to_string(i) + ".exe";
        RegistrySandbox::SetString(planted[i].root, planted[i].key, "", data);
        if (!planted[i].listedAs.empty())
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
        EXPECT_EQ(RegistrySandbox::ValueExists(entry.root, entry.key, ""), entry.listedAs.empty()) << entry.key;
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
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\B", "v", files.Path() + "\\b.exe");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, "A", "", files.Path() + "\\a.exe");

    Scan();
    const std::string dir = files.Path();
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "HKEY_CLASSES_ROOT|.abc|N/A|N/A",
                          "HKEY_CLASSES_ROOT|.emptydefault|N/A|N/A",
                          "HKEY_CLASSES_ROOT|.emptyvalues|N/A|N/A",
                          "HKEY_CLASSES_ROOT|A||" + dir + "\\a.exe",
                          "HKEY_CURRENT_USER|Software\\B|v|" + dir + "\\b.exe",
                      }));
    EXPECT_EQ(Text(ControlId::kLblCount), "5");
    EXPECT_EQ(messages.size(), 1u); // the end-of-scan message
    EXPECT_FALSE(window.Scanning());
}

TEST_F(ScanTest, AnExtensionKeyIsEmptyOnlyWhenNoValueInItHoldsText)
{
    // Text under names of any length or script, and in a list's second string.
    RegistrySandbox::SetNativeValue(HKEY_CLASSES_ROOT, ".long", std::wstring(300, L'n'), REG_SZ, Utf16Bytes(L"x"));
    RegistrySandbox::SetNativeValue(HKEY_CLASSES_ROOT, ".cyrillic", std::wstring(130, L'\x0416'), REG_SZ, Utf16Bytes(L"x"));
    RegistrySandbox::SetNativeValue(HKEY_CLASSES_ROOT, ".surrogate", L"\xD800", REG_SZ, Utf16Bytes(L"x"));
    RegistrySandbox::SetNativeValue(HKEY_CLASSES_ROOT, ".list", L"v", REG_MULTI_SZ, Utf16Bytes(std::wstring(L"\0x\0", 3)));
    RegistrySandbox::SetNativeValue(HKEY_CLASSES_ROOT, ".big", L"v", REG_SZ, Utf16Bytes(std::wstring(3000, L'b')));
    // Nothing but empty strings and a type that carries no text.
    RegistrySandbox::SetNativeValue(HKEY_CLASSES_ROOT, ".empty", std::wstring(300, L'e'), REG_SZ, Utf16Bytes(L""));
    RegistrySandbox::SetNativeValue(HKEY_CLASSES_ROOT, ".empty", L"none", REG_NONE, {});
    // Another account's classes are judged as ours are; a filled one stays.
    const std::string other = "S-1-5-21-1-2-3-1001_Classes";
    RegistrySandbox::CreateKey(HKEY_USERS, other + "\\.otherempty");
    RegistrySandbox::SetString(HKEY_USERS, other + "\\.otherfilled", "", "Other.File");
    Scan();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"HKEY_CLASSES_ROOT|.empty|N/A|N/A",
                                                "HKEY_USERS|" + other + "\\.otherempty|N/A|N/A"}));
    ClickCommand(4);
    ClickCommand(5);
    EXPECT_EQ(window.Results().Count(), 0u);
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_USERS, other + "\\.otherempty"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_USERS, other + "\\.otherfilled"));
}

TEST_F(ScanTest, TheEndOfTheScanSaysWhatCouldNotBeRead)
{
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Hidden", "v", files.Path() + "\\missing.exe");
    sandbox.Lock(HKEY_CURRENT_USER, "Software\\Hidden", 0);
    RegistrySandbox::SetNativeValue(HKEY_CURRENT_USER, "Software\\Odd", std::wstring(L"a\nb"), REG_SZ,
                                    {'C', 0, ':', 0, '\\', 0, 0, 0});
    Scan();
    const std::string status = WindowText(window.Control(ControlId::kStatusBar));
    EXPECT_NE(status.find("Invalid entries found: 0. 2 entries could not be read or shown."), std::string::npos)
        << status;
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
    PlantValue("missing", files.Path() + "\\missing.exe");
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

TEST_F(ScanTest, StartOnAnotherPanelShowsTheResultsAndScansInOnePress)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    ClickCommand(7); // About
    Scan();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(window.Results().Count(), 1u);
    EXPECT_TRUE(::GetWindowLongA(window.Control(ControlId::kXpf + 0), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::GetWindowLongA(window.Control(ControlId::kXpf + 3), GWL_STYLE) & WS_VISIBLE);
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

// A file planted in a folder of the prefix's own (System32, Program Files, ...), and
// removed again with the folders made for it.
class PlantedFile {
public:
    explicit PlantedFile(std::string path) : path_(std::move(path))
    {
        for (size_t slash = path_.find('\\', 3); slash != std::string::npos; slash = path_.find('\\', slash + 1)) {
            const std::string folder = path_.substr(0, slash);
            if (::CreateDirectoryA(folder.c_str(), nullptr))
                made_.push_back(folder);
        }
        ::CloseHandle(::CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
    ~PlantedFile()
    {
        ::DeleteFileA(path_.c_str());
        for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder)
            ::RemoveDirectoryA(folder->c_str());
    }
    PlantedFile(const PlantedFile&) = delete;
    PlantedFile& operator=(const PlantedFile&) = delete;

private:
    std::string path_;
    std::vector<std::string> made_;
};

std::string EnvironmentValue(const char* name)
{
    char value[MAX_PATH] = {};
    ::GetEnvironmentVariableA(name, value, MAX_PATH);
    return value;
}

// 32-bit programs read the keys outside Wow6432Node that both views share, and find
// System32 as SysWOW64, "Program Files" as "Program Files (x86)"; old programs'
// writes to the machine's keys and folders land in the user's virtual store.
TEST_F(ScanTest, APathCountsWhereverTheProgramThatReadsItFindsIt)
{
    char windows[MAX_PATH] = {};
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string tag = std::to_string(::GetCurrentProcessId());
    const std::string programFiles = EnvironmentValue("ProgramW6432");
    const std::string programFilesX86 = EnvironmentValue("ProgramFiles(x86)");
    const std::string system32 = std::string(windows) + "\\System32";
    const std::string sysWow64 = std::string(windows) + "\\SysWOW64";
    ASSERT_FALSE(programFiles.empty());
    ASSERT_FALSE(programFilesX86.empty());

    const PlantedFile only32(sysWow64 + "\\zarnex-32-" + tag + ".dll");
    // The 32-bit side's own system, as a machine with one has it.
    const bool hasWow64 = ::GetFileAttributesA((sysWow64 + "\\kernel32.dll").c_str()) != INVALID_FILE_ATTRIBUTES;
    const std::optional<PlantedFile> wow64Kernel =
        hasWow64 ? std::nullopt : std::optional<PlantedFile>(std::in_place, sysWow64 + "\\kernel32.dll");
    const PlantedFile only64(system32 + "\\zarnex-64-" + tag + ".dll");
    const PlantedFile onlyX86(programFilesX86 + "\\ZarnexView" + tag + "\\app.exe");
    const PlantedFile stored(EnvironmentValue("LOCALAPPDATA") + "\\VirtualStore" +
                             programFiles.substr(2) + "\\ZarnexOld" + tag + "\\old.exe");

    const std::string in32 = system32 + "\\zarnex-32-" + tag + ".dll";  // there for 32-bit programs
    const std::string in64 = sysWow64 + "\\zarnex-64-" + tag + ".dll";  // there for 64-bit programs
    const std::string inX86 = programFiles + "\\ZarnexView" + tag + "\\app.exe";
    const std::string inStore = programFiles + "\\ZarnexOld" + tag + "\\old.exe";
    ExpectPlaces({
        // Below Wow6432Node: a 32-bit program's key.
        {HKEY_LOCAL_MACHINE, "Software\\Wow6432Node\\App", false, in32},
        // The machine's own keys are the 64-bit programs'.
        {HKEY_LOCAL_MACHINE, "Software\\App", true, in32},
        {HKEY_LOCAL_MACHINE, "Software\\App64", true, in64},
        {HKEY_LOCAL_MACHINE, "Software\\AppX86", true, inX86},
        // Keys both views read: either view's file counts.
        {HKEY_CURRENT_USER, "Software\\App", false, in32},
        {HKEY_CURRENT_USER, "Software\\App64", false, in64},
        {HKEY_CURRENT_USER, "Software\\AppX86", false, inX86},
        {HKEY_LOCAL_MACHINE, "Software\\Classes\\TypeLib\\{5}\\1.0\\0\\win32", false, in32},
        {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\app.exe", false, inX86},
        // ... but not the classes each view keeps for itself.
        {HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID\\{6}\\Settings", true, in32},
        // Sysnative is System32 as a 32-bit program reaches it.
        // Where the machine has a 32-bit side, a 32-bit program's System32 is SysWOW64:
        // a file only the 64-bit System32 holds is missing for it (a codec named bare too).
        {HKEY_LOCAL_MACHINE, "Software\\Wow6432Node\\App64", true, system32 + "\\zarnex-64-" + tag + ".dll"},
        {HKEY_LOCAL_MACHINE, "Software\\Wow6432Node\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32", true,
         "zarnex-64-" + tag + ".dll"},
        {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32", false,
         "zarnex-64-" + tag + ".dll"},
        {HKEY_LOCAL_MACHINE, "Software\\Native", false,
         std::string(windows) + "\\Sysnative\\zarnex-64-" + tag + ".dll"},
        {HKEY_LOCAL_MACHINE, "Software\\NativeMissing", true, std::string(windows) + "\\Sysnative\\zarnex-none.dll"},
        // An old program's values in the user's virtual store.
        {HKEY_CURRENT_USER, "Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\OldApp", false, inStore},
        {HKEY_CURRENT_USER, "Software\\OldApp", true, inStore},
    }, {});
}

TEST_F(ScanTest, WindowsOwnConfigurationPoliciesAndAdvertisementsAreNeverListed)
{
    const std::string missing = files.Path() + "\\missing.exe";
    const std::string sid = CurrentUserSid();
    ExpectPlaces({
        {HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\Gone", false},
        {HKEY_LOCAL_MACHINE, "System\\ControlSet001\\Control\\CrashControl", false},
        {HKEY_LOCAL_MACHINE, "Software\\Policies\\Microsoft\\Windows\\Safer\\CodeIdentifiers\\0\\Paths\\{1}", false},
        {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", false},
        {HKEY_CURRENT_USER, "Software\\Policies\\App", false},
        {HKEY_USERS, sid + "\\Software\\Policies\\App", false},
        {HKEY_USERS, "S-1-5-21-1-2-3-1001\\Software\\Policies\\App", false},
        // A vendor's policies, at any depth.
        {HKEY_CURRENT_USER, "Software\\App\\Policies", false},
        {HKEY_LOCAL_MACHINE, "Software\\Vendor\\App\\Policies\\Deep\\Deeper", false},
        // Their neighbours are judged as usual.
        {HKEY_LOCAL_MACHINE, "SystemTools", true},
        {HKEY_LOCAL_MACHINE, "Software\\PoliciesOfMine", true},
        {HKEY_CURRENT_USER, "Software\\App\\PolicyFiles", true},
    }, missing);

    // A verb or a class that Windows Installer advertises carries its descriptor
    // beside the path; without one the path is judged.
    const std::vector<unsigned char> descriptor = {'d', 0, 0};
    const std::string verb = "Software\\Classes\\App.Doc\\shell\\open\\command";
    const std::string server = "Software\\Classes\\CLSID\\{7}\\InprocServer32";
    const std::string plainVerb = "Software\\Classes\\Other.Doc\\shell\\open\\command";
    for (const std::string& key : {verb, server, plainVerb})
        RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, key, "", missing);
    RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, verb, "command", REG_MULTI_SZ, descriptor);
    RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, server, "InprocServer32", REG_MULTI_SZ, descriptor);

    Scan();
    const std::vector<std::string> rows = Rows();
    EXPECT_FALSE(Lists(rows, HKEY_LOCAL_MACHINE, verb));
    EXPECT_FALSE(Lists(rows, HKEY_LOCAL_MACHINE, server));
    // A broken verb with nothing else in its file type takes the file type with it.
    EXPECT_TRUE(Lists(rows, HKEY_LOCAL_MACHINE, "Software\\Classes\\Other.Doc"));
    ExpectTheCommandLineListsTheSame();
}

TEST_F(ScanTest, AnEventPublishersLibrariesAreNeededAndItsChannelsLogsAreWrittenLater)
{
    const std::string winevt = "Software\\Microsoft\\Windows\\CurrentVersion\\WINEVT\\";
    const std::string gone = files.Path() + "\\gone\\events.dll";
    const std::string there = files.WriteFile("events.dll");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, winevt + "Publishers\\{1}", "MessageFileName", gone);
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, winevt + "Publishers\\{2}", "ResourceFileName", there);
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, winevt + "Channels\\App/Operational", "File",
                               files.Path() + "\\logs\\app.evtx");
    Scan();
    const std::vector<std::string> rows = Rows();
    EXPECT_TRUE(Lists(rows, HKEY_LOCAL_MACHINE, winevt + "Publishers\\{1}"));
    EXPECT_FALSE(Lists(rows, HKEY_LOCAL_MACHINE, winevt + "Publishers\\{2}"));
    EXPECT_FALSE(Lists(rows, HKEY_LOCAL_MACHINE, winevt + "Channels\\App/Operational"));
}

TEST_F(ScanTest, NamesInAnyScriptAreListedAndRemovedExactly)
{
    const std::string key = "Software\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\\\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87"; // 日本語\Ключ
    const std::string name = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";     // Ελληνικά
    const std::string data = files.Path() + "\\\xE5\x90\x8D\xE5\x89\x8D\\\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.exe"; // 名前\файл.exe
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
    for (int i = 0; i < 6000; ++i)
        RegistrySandbox::CreateKey(HKEY_LOCAL_MACHINE, "Software\\Many\\Key" + std::to_string(i));
    PlantValue("missing", files.Path() + "\\missing.exe");
    std::vector<std::string> seen;
    seenStatus = &seen;
    statusBar = window.Control(ControlId::kStatusBar);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, LookAtStatus);
    Scan();
    ::KillTimer(nullptr, timer);

    const auto during = std::find_if(seen.begin(), seen.end(), [](const std::string& text) {
        return text.rfind("Scanning (", 0) == 0 && text.find(" keys so far): HKEY_") != std::string::npos;
    });
    ASSERT_NE(during, seen.end()) << "no progress was shown: " << seen.size() << " " << (seen.empty() ? "" : seen.back());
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
    PlantValue("missing", files.Path() + "\\missing.exe");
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
    PlantValue("", dir + "\\default.exe");
    PlantValue("N/A", dir + "\\na.exe");
    PlantValue("a", dir + "\\a.exe");
    PlantValue("b", dir + "\\b.exe");
    PlantValue("c", dir + "\\c.exe");
    Scan();
    // Wine lists a key's values sorted by name.
    ASSERT_EQ(Rows(), (std::vector<std::string>{
                          "HKEY_CLASSES_ROOT|.abc|N/A|N/A",
                          "HKEY_CLASSES_ROOT|.keep|N/A|N/A",
                          "HKEY_LOCAL_MACHINE|Software\\Cases||" + dir + "\\default.exe",
                          "HKEY_LOCAL_MACHINE|Software\\Cases|a|" + dir + "\\a.exe",
                          "HKEY_LOCAL_MACHINE|Software\\Cases|b|" + dir + "\\b.exe",
                          "HKEY_LOCAL_MACHINE|Software\\Cases|c|" + dir + "\\c.exe",
                          "HKEY_LOCAL_MACHINE|Software\\Cases|N/A|" + dir + "\\na.exe",
                      }));
    // Tick the key row, the default value, two adjacent rows and the value named N/A.
    for (size_t i : {0u, 2u, 3u, 4u, 6u})
        window.Results().SetTicked(i, true);
    ClickCommand(5);

    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "HKEY_CLASSES_ROOT|.keep|N/A|N/A",
                          "HKEY_LOCAL_MACHINE|Software\\Cases|c|" + dir + "\\c.exe",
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
    PlantValue("a", files.Path() + "\\a.exe");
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
    PlantValue("a", files.Path() + "\\a.exe");
    PlantValue("b", files.Path() + "\\b.exe");
    Scan();
    ClickCommand(4);
    EXPECT_TRUE(window.Results().Row(0).Ticked && window.Results().Row(1).Ticked);
    ClickCommand(6);
    EXPECT_FALSE(window.Results().Row(0).Ticked || window.Results().Row(1).Ticked);
}

TEST_F(RemovalTest, AutomaticCleanupRemovesExactlyWhatWasFound)
{
    const std::string dir = files.Path();
    files.WriteFile("present.exe");
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, ".txt", "", "txtfile");
    PlantValue("missing", dir + "\\missing.exe");
    PlantValue("present", dir + "\\present.exe");
    PlantValue("argument", dir + "\\present.exe /x");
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

TEST_F(RemovalTest, StopStopsAndTheAutomaticCleanupRemovesNothing)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    PlantValue("missing", files.Path() + "\\missing.exe");
    TickAutoClean();
    ClickLater(ControlId::kCmdClean + 0); // Stop at the first yield
    Scan();
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".abc"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, "missing"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The scan was stopped. Nothing was removed.");
}

TEST_F(RemovalTest, RemovalAsksFirstAndNoRemovesNothing)
{
    PlantValue("a", files.Path() + "\\a.exe");
    PlantValue("b", files.Path() + "\\b.exe");
    Scan();
    ClickCommand(4); // Select All
    messages.clear();
    answer = [](const std::string&, UINT) { return IDNO; };
    ClickCommand(5);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Remove 2 ticked entries? An undo file is saved first, and the Backup panel can restore it.");
    EXPECT_EQ(window.Results().Count(), 2u);
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, "a"));
    // One entry is counted as one.
    window.Results().SetTicked(1, false);
    messages.clear();
    ClickCommand(5);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Remove the ticked entry? An undo file is saved first, and the Backup panel can restore it.");
    ClickCommand(4); // Select All again

    answer = [](const std::string&, UINT) { return IDYES; };
    ClickCommand(5);
    EXPECT_EQ(window.Results().Count(), 0u);
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, "a"));
    // Nothing left to act on.
    for (const int command : {4, 5, 6})
        EXPECT_FALSE(::IsWindowEnabled(window.Control(ControlId::kCmdClean + command))) << command;
}

TEST_F(RemovalTest, TheRowsCommandsWaitForTheScanToEnd)
{
    PlantValue("a", files.Path() + "\\a.exe");
    // Select All and Remove Selected while the scan runs do nothing.
    ClickLater(ControlId::kCmdClean + 4);
    ClickLater(ControlId::kCmdClean + 5);
    Scan();
    ASSERT_EQ(window.Results().Count(), 1u);
    EXPECT_FALSE(window.Results().Row(0).Ticked);
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, "a"));
    // Once it has ended, they act on its rows.
    for (const int command : {4, 5, 6})
        EXPECT_TRUE(::IsWindowEnabled(window.Control(ControlId::kCmdClean + command))) << command;
}

TEST_F(RemovalTest, StopEndsARemovalBetweenTwoEntries)
{
    for (const char* name : {"a", "b", "c"})
        PlantValue(name, files.Path() + "\\" + name + ".exe");
    Scan();
    ASSERT_EQ(window.Results().Count(), 3u);
    ClickCommand(4);
    // Stop, handled when the removal first lets the window answer: before any entry goes.
    ClickLater(ControlId::kCmdClean + 0);
    ClickCommand(5);
    EXPECT_EQ(window.Results().Count(), 3u);
    for (const char* name : {"a", "b", "c"})
        EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kCases, name)) << name;
    // Nothing went, so no undo file is kept: it would bring back what is still there.
    EXPECT_EQ(WindowText(window.Control(ControlId::kStatusBar)),
              "Removal stopped. Nothing was removed, so no undo file was kept.");
    EXPECT_EQ(Text(ControlId::kCmdClean + 0), "&Start Scan");
    EXPECT_TRUE(::IsWindowEnabled(window.Control(ControlId::kCList)));
    // Asked again, it removes them.
    ClickCommand(5);
    EXPECT_EQ(window.Results().Count(), 0u);
}

} // namespace
} // namespace zarnex
