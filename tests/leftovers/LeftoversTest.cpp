// What a deleted program leaves behind, planted as small trees: each leftover is
// listed as one key row and removed whole, its look-alikes that still work are not.

#include "console/CommandLine.h"
#include "support/MainWindowFixture.h"

#include <commctrl.h>

#include <algorithm>
#include <map>

namespace zarnex {
namespace {

using test::RegistrySandbox;

constexpr char kClasses[] = "Software\\Classes\\";
constexpr char kUninstall[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kAppPaths[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

class LeftoversTest : public test::MainWindowFixture {
protected:
    std::string missing; // a program that is gone
    std::string present; // one that is there

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        missing = files.Path() + "\\gone\\app.exe";
        present = files.WriteFile("app.exe");
    }

    static void Set(const std::string& key, const std::string& name, const std::string& data)
    {
        RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, key, name, data);
    }

    // The rows of a scan, as "key|name" under HKEY_LOCAL_MACHINE ("key|N/A" for a key row).
    std::vector<std::string> Scanned()
    {
        ClickCommand(0);
        std::vector<std::string> rows;
        for (size_t i = 0; i < window.Results().Count(); ++i) {
            const ResultRow& row = window.Results().Row(i);
            if (row.RootName == "HKEY_LOCAL_MACHINE")
                rows.push_back(row.KeyPath + "|" + row.Column(2));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_F(LeftoversTest, EachPatternIsListedWholeAndItsLookAlikesAreNot)
{
    const std::string quoted = "\"" + missing + "\" \"%1\"";
    // 1. Uninstall entries: without their uninstaller; held by the Installer; with a
    //    file still there.
    Set(kUninstall + std::string("Gone"), "DisplayName", "Gone");
    Set(kUninstall + std::string("Gone"), "UninstallString", "\"" + missing + "\" /S");
    RegistrySandbox::SetDword(HKEY_LOCAL_MACHINE, kUninstall + std::string("Gone"), "NoModify", 1);
    Set(kUninstall + std::string("{MSI}"), "UninstallString", "\"" + missing + "\"");
    RegistrySandbox::SetDword(HKEY_LOCAL_MACHINE, kUninstall + std::string("{MSI}"), "WindowsInstaller", 1);
    Set(kUninstall + std::string("Msiexec"), "UninstallString", "MsiExec.exe /X{1} " + missing);
    Set(kUninstall + std::string("Icon There"), "UninstallString", "\"" + missing + "\"");
    Set(kUninstall + std::string("Icon There"), "DisplayIcon", present + ",0");
    // 2-4. File types: one whole; one whose verb delegates; one with a working verb
    //      left (its broken verb and icon go alone); one with a class.
    Set(kClasses + std::string("Gone.Doc"), "", "A document");
    Set(kClasses + std::string("Gone.Doc"), "EditFlags", "0");
    Set(kClasses + std::string("Gone.Doc\\DefaultIcon"), "", missing + ",0");
    Set(kClasses + std::string("Gone.Doc\\shell\\open\\command"), "", quoted);
    Set(kClasses + std::string("Gone.Doc\\shell\\print\\command"), "", quoted + " /p");
    // A verb that delegates to a class that is not registered; one whose class works.
    Set(kClasses + std::string("Delegating.Doc\\shell\\open\\command"), "", quoted);
    Set(kClasses + std::string("Delegating.Doc\\shell\\open\\command"), "DelegateExecute", "{2}");
    Set(kClasses + std::string("Served.Doc\\shell\\open\\command"), "", quoted);
    Set(kClasses + std::string("Served.Doc\\shell\\open\\command"), "DelegateExecute", "{8}");
    Set(kClasses + std::string("CLSID\\{8}\\InprocServer32"), "", files.WriteFile("handler.dll"));
    Set(kClasses + std::string("Half.Doc\\DefaultIcon"), "", missing + ",1");
    Set(kClasses + std::string("Half.Doc\\shell\\edit\\command"), "", quoted);
    Set(kClasses + std::string("Half.Doc\\shell\\open\\command"), "", "\"" + present + "\" \"%1\"");
    // A file type whose class is not registered; one whose class works.
    Set(kClasses + std::string("Classy.Doc\\shell\\open\\command"), "", quoted);
    Set(kClasses + std::string("Classy.Doc\\CLSID"), "", "{3}");
    Set(kClasses + std::string("WithClass.Doc\\shell\\open\\command"), "", quoted);
    Set(kClasses + std::string("WithClass.Doc\\CLSID"), "", "{8}");
    Set(kClasses + std::string("Applications\\gone.exe\\shell\\open\\command"), "", quoted);
    RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, kClasses + std::string("Applications\\gone.exe\\SupportedTypes"),
                              ".gone", REG_NONE, {});
    // The shell's own hosts keep their shell keys: only a program's verb goes from them.
    Set(kClasses + std::string("Directory\\Background\\shell\\GoneTerm\\command"), "", quoted + " -d \"%V\"");
    Set(kClasses + std::string("SystemFileAssociations\\.gone\\shell\\edit\\command"), "", quoted);
    // 5. Extensions of a file type that goes: one holds nothing else, one only what
    //    describes its files, one a value of its own.
    Set(kClasses + std::string(".gone"), "", "Gone.Doc");
    RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, kClasses + std::string(".gone\\OpenWithProgids"), "Gone.Doc",
                              REG_NONE, {});
    Set(kClasses + std::string(".gonetoo"), "", "Gone.Doc");
    Set(kClasses + std::string(".gonetoo"), "Content Type", "text/plain");
    Set(kClasses + std::string(".gonetoo"), "PerceivedType", "text");
    Set(kClasses + std::string(".goneown"), "", "Gone.Doc");
    Set(kClasses + std::string(".goneown"), "Setting", "kept");
    // 6. App Paths: the program gone; the program there.
    Set(kAppPaths + std::string("gone.exe"), "", missing);
    Set(kAppPaths + std::string("gone.exe"), "Path", files.Path() + "\\gone");
    Set(kAppPaths + std::string("there.exe"), "", present);
    // 7. COM classes: no server left; a working local server beside a broken one.
    Set(kClasses + std::string("CLSID\\{4}\\InprocServer32"), "", files.Path() + "\\gone\\x.dll");
    Set(kClasses + std::string("CLSID\\{4}\\ProgID"), "", "Gone.Object");
    Set(kClasses + std::string("CLSID\\{5}\\InprocServer32"), "", files.Path() + "\\gone\\x.dll");
    Set(kClasses + std::string("CLSID\\{5}\\LocalServer32"), "", present);
    // 8. Type libraries: every file gone; one of two versions there.
    Set(kClasses + std::string("TypeLib\\{6}\\1.0\\0\\win64"), "", files.Path() + "\\gone\\x.tlb");
    Set(kClasses + std::string("TypeLib\\{6}\\1.0\\FLAGS"), "", "0");
    Set(kClasses + std::string("TypeLib\\{7}\\1.0\\0\\win64"), "", files.Path() + "\\gone\\x.tlb");
    Set(kClasses + std::string("TypeLib\\{7}\\2.0\\0\\win64"), "", files.WriteFile("x.tlb"));

    const std::string c = kClasses;
    std::vector<std::string> expected = {
                             c + ".gone|N/A",
                             c + ".gonetoo|N/A",
                             c + ".goneown|",
                             c + "Applications\\gone.exe|N/A",
                             c + "CLSID\\{4}|N/A",
                             c + "CLSID\\{5}\\InprocServer32|",
                             c + "Classy.Doc|N/A",
                             c + "Delegating.Doc|N/A",
                             c + "Directory\\Background\\shell\\GoneTerm|N/A",
                             c + "SystemFileAssociations\\.gone\\shell\\edit|N/A",
                             c + "Served.Doc\\shell\\open\\command|",
                             c + "WithClass.Doc\\shell|N/A", // its only verb gone, the shell key goes
                             c + "Gone.Doc|N/A",
                             c + "Half.Doc\\DefaultIcon|N/A",
                             c + "Half.Doc\\shell\\edit|N/A",
                             c + "TypeLib\\{6}|N/A",
                             c + "TypeLib\\{7}\\1.0|N/A",
                             std::string(kAppPaths) + "gone.exe|N/A",
                             std::string(kUninstall) + "Gone|N/A",
                             std::string(kUninstall) + "Icon There|UninstallString",
                             std::string(kUninstall) + "{MSI}|UninstallString",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Scanned(), expected);

    // Removed, each key with all below it; what still works stays.
    ClickCommand(4);
    ClickCommand(5);
    for (const char* gone : {".gone", ".gonetoo", "Gone.Doc", "Applications\\gone.exe", "CLSID\\{4}", "TypeLib\\{6}",
                             "Half.Doc\\DefaultIcon", "Half.Doc\\shell\\edit", "TypeLib\\{7}\\1.0",
                             "Classy.Doc", "Delegating.Doc", "WithClass.Doc\\shell",
                             "Directory\\Background\\shell\\GoneTerm", "SystemFileAssociations\\.gone\\shell\\edit"})
        EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, c + gone)) << gone;
    for (const char* kept : {".goneown", "Half.Doc\\shell\\open", "CLSID\\{5}\\LocalServer32", "TypeLib\\{7}\\2.0",
                             "WithClass.Doc\\CLSID", "Served.Doc\\shell\\open\\command", "CLSID\\{8}",
                             "Directory\\Background\\shell", "SystemFileAssociations\\.gone\\shell"})
        EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, c + kept)) << kept;
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, c + ".goneown", ""));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, c + ".goneown", "Setting"));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, kUninstall + std::string("Gone")));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, kUninstall + std::string("{MSI}")));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, kAppPaths + std::string("gone.exe")));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, kAppPaths + std::string("there.exe")));
}

TEST_F(LeftoversTest, AKeyThatChangedSinceTheScanStaysAndTheUserIsTold)
{
    Set(kUninstall + std::string("Gone"), "UninstallString", "\"" + missing + "\"");
    Set(kAppPaths + std::string("gone.exe"), "", missing);
    EXPECT_EQ(Scanned(), (std::vector<std::string>{std::string(kAppPaths) + "gone.exe|N/A",
                                                   std::string(kUninstall) + "Gone|N/A"}));
    // A value added since, and the program back again.
    Set(kUninstall + std::string("Gone"), "Comments", "added");
    files.WriteFile("gone\\app.exe");
    messages.clear();
    ClickCommand(4);
    ClickCommand(5);
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kUninstall + std::string("Gone"), "Comments"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, kAppPaths + std::string("gone.exe")));
    ASSERT_EQ(messages.size(), 2u); // the question, then what happened
    EXPECT_NE(messages[1].find("changed since the scan"), std::string::npos) << messages[1];
    EXPECT_EQ(window.Results().Count(), 2u);
}

TEST_F(LeftoversTest, ALeftoverSaysWhatMadeItOneAndSlashScanListsItAsAKey)
{
    Set(kClasses + std::string("Gone.Doc\\shell\\open\\command"), "", "\"" + missing + "\" \"%1\"");
    Set(kClasses + std::string(".gone"), "", "Gone.Doc");
    ClickCommand(0);
    ASSERT_EQ(window.Results().Count(), 2u);
    const HWND status = window.Control(ControlId::kStatusBar);
    ListView_SetItemState(window.Control(ControlId::kCList), 0, LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(WindowText(status), "File type of gone: " + missing + " does not exist");
    ListView_SetItemState(window.Control(ControlId::kCList), 1, LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(WindowText(status), "File type of gone: names the file type Gone.Doc, which goes with it");

    std::vector<std::string> lines;
    RunCommandLine(
        CommandLineAction::Scan, files.Path(), [&](const std::string& line) { lines.push_back(line); },
        [](const std::string&) {});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "HKEY_LOCAL_MACHINE\tSoftware\\Classes\\Gone.Doc\tN/A\tN/A\tFile type\tgone",
                         "HKEY_LOCAL_MACHINE\tSoftware\\Classes\\.gone\tN/A\tN/A\tFile type\tgone",
                     }));
}

// Each reference COM and the shell follow, as a pair of look-alike trees: the same
// tree with the class or ProgID it names working, and gone or going.
TEST_F(LeftoversTest, ReferencesKeepWhatWorksThroughThemAndNothingElse)
{
    const std::string quoted = "\"" + missing + "\" \"%1\"";
    const std::string c = kClasses;
    const std::string handler = files.WriteFile("handler.dll");
    // A verb on every file run by the program's own command handler class, which goes
    // (its library is gone); and one run by a class that works.
    Set(c + "CLSID\\{A0}\\InprocServer32", "", files.Path() + "\\gone\\shellext.dll");
    Set(c + "*\\shell\\GoneTool", "ExplorerCommandHandler", "{A0}");
    Set(c + "*\\shell\\GoneTool", "MUIVerb", "Gone tool");
    Set(c + "CLSID\\{A1}\\InprocServer32", "", handler);
    Set(c + "*\\shell\\LiveTool", "ExplorerCommandHandler", "{A1}");
    // A versioned ProgID whose verb is broken: kept while a version-independent ProgID
    // that works leads to it; gone whole without one.
    Set(c + "Kept.Doc\\shell\\open\\command", "", "\"" + present + "\" \"%1\"");
    Set(c + "Kept.Doc\\CurVer", "", "Kept.Doc.2");
    Set(c + "Kept.Doc.2\\shell\\open\\command", "", quoted);
    Set(c + "Orphan.Doc.2\\shell\\open\\command", "", quoted);
    // A class without its server, emulated by one that works; and by one not registered.
    Set(c + "CLSID\\{B0}\\InprocServer32", "", files.Path() + "\\gone\\old.dll");
    Set(c + "CLSID\\{B0}\\TreatAs", "", "{A1}");
    Set(c + "CLSID\\{B1}\\InprocServer32", "", files.Path() + "\\gone\\old.dll");
    Set(c + "CLSID\\{B1}\\TreatAs", "", "{B9}");

    const std::vector<std::string> rows = Scanned();
    const auto listed = [&](const std::string& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); };
    EXPECT_TRUE(listed(c + "CLSID\\{A0}|N/A"));
    EXPECT_TRUE(listed(c + "*\\shell\\GoneTool|N/A")) << "the verb of a handler that goes";
    EXPECT_FALSE(listed(c + "*\\shell\\LiveTool|N/A"));
    EXPECT_TRUE(listed(c + "Kept.Doc.2\\shell|N/A")) << "its broken verb goes alone";
    EXPECT_FALSE(listed(c + "Kept.Doc.2|N/A")) << "a working ProgID's current version";
    EXPECT_TRUE(listed(c + "Orphan.Doc.2|N/A"));
    EXPECT_TRUE(listed(c + "CLSID\\{B0}\\InprocServer32|")) << "only the broken value of an emulated class";
    EXPECT_FALSE(listed(c + "CLSID\\{B0}|N/A"));
    EXPECT_TRUE(listed(c + "CLSID\\{B1}|N/A"));

    // The verb's row says which class it named.
    for (size_t i = 0; i < window.Results().Count(); ++i)
        if (window.Results().Row(i).KeyPath == c + "*\\shell\\GoneTool") {
            const HWND list = window.Control(ControlId::kCList);
            ListView_SetItemState(list, static_cast<int>(i), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            EXPECT_EQ(WindowText(window.Control(ControlId::kStatusBar)),
                      "File type of gone: names the class {A0}, which is gone or goes with it");
        }

    ClickCommand(4);
    ClickCommand(5);
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, c + "*\\shell\\GoneTool"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, c + "*\\shell\\LiveTool"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, c + "Kept.Doc.2"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, c + "Kept.Doc\\CurVer"));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, c + "Orphan.Doc.2"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, c + "CLSID\\{B0}\\TreatAs"));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, c + "CLSID\\{B1}"));
}

// A folder is judged only when the scan knows a program lived there and is gone.
TEST_F(LeftoversTest, ValuesNamingAGoneProgramsFolderGoWithIt)
{
    const std::string app = files.Path() + "\\gone\\App";
    const std::string run = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    Set(run, "App", "\"" + app + "\\app.exe\" /tray"); // the evidence: its program is gone
    Set("Software\\Vendor\\App", "", app);
    Set("Software\\Vendor\\App", "InstallLocation", app + "\\");
    Set("Software\\Vendor\\Mixed", "Path", app);
    Set("Software\\Vendor\\Mixed", "Version", "1.0");
    Set("Software\\Vendor\\Other", "", files.Path() + "\\gone\\Other"); // no evidence it held a program
    Set("Software\\Vendor\\There", "", files.MakeFolder("There"));
    // The same folder in other spellings: forward slashes, and a short name.
    std::string slashed = app + "/";
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    Set("Software\\Vendor\\Slashed", "Path", slashed);
    const std::string longFolder = files.MakeFolder("Vendor Program Files");
    Set(run, "Second", "\"" + longFolder + "\\Second App\\second.exe\"");
    char shortFolder[MAX_PATH] = "";
    ASSERT_GT(::GetShortPathNameA(longFolder.c_str(), shortFolder, MAX_PATH), 0u);
    ASSERT_NE(std::string(shortFolder).find('~'), std::string::npos) << shortFolder;
    Set("Software\\Vendor\\Short", "Path", std::string(shortFolder) + "\\Second App");
    // And in another account's key.
    const std::string account = "S-1-5-21-1004336348-1177238915-682003330-1001";
    RegistrySandbox::SetString(HKEY_USERS, account + "\\Software\\Vendor\\App", "Path", app + "\\");

    const std::vector<std::string> rows = Scanned();
    bool otherAccount = false;
    for (size_t i = 0; i < window.Results().Count(); ++i) {
        const ResultRow& row = window.Results().Row(i);
        otherAccount = otherAccount || (row.RootName == "HKEY_USERS" && row.Kind == RowKind::Key &&
                                        row.KeyPath == account + "\\Software\\Vendor");
    }
    EXPECT_TRUE(otherAccount) << "another account's settings key naming the folder goes whole, and its vendor's left empty";
    const auto listed = [&](const std::string& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); };
    EXPECT_TRUE(listed(run + "|App"));
    EXPECT_TRUE(listed("Software\\Vendor\\App|N/A")) << "a key that holds nothing but the folder goes whole";
    EXPECT_TRUE(listed("Software\\Vendor\\Mixed|Path"));
    EXPECT_FALSE(listed("Software\\Vendor\\Mixed|N/A"));
    EXPECT_FALSE(listed("Software\\Vendor\\Other|"));
    EXPECT_FALSE(listed("Software\\Vendor\\There|"));
    EXPECT_TRUE(listed("Software\\Vendor\\Slashed|N/A"));
    EXPECT_TRUE(listed("Software\\Vendor\\Short|N/A"));

    ClickCommand(4);
    ClickCommand(5);
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\Vendor\\App"));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, "Software\\Vendor\\Mixed", "Path"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, "Software\\Vendor\\Mixed", "Version"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\Vendor\\Other"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\Vendor\\There"));
}

// A default-programs registration goes with the file types and protocols it names,
// and so does its name in RegisteredApplications; a URL protocol goes like a file type.
TEST_F(LeftoversTest, RegistrationsThatOnlyNameWhatWentGoWithIt)
{
    const std::string quoted = "\"" + missing + "\" \"%1\"";
    const std::string working = "\"" + present + "\" \"%1\"";
    const std::string c = kClasses;
    const std::string registered = "Software\\RegisteredApplications";
    Set(c + "GoneApp.File\\shell\\open\\command", "", quoted);
    Set(c + "goneapp", "", "URL:Gone App");
    Set(c + "goneapp", "URL Protocol", "");
    Set(c + "goneapp\\shell\\open\\command", "", quoted);
    Set("Software\\GoneApp\\Capabilities", "ApplicationName", "Gone App");
    Set("Software\\GoneApp\\Capabilities\\FileAssociations", ".goneapp", "GoneApp.File");
    Set("Software\\GoneApp\\Capabilities\\URLAssociations", "goneapp", "goneapp");
    Set(registered, "Gone App", "Software\\GoneApp\\Capabilities");
    // The same for a program that is there.
    Set(c + "LiveApp.File\\shell\\open\\command", "", working);
    Set("Software\\LiveApp\\Capabilities", "ApplicationName", "Live App");
    Set("Software\\LiveApp\\Capabilities\\FileAssociations", ".liveapp", "LiveApp.File");
    Set(registered, "Live App", "Software\\LiveApp\\Capabilities");

    const std::vector<std::string> rows = Scanned();
    const auto listed = [&](const std::string& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); };
    EXPECT_TRUE(listed(c + "GoneApp.File|N/A"));
    EXPECT_TRUE(listed(c + "goneapp|N/A")) << "a URL protocol whose program is gone";
    EXPECT_TRUE(listed("Software\\GoneApp\\Capabilities|N/A"));
    EXPECT_TRUE(listed(registered + "|Gone App"));
    EXPECT_FALSE(listed("Software\\LiveApp\\Capabilities|N/A"));
    EXPECT_FALSE(listed(registered + "|Live App"));

    ClickCommand(4);
    ClickCommand(5);
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\GoneApp\\Capabilities"));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, registered, "Gone App"));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, c + "goneapp"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, registered, "Live App"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\LiveApp\\Capabilities"));
}

// A program's own settings key, once its paths go, leaves no husk: it goes whole with
// its installer's empty markers, in either view, and its vendor's key too when nothing
// else is left there; a key that holds a setting of the user's keeps it.
TEST_F(LeftoversTest, AProgramsOwnKeyLeavesNoHusk)
{
    const std::string app = files.Path() + "\\gone\\Fenwick Studio";
    std::string slashed = app + "/";
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    Set(kAppPaths + std::string("fenwick.exe"), "", app + "\\fenwick.exe"); // the evidence: its program is gone
    // The machine's 64-bit view: the vendor's key holds only this program's.
    Set("Software\\Fenwick\\Studio", "InstallDir", app + "\\");
    Set("Software\\Fenwick\\Studio", "Exe", app + "\\fenwick.exe");
    Set("Software\\Fenwick\\Studio\\Components\\Main", "", "");
    RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, "Software\\Fenwick\\Studio\\Components\\Help", "", REG_SZ, {});
    // The 32-bit view: the vendor's key holds another program too, which stays.
    Set("Software\\Wow6432Node\\Fenwick\\Studio", "Path", slashed);
    Set("Software\\Wow6432Node\\Fenwick\\Studio\\Markers", "", "");
    Set("Software\\Wow6432Node\\Fenwick\\Other", "Path", files.MakeFolder("Other"));
    // The user's key holds a setting of their own beside the folder.
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Fenwick\\Studio", "LastFolder", app);
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Fenwick\\Studio", "Theme", "dark");
    // Windows' own keys never go whole, whatever is left in them.
    Set("Software\\Microsoft\\Fenwick", "InstallDir", app);

    EXPECT_EQ(Scanned(), (std::vector<std::string>{"Software\\Fenwick|N/A", "Software\\Microsoft\\Fenwick|N/A",
                                                   std::string(kAppPaths) + "fenwick.exe|N/A",
                                                   "Software\\Wow6432Node\\Fenwick\\Studio|N/A"}));
    std::vector<std::string> user;
    for (size_t i = 0; i < window.Results().Count(); ++i)
        if (const ResultRow& row = window.Results().Row(i); row.RootName == "HKEY_CURRENT_USER")
            user.push_back(row.KeyPath + "|" + row.Column(2));
    EXPECT_EQ(user, std::vector<std::string>{"Software\\Fenwick\\Studio|LastFolder"});

    ClickCommand(4);
    ClickCommand(5);
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\Fenwick"));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\Wow6432Node\\Fenwick\\Studio"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\Wow6432Node\\Fenwick\\Other"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, "Software\\Fenwick\\Studio", "Theme"));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, "Software\\Fenwick\\Studio", "LastFolder"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\Microsoft"));
}

// What names only what goes, goes too, to the chain's end: a class's ProgIDs after it,
// and the extension after its ProgID; a ProgID that still does something stays.
TEST_F(LeftoversTest, AChainOfReferencesIsFollowedToItsEnd)
{
    const std::string c = kClasses;
    const std::string library = files.Path() + "\\gone\\fenwick.dll";
    Set(c + "CLSID\\{C1}\\InprocServer32", "", library);
    Set(c + "CLSID\\{C1}\\ProgID", "", "Fenwick.Doc.1");
    Set(c + "CLSID\\{C1}\\VersionIndependentProgID", "", "Fenwick.Doc");
    Set(c + "Fenwick.Doc.1", "", "Fenwick document");
    Set(c + "Fenwick.Doc.1\\CLSID", "", "{C1}");
    Set(c + "Fenwick.Doc", "", "Fenwick document");
    Set(c + "Fenwick.Doc\\CLSID", "", "{C1}");
    Set(c + "Fenwick.Doc\\CurVer", "", "Fenwick.Doc.1");
    Set(c + ".fenwick", "", "Fenwick.Doc");
    Set(c + ".fenwick", "Content Type", "application/x-fenwick");
    // A class whose ProgID has a verb that works.
    Set(c + "CLSID\\{C2}\\InprocServer32", "", library);
    Set(c + "CLSID\\{C2}\\ProgID", "", "Fenwick.Live");
    Set(c + "Fenwick.Live\\CLSID", "", "{C2}");
    Set(c + "Fenwick.Live\\shell\\open\\command", "", "\"" + present + "\" \"%1\"");

    EXPECT_EQ(Scanned(), (std::vector<std::string>{c + ".fenwick|N/A", c + "CLSID\\{C1}|N/A", c + "CLSID\\{C2}|N/A",
                                                   c + "Fenwick.Doc.1|N/A", c + "Fenwick.Doc|N/A"}));
    ClickCommand(4);
    ClickCommand(5);
    for (const char* gone : {".fenwick", "CLSID\\{C1}", "Fenwick.Doc", "Fenwick.Doc.1", "CLSID\\{C2}"})
        EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, c + gone)) << gone;
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, c + "Fenwick.Live\\shell\\open\\command"));
    EXPECT_EQ(window.Results().Count(), 0u);
}

// Each row with the program that left it: two programs deleted by hand, one with an
// uninstall entry (named as Apps & features names it), one without (named by its folder);
// a stray broken value and an empty extension key have none.
TEST_F(LeftoversTest, EveryRowNamesTheProgramThatLeftIt)
{
    const std::string c = kClasses;
    const std::string fenwick = files.Path() + "\\gone\\Fenwick";
    const std::string orrin = files.Path() + "\\Orrin Notes";
    Set(kUninstall + std::string("Fenwick"), "DisplayName", "Fenwick Studio 7");
    Set(kUninstall + std::string("Fenwick"), "UninstallString", "\"" + fenwick + "\\uninstall.exe\"");
    Set(kUninstall + std::string("Fenwick"), "InstallLocation", fenwick);
    Set("Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Fenwick", "\"" + fenwick + "\\fenwick.exe\" /tray");
    RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run",
                              "Fenwick", REG_BINARY, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Set(c + "CLSID\\{F0F1F2F3-0000-4000-8000-00000000F1F1}\\InprocServer32", "", fenwick + "\\ext.dll");
    Set(c + "*\\shellex\\ContextMenuHandlers\\Fenwick", "", "{F0F1F2F3-0000-4000-8000-00000000F1F1}");
    Set(c + "Fenwick.Doc\\shell\\open\\command", "", "\"" + fenwick + "\\fenwick.exe\" \"%1\"");
    Set(c + ".fenwick", "", "Fenwick.Doc");
    Set(kAppPaths + std::string("orrin.exe"), "", orrin + "\\orrin.exe");
    Set("Software\\Orrin\\Notes", "Path", orrin + "\\");
    Set("Software\\Stray", "Tool", files.Path() + "\\stray.exe");
    Set("Software\\Stray", "Theme", "dark");
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".zxempty");

    std::map<std::string, std::string> programOf; // "key|value name" -> program
    RunCommandLine(
        CommandLineAction::Scan, files.Path(),
        [&](const std::string& line) {
            std::vector<std::string> fields;
            size_t start = 0;
            for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
                fields.push_back(line.substr(start, tab - start));
            fields.push_back(line.substr(start));
            ASSERT_EQ(fields.size(), 6u) << line;
            programOf[fields[1] + "|" + fields[2]] = fields[5];
        },
        [](const std::string&) {});
    const std::map<std::string, std::string> expected = {
        {std::string(kUninstall) + "Fenwick|N/A", "Fenwick Studio 7"},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Run|Fenwick", "Fenwick Studio 7"},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run|Fenwick", "Fenwick Studio 7"},
        {c + "CLSID\\{F0F1F2F3-0000-4000-8000-00000000F1F1}|N/A", "Fenwick Studio 7"},
        {c + "*\\shellex\\ContextMenuHandlers\\Fenwick|N/A", "Fenwick Studio 7"},
        {c + "Fenwick.Doc|N/A", "Fenwick Studio 7"},
        {c + ".fenwick|N/A", "Fenwick Studio 7"},
        {std::string(kAppPaths) + "orrin.exe|N/A", "Orrin Notes"},
        {"Software\\Orrin|N/A", "Orrin Notes"},
        {"Software\\Stray|Tool", ""},
        {".zxempty|N/A", ""},
    };
    EXPECT_EQ(programOf, expected);

    // The window asks in programs.
    ClickCommand(0);
    ClickCommand(4);
    messages.clear();
    answer = [](const std::string&, UINT) { return IDNO; };
    ClickCommand(5);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "Remove 7 entries of Fenwick Studio 7, 2 entries of Orrin Notes and 2 other entries? An "
                           "undo file is saved first, and the Backup panel can restore it.");
}

} // namespace
} // namespace zarnex
