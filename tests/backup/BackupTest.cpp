// Backups through Wine's real registry editor, from the Backup panel of a window
// whose program folder (and temporary folder) have spaces in their names.

#include "backup/RegFile.h"
#include "backup/RegistryBackup.h"
#include "support/MainWindowFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zarnex {
namespace {

using test::RegistrySandbox;

TEST(BackupFileNameTest, NamesTheFileByMonthDateAndTime)
{
    struct Case {
        SYSTEMTIME time;
        const char* month;
        const char* name;
    };
    const Case cases[] = {
        {{2003, 4, 6, 12, 9, 5, 7, 0}, "April", "April(04-12-2003)'9-5-7.reg"},
        {{2026, 12, 2, 1, 23, 59, 0, 0}, "December", "December(12-01-2026)'23-59-0.reg"},
        {{2026, 1, 4, 15, 0, 0, 10, 0}, "\xD0\xAF\xD0\xBD\xD0\xB2\xD0\xB0\xD1\x80\xD1\x8C",
         "\xD0\xAF\xD0\xBD\xD0\xB2\xD0\xB0\xD1\x80\xD1\x8C(01-15-2026)'0-0-10.reg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BackupFileName(c.time, c.month), c.name);
    }
    const SYSTEMTIME april{2003, 4, 6, 12, 9, 5, 7, 0};
    EXPECT_EQ(MonthName(april), "April"); // the test prefix runs under English regional settings
}

TEST(BackupFileNameTest, ASecondBackupInTheSameSecondGetsAFreeName)
{
    test::TempFolder temp("zarnex temp");
    test::TempFolder backups("zarnex backups");
    const std::string name = "April(04-12-2003)'9-5-7.reg";
    EXPECT_EQ(FreeFileName(name, {temp.Path() + "\\", backups.Path() + "\\"}), name);
    backups.WriteFile(name);
    temp.WriteFile("April(04-12-2003)'9-5-7 (2).reg");
    EXPECT_EQ(FreeFileName(name, {temp.Path() + "\\", backups.Path() + "\\"}), "April(04-12-2003)'9-5-7 (3).reg");
}

TEST(WholeExportTest, AWholeExportEndsWithTheLastKeyTheEditorWritesAndACutOneDoesNot)
{
    // The real registry of the test prefix, as the editor sees it.
    const test::TempFolder temp;
    const std::string whole = temp.Path() + "\\whole.reg";
    ASSERT_TRUE(RunRegistryEditor("/e " + Quoted(whole), nullptr).has_value());
    ASSERT_TRUE(IsWholeRegFile(whole));
    EXPECT_TRUE(EndsWithTheLastKey(whole, HKEY_USERS, "HKEY_USERS"));

    // Cut between two keys, before the last: it parses whole, but is not.
    std::ifstream in(std::filesystem::path(whole), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string header("\r\0\n\0\r\0\n\0[\0", 10);
    const size_t last = bytes.rfind(header);
    ASSERT_NE(last, std::string::npos);
    const std::string cut = temp.Path() + "\\cut.reg";
    std::ofstream(std::filesystem::path(cut), std::ios::binary) << bytes.substr(0, last + 8);
    EXPECT_TRUE(IsWholeRegFile(cut));
    EXPECT_FALSE(EndsWithTheLastKey(cut, HKEY_USERS, "HKEY_USERS"));
}

class BackupTest : public test::MainWindowFixture {
protected:
    BackupTest() : MainWindowFixture(true) {}

    test::TempFolder temp{"zarnex temp"};

    std::string BackupsFolder() const { return program->Path() + "\\Backups"; }

    std::vector<std::string> BackupFiles() const
    {
        std::vector<std::string> names;
        std::error_code ignored;
        const std::string folder = BackupsFolder();
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(std::u8string(folder.begin(), folder.end())), ignored))
            names.push_back(reinterpret_cast<const char*>(entry.path().filename().u8string().c_str()));
        return names;
    }

    void SetUp() override
    {
        // A temporary folder with a space, as under C:\Users\Ann Lee\AppData\Local\Temp.
        ::SetEnvironmentVariableA("TMP", (temp.Path() + "\\").c_str());
        MainWindowFixture::SetUp();
    }
};

TEST_F(BackupTest, OpeningThePanelShowsTheFolderAndAnEmptyList)
{
    ClickCommand(1);
    EXPECT_EQ(Text(ControlId::kTxtDir), program->Path() + "\\Backups");
    EXPECT_TRUE(Entries(ControlId::kBackUpList).empty());
    EXPECT_EQ(Chosen(ControlId::kBackUpList), "");
    EXPECT_TRUE(::GetWindowLongA(window.Control(ControlId::kXpf + 1), GWL_STYLE) & WS_VISIBLE);
    // The keyboard starts on Create, not in the read-only folder field.
    EXPECT_EQ(::GetFocus(), window.Button(ControlId::kCmdBackup + 1)->Handle());

    // The folder beside the path opens it.
    std::vector<std::string> opened;
    window.SetLinkOpener([&](const std::string& address, const std::string&) {
        opened.push_back(address);
        return true;
    });
    Click(ControlId::kImage1 + 6);
    EXPECT_EQ(opened, std::vector<std::string>{BackupsFolder()});
}

TEST_F(BackupTest, CreateRestoreAndDeleteARealBackup)
{
    ASSERT_NE(temp.Path().find(' '), std::string::npos);
    ASSERT_FALSE(std::filesystem::exists(BackupsFolder()));
    // The planted key lives in the real registry (the editor sees no sandbox).
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Planted", "v", "before");

    ClickCommand(1);
    Click(ControlId::kCmdBackup + 1); // Create, with no Backups folder yet
    const auto created = BackupFiles();
    ASSERT_EQ(created.size(), 1u);
    // The message names the file made.
    ASSERT_EQ(messages, (std::vector<std::string>{"The registry backup has been created.\n" + created[0]}));
    EXPECT_TRUE(IsRegistryExport(BackupsFolder() + "\\" + created[0]));
    // The project's own parser reads a whole registry export, every value of it.
    EXPECT_TRUE(IsWholeRegFile(BackupsFolder() + "\\" + created[0]));
    EXPECT_EQ(Entries(ControlId::kBackUpList), created);
    EXPECT_EQ(Chosen(ControlId::kBackUpList), created[0]);
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path())) << "the export was moved, not copied";

    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Planted", "v", "after");
    messages.clear();
    Click(ControlId::kCmdBackup + 0); // Restore
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find(created[0]), std::string::npos); // the question names the backup
    EXPECT_EQ(messages[1], "The backup has been restored.");
    const auto restored = RegistrySandbox::ReadRaw(HKEY_LOCAL_MACHINE, "Software\\Planted", "v");
    EXPECT_EQ(std::string(restored.data.begin(), restored.data.end()), std::string("before", 7));

    Click(ControlId::kCmdBackup + 2); // Delete
    EXPECT_TRUE(BackupFiles().empty());
    EXPECT_TRUE(Entries(ControlId::kBackUpList).empty());
    EXPECT_EQ(Chosen(ControlId::kBackUpList), "");
}

// A small file in the registry editor's format, as a backup or an undo file holds it.
std::wstring TwoValues()
{
    return L"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\ZarnexRestoreTest]\r\n"
           L"\"a\"=\"1\"\r\n\"b\"=\"2\"\r\n\r\n";
}

TEST_F(BackupTest, RestoreChecksTheFileAndAsksFirst)
{
    std::filesystem::create_directories(BackupsFolder());
    ASSERT_EQ(WriteRegFile(BackupsFolder() + "\\December(12-01-2026)'1-2-3.reg", TwoValues()), "");
    ClickCommand(1);
    ASSERT_EQ(Chosen(ControlId::kBackUpList), "December(12-01-2026)'1-2-3.reg");

    // Declined: the question, and nothing imported.
    answer = [](const std::string&, UINT) { return IDNO; };
    Click(ControlId::kCmdBackup + 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Restore this backup?"), std::string::npos) << messages[0];
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\ZarnexRestoreTest"));

    // An undo file says how many entries it brings back, as its removal counted them:
    // a value, and a key that went whole with its sub key.
    const std::wstring undo = L"Windows Registry Editor Version 5.00\r\n\r\n"
                              L"[HKEY_LOCAL_MACHINE\\Software\\ZarnexRestoreValue]\r\n\"a\"=\"1\"\r\n\r\n"
                              L"[HKEY_LOCAL_MACHINE\\Software\\ZarnexRestoreTest\\Gone]\r\n\"b\"=\"2\"\r\n\"c\"=\"3\"\r\n\r\n"
                              L"[HKEY_LOCAL_MACHINE\\Software\\ZarnexRestoreTest\\Gone\\Sub]\r\n\"d\"=\"4\"\r\n\r\n";
    ASSERT_EQ(WriteRegFile(BackupsFolder() + "\\Removed(12-01-2026)'1-2-4.reg", undo), "");
    ClickCommand(1);
    ASSERT_EQ(Chosen(ControlId::kBackUpList), "Removed(12-01-2026)'1-2-4.reg"); // the newest first
    messages.clear();
    Click(ControlId::kCmdBackup + 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "This undo file brings back 2 removed entries. Bring them back now?");

    // A file that is no export is refused before anything is asked or imported.
    std::filesystem::copy_file(std::filesystem::path(BackupsFolder()).parent_path() / "Language" / "English.lng",
                               BackupsFolder() + "\\notanexport.reg");
    ClickCommand(1);
    Choose(ControlId::kBackUpList, "notanexport.reg");
    answer = [](const std::string&, UINT type) { return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; };
    messages.clear();
    Click(ControlId::kCmdBackup + 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("The backup file could not be read:", 0), 0u);
}

TEST_F(BackupTest, RestoreOfAnUndoFileAsksBeforeOverwritingWhatIsThereAgain)
{
    const std::string key = "Software\\ZarnexTests\\" + std::to_string(::GetCurrentProcessId()) + "\\Restored";
    RegistrySandbox::SetString(HKEY_CURRENT_USER, key, "b", "changed");
    const std::wstring header = L"[HKEY_CURRENT_USER\\" + Widen(key) + L"]\r\n";
    std::filesystem::create_directories(BackupsFolder());
    ASSERT_EQ(WriteRegFile(BackupsFolder() + "\\Removed(12-01-2026)'1-2-4.reg",
                           L"Windows Registry Editor Version 5.00\r\n\r\n" + header + L"\"a\"=\"1\"\r\n\r\n" + header +
                               L"\"b\"=\"2\"\r\n\r\n"),
              "");
    // Yes to bringing them back; No to overwriting "b", written since.
    answer = [](const std::string& text, UINT type) {
        if (text.find("there again") != std::string::npos)
            return IDNO;
        return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    };
    ClickCommand(1);
    Click(ControlId::kCmdBackup + 0);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "This undo file brings back 2 removed entries. Bring them back now?");
    EXPECT_NE(messages[1].find("HKEY_CURRENT_USER\\" + key + " \"b\""), std::string::npos) << messages[1];
    EXPECT_EQ(messages[2].rfind("Entries restored: 1.", 0), 0u) << messages[2];
    EXPECT_EQ(RegistrySandbox::ReadRaw(HKEY_CURRENT_USER, key, "a").data, (std::vector<unsigned char>{'1', 0}));
    EXPECT_EQ(RegistrySandbox::ReadRaw(HKEY_CURRENT_USER, key, "b").data.size(), std::string("changed").size() + 1);
}

TEST_F(BackupTest, ACutBackupIsRefusedBeforeAnythingIsImported)
{
    std::filesystem::create_directories(BackupsFolder());
    // A valid start, cut in the middle of its second value.
    std::wstring cut = TwoValues();
    cut.resize(cut.find(L"\"b\"") + 5);
    ASSERT_EQ(WriteRegFile(BackupsFolder() + "\\December(12-01-2026)'1-2-3.reg", cut), "");
    ClickCommand(1);
    Click(ControlId::kCmdBackup + 0);
    ASSERT_EQ(messages.size(), 1u); // no question: refused at once
    EXPECT_NE(messages[0].find("cut short or damaged, so nothing was imported"), std::string::npos) << messages[0];
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\ZarnexRestoreTest"));
}

TEST_F(BackupTest, DeleteAsksFirstNamingTheFileAndChoosesTheNextOne)
{
    std::filesystem::create_directories(BackupsFolder());
    ASSERT_EQ(WriteRegFile(BackupsFolder() + "\\December(12-01-2026)'1-2-3.reg", TwoValues()), "");
    ::Sleep(20);
    ASSERT_EQ(WriteRegFile(BackupsFolder() + "\\Removed(12-01-2026)'1-2-4.reg", TwoValues()), "");
    ClickCommand(1);
    EXPECT_EQ(Entries(ControlId::kBackUpList),
              (std::vector<std::string>{"Removed(12-01-2026)'1-2-4.reg", "December(12-01-2026)'1-2-3.reg"}));

    answer = [](const std::string&, UINT) { return IDNO; };
    Click(ControlId::kCmdBackup + 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Delete Removed(12-01-2026)'1-2-4.reg? It cannot be brought back.");
    EXPECT_EQ(BackupFiles().size(), 2u);

    answer = [](const std::string&, UINT) { return IDYES; };
    Click(ControlId::kCmdBackup + 2);
    EXPECT_EQ(BackupFiles().size(), 1u);
    EXPECT_EQ(Chosen(ControlId::kBackUpList), "December(12-01-2026)'1-2-3.reg");
    Click(ControlId::kCmdBackup + 2);
    EXPECT_TRUE(BackupFiles().empty());
    EXPECT_EQ(Chosen(ControlId::kBackUpList), "");
    for (const int command : {ControlId::kCmdBackup + 0, ControlId::kCmdBackup + 2})
        EXPECT_FALSE(::IsWindowEnabled(window.Control(command)));
}

TEST_F(BackupTest, RestoreAndDeleteWithNothingChosenDoNothing)
{
    std::filesystem::create_directories(BackupsFolder() + "\\Keep");
    ClickCommand(1);
    Click(ControlId::kCmdBackup + 0);
    Click(ControlId::kCmdBackup + 2);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(std::filesystem::exists(BackupsFolder() + "\\Keep"));
}

TEST_F(BackupTest, AnUndoFilesEntriesAreShownAndTheTickedOnesComeBack)
{
    const std::string key = "Software\\Zarnex Backup Entries";
    for (const char* name : {"one", "two", "three"})
        RegistrySandbox::SetString(HKEY_CURRENT_USER, key, name, temp.Path() + "\\gone\\" + name + ".exe");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, key, "kept", "hello");
    ClickCommand(0);
    ClickCommand(4);
    ClickCommand(5);
    ASSERT_FALSE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, key, "one"));
    ClickCommand(1);

    // The file is told apart by its kind, date and entries; its entries are listed.
    ASSERT_EQ(Entries(ControlId::kBackUpList).size(), 1u);
    ResultsList& entries = window.UndoEntries();
    ASSERT_EQ(entries.Count(), 3u);
    EXPECT_EQ(window.BackupText(0).rfind(L"Undo file of a removal, ", 0), 0u) << Narrow(window.BackupText(0));
    EXPECT_NE(window.BackupText(0).find(L", 3 entries"), std::wstring::npos) << Narrow(window.BackupText(0));
    // Each with the program that left it, as the file notes it (a comment the editor passes over).
    for (size_t i = 0; i < entries.Count(); ++i)
        EXPECT_EQ(entries.Row(i).Program, "gone") << entries.Row(i).ValueName;
    const std::optional<std::wstring> undoText =
        ReadRegFile(BackupsFolder() + "\\" + Entries(ControlId::kBackUpList).front());
    ASSERT_TRUE(undoText);
    EXPECT_NE(undoText->find(L"\r\n; Program: gone\r\n[HKEY_CURRENT_USER\\"), std::wstring::npos);

    // Nothing ticked: it says so, and asks nothing.
    messages.clear();
    Click(ControlId::kCmdBackup + 3);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Text(ControlId::kStatusBar), "No entry is ticked: tick the entries to bring back first.");

    // One ticked: asked as Restore asks, it alone comes back.
    for (size_t i = 0; i < entries.Count(); ++i)
        entries.SetTicked(i, entries.Row(i).ValueName == "two");
    messages.clear();
    Click(ControlId::kCmdBackup + 3);
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, key, "two"));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, key, "one"));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, key, "three"));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Bring back the ticked entry now?");
    EXPECT_EQ(messages[1].rfind("Entries restored: 1.", 0), 0u) << messages[1];

    // Brought back again as the file holds it: no question of overwriting it.
    for (size_t i = 0; i < entries.Count(); ++i)
        entries.SetTicked(i, entries.Row(i).ValueName == "two");
    messages.clear();
    Click(ControlId::kCmdBackup + 3);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].rfind("Entries restored: 1.", 0), 0u) << messages[1];

    // Written since: the question names it; No keeps it and brings back the others.
    RegistrySandbox::SetString(HKEY_CURRENT_USER, key, "two", "written since");
    entries.SetAllTicked(true);
    messages.clear();
    answer = [](const std::string& text, UINT) {
        return text.find("there again") != std::string::npos ? IDNO : text.find("now?") != std::string::npos ? IDYES : IDOK;
    };
    Click(ControlId::kCmdBackup + 3);
    ASSERT_EQ(messages.size(), 3u);
    messages.erase(messages.begin()); // the question
    EXPECT_NE(messages[0].find("HKEY_CURRENT_USER\\" + key + " \"two\""), std::string::npos) << messages[0];
    EXPECT_EQ(RegistrySandbox::ReadRaw(HKEY_CURRENT_USER, key, "two").data.size(), std::string("written since").size() + 1);
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, key, "one"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, key, "three"));

    // Yes overwrites it, saving it first: the restore's own undo file joins the list.
    entries.SetAllTicked(false);
    for (size_t i = 0; i < entries.Count(); ++i)
        entries.SetTicked(i, entries.Row(i).ValueName == "two");
    messages.clear();
    answer = [](const std::string& text, UINT) {
        return text.find("there again") != std::string::npos || text.find("now?") != std::string::npos ? IDYES : IDOK;
    };
    Click(ControlId::kCmdBackup + 3);
    EXPECT_EQ(RegistrySandbox::ReadRaw(HKEY_CURRENT_USER, key, "two").data.size(),
              temp.Path().size() + std::string("\\gone\\two.exe").size() + 1);
    const std::vector<std::string> listed = Entries(ControlId::kBackUpList);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [](const std::string& name) { return name.rfind("Replaced(", 0) == 0; }));
}

// A large restore runs a slice at a time: the window answers, the status bar shows how far
// it has come, and Stop ends it between two entries with what was written back told.
TEST_F(BackupTest, ARestoreShowsItsProgressAndStopEndsIt)
{
    const std::string key = "Software\\ZarnexTests\\" + std::to_string(::GetCurrentProcessId()) + "\\Large";
    std::wstring text = L"Windows Registry Editor Version 5.00\r\n\r\n";
    for (int i = 0; i < 2000; ++i)
        text += L"[HKEY_CURRENT_USER\\" + Widen(key) + L"\\App " + std::to_wstring(i) + L"]\r\n\"Path\"=\"C:\\\\Gone\\\\app" +
                std::to_wstring(i) + L".exe\"\r\n\r\n";
    std::filesystem::create_directories(BackupsFolder());
    ASSERT_EQ(WriteRegFile(BackupsFolder() + "\\Removed(12-01-2026)'1-2-5.reg", text), "");
    ClickCommand(1);
    // Stop, clicked as the restore begins: it ends before the first entry.
    answer = [this](const std::string& asked, UINT type) {
        if (asked.find("Bring them back now?") != std::string::npos)
            ClickLater(ControlId::kCmdClean + 0);
        return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    };
    Click(ControlId::kCmdBackup + 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].rfind("Restore stopped. Entries restored: 0;", 0), 0u) << messages[1];
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CURRENT_USER, key + "\\App 0"));
    EXPECT_EQ(Text(ControlId::kCmdClean + 0), "&Start Scan");

    // Run through: every entry back.
    answer = [](const std::string&, UINT type) { return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; };
    messages.clear();
    Click(ControlId::kCmdBackup + 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].rfind("Entries restored: 2000.", 0), 0u) << messages[1];
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CURRENT_USER, key + "\\App 1999"));
}

} // namespace
} // namespace zarnex
