// Removal with an undo file and a re-check of every entry just before it goes.

#include "backup/RegistryBackup.h"
#include "registry/cRegSearch.h"
#include "backup/RegFile.h"
#include "removal/EntryRemoval.h"
#include "removal/RemovalLock.h"
#include "support/MainWindowFixture.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace zarnex {
namespace {

using test::RegistrySandbox;
using test::Utf16Bytes;

// Every value row below lives in this key under HKEY_LOCAL_MACHINE.
constexpr char kKey[] = "Software\\Cases";

// A value row under kKey whose data text is what the removal later compares with the registry.
ResultRow ValueRow(const std::string& name, const std::string& data)
{
    return ResultRow{RowKind::Value, HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", kKey, name, data, true, {}};
}

// A key row under HKEY_CLASSES_ROOT; the key's path goes in the key field, and name and data stay
// empty.
ResultRow KeyRow(const std::string& name)
{
    return ResultRow{RowKind::Key, HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", name, {}, {}, true, {}};
}

// Wraps a path in double quotes, as a command line or the registry editor's /s argument needs when
// the path has spaces.
std::string Quoted(const std::string& path)
{
    return std::string(1, '"').append(path).append(1, '"');
}

// Reads a UTF-16 little-endian file as wide text: the first two bytes, the byte-order mark, are
// skipped and each later pair forms one character, low byte first; an odd last byte is dropped,
// and a missing file gives an empty string.
std::wstring ReadUtf16(const std::string& path)
{
    // The path goes through u8string so that it is read as UTF-8, not in the ANSI code page.
    std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::wstring text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}

// Each test gets a fresh registry sandbox and temp folder; the rows point at files in the folder
// that do not exist unless a test writes them.
class EntryRemovalTest : public ::testing::Test {
protected:
    // Declared first, so it is built first and destroyed last.
    RegistrySandbox sandbox;
    // Holds the files the rows point at; the cases below keep an entry as listed only while its
    // file is missing.
    test::TempFolder folder;
    RegistryRoutines registry;
    // A fixed clock so the undo file name can be predicted; the expected name uses its day, month
    // and year, then hour, minute and second, without zero padding.
    const SYSTEMTIME now{2026, 12, 6, 12, 23, 5, 7, 0};

    // A path inside the temp folder that exists only once WriteFile has created it.
    std::string Missing(const std::string& name) const { return folder.Path() + "\\" + name; }
};

TEST_F(EntryRemovalTest, DeletesOnlyWhatIsStillAsListedAndSavesItFirst)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "same", Missing("same.exe"));
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "changed", Missing("other.exe"));
    // Its file is created next, so this entry is valid again by the time of removal.
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "now valid", Missing("made.exe"));
    folder.WriteFile("made.exe");
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".empty");
    // .filled has a default value and .grown a sub key, so neither key is empty any more.
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, ".filled", "", "filledfile");
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".grown\\Sub");

    const std::vector<ResultRow> rows = {
        ValueRow("same", Missing("same.exe")), ValueRow("changed", Missing("changed.exe")),
        ValueRow("now valid", Missing("made.exe")), ValueRow("gone", Missing("gone.exe")),
        KeyRow(".empty"), KeyRow(".filled"), KeyRow(".grown"),
    };
    EntryRemoval removal(rows);
    // The undo file is written before any Delete, named
    // Removed(day-month-year)'hour-minute-second.reg inside the folder given.
    ASSERT_EQ(removal.WriteUndoFile(folder.Path() + "\\Backups", now), "");
    EXPECT_EQ(removal.UndoFile(), folder.Path() + "\\Backups\\Removed(12-12-2026)'23-5-7.reg");

    using enum RemovalOutcome;
    // Removed while data and file state still match; Changed when the data differs, the file now
    // exists, or a key has gained a value or a sub key; Gone when the value has vanished.
    const std::vector<RemovalOutcome> outcomes = {Removed, Changed, Changed, Gone, Removed, Changed, Changed};
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(removal.Delete(i).Outcome, outcomes[i]) << i;

    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kKey, "same"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kKey, "changed"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kKey, "now valid"));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".empty"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".filled"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".grown"));

    // Once the removal ends, the undo file holds exactly the two entries that were deleted.
    ASSERT_EQ(removal.KeepOnlyWhatWent(), "");
    const std::wstring undo = ReadUtf16(removal.UndoFile());
    std::wstring escaped;
    // Backslashes in the expected data are doubled, as .reg string syntax requires.
    for (const wchar_t c : Widen(Missing("same.exe")))
        escaped += c == L'\\' ? std::wstring(L"\\\\") : std::wstring(1, c);
    // A header, a blank line, then one section per entry, all with CRLF line ends; a deleted key
    // is a bare section header with no values.
    EXPECT_EQ(undo, L"Windows Registry Editor Version 5.00\r\n\r\n"
                    L"[HKEY_LOCAL_MACHINE\\Software\\Cases]\r\n\"same\"=\"" + escaped + L"\"\r\n\r\n" + L"[HKEY_CLASSES_ROOT\\.empty]\r\n\r\n");
}

TEST_F(EntryRemovalTest, AnEntryChangedAfterTheUndoFileWasWrittenIsKept)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "v", Missing("v.exe"));
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    EntryRemoval removal({ValueRow("v", Missing("v.exe")), KeyRow(".abc")});
    ASSERT_EQ(removal.WriteUndoFile(folder.Path(), now), "");

    // Same text with a new type: a change of type alone counts as a change.
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "v", Missing("v.exe"), REG_MULTI_SZ);
    // One empty REG_NONE value is enough to make the key no longer as it was saved.
    RegistrySandbox::SetBytes(HKEY_CLASSES_ROOT, ".abc", "progid", REG_NONE, {});
    EXPECT_EQ(removal.Delete(0).Outcome, RemovalOutcome::Changed);
    EXPECT_EQ(removal.Delete(1).Outcome, RemovalOutcome::Changed);
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kKey, "v"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".abc"));
}

TEST_F(EntryRemovalTest, AFileThatAppearsBeforeItsEntryGoesKeepsTheEntry)
{
    // Another program puts the file back after the undo file was written, while the
    // entries before this one are being removed: it is looked for again just before.
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "first", Missing("first.exe"));
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "back", Missing("back.exe"));
    EntryRemoval removal({ValueRow("first", Missing("first.exe")), ValueRow("back", Missing("back.exe"))});
    ASSERT_EQ(removal.WriteUndoFile(folder.Path(), now), "");
    EXPECT_EQ(removal.Delete(0).Outcome, RemovalOutcome::Removed);
    folder.WriteFile("back.exe");
    // Changed, not Removed: the entry stays although the undo file holds it.
    EXPECT_EQ(removal.Delete(1).Outcome, RemovalOutcome::Changed);
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kKey, "back"));
}

TEST_F(EntryRemovalTest, OnlyAWholeUndoFileBearsItsName)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "v", Missing("v.exe"));
    EntryRemoval removal({ValueRow("v", Missing("v.exe"))});
    ASSERT_EQ(removal.WriteUndoFile(folder.Path(), now), "");
    EXPECT_TRUE(IsWholeRegFile(removal.UndoFile()));
    // Written under a name of its own first, then renamed: nothing else is left.
    size_t files = 0;
    // Counts the regular files in the folder: the undo file must be the only one.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder.Path())))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
    EXPECT_FALSE(std::filesystem::exists(removal.UndoFile() + ".part"));
}

TEST_F(EntryRemovalTest, RowsOfEveryKindAreCheckedAgainAndSavedWithTheirTypes)
{
    // Four shapes of entry: a path as a value name with DWORD data, an expandable path, a path
    // plus a suffix as the value name, and a quoted command with arguments.
    const std::string sharedDlls = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
    const std::string muiCache = "Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache";
    const std::string expandable = "%SystemRoot%\\zarnex-nowhere.dll";
    // The value name is the missing DLL's path; the data is the count 3, listed as 0x00000003(3).
    RegistrySandbox::SetDword(HKEY_LOCAL_MACHINE, sharedDlls, Missing("shared.dll"), 3);
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "expandable", expandable, REG_EXPAND_SZ);
    RegistrySandbox::SetString(HKEY_CURRENT_USER, muiCache, Missing("made.exe") + ".FriendlyAppName", "Made");
    const std::string command = Quoted(Missing("app.exe")) + " /S";
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "command", command);

    const std::vector<ResultRow> rows = {
        {RowKind::Value, HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", sharedDlls, Missing("shared.dll"), "0x00000003(3)",
         true, {}},
        ValueRow("expandable", expandable),
        {RowKind::Value, HKEY_CURRENT_USER, "HKEY_CURRENT_USER", muiCache, Missing("made.exe") + ".FriendlyAppName",
         "Made", true, {}},
        ValueRow("command", command),
    };
    // The file is created after the rows are built, so the check at removal time finds it and the
    // cache entry stays.
    folder.WriteFile("made.exe"); // the program is back: its name in the cache is valid again
    EntryRemoval removal(rows);
    ASSERT_EQ(removal.WriteUndoFile(folder.Path() + "\\Backups", now), "");
    // Only the cache entry, whose program now exists, stays.
    const std::vector<bool> deleted = {true, true, false, true};
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(removal.Delete(i).Outcome == RemovalOutcome::Removed, deleted[i]) << i;

    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, sharedDlls, Missing("shared.dll")));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kKey, "expandable"));
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, muiCache, Missing("made.exe") + ".FriendlyAppName"));
    ASSERT_EQ(removal.KeepOnlyWhatWent(), "");
    const std::wstring undo = ReadUtf16(removal.UndoFile());
    // The DWORD is saved with its type as dword:, the expandable string as hex(2) bytes of its
    // UTF-16 text.
    EXPECT_NE(undo.find(L"=dword:00000003\r\n"), std::wstring::npos);
    EXPECT_NE(undo.find(L"\"expandable\"=hex(2):25,00,53,00"), std::wstring::npos); // "%S", UTF-16
    // The entry that stayed leaves no trace in the undo file.
    EXPECT_EQ(undo.find(L"made.exe"), std::wstring::npos);
}

TEST_F(EntryRemovalTest, NothingIsDeletedWhenTheUndoFileCannotBeWritten)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "v", Missing("v.exe"));
    // A file where the Backups folder should be: no undo file can be made in it.
    const std::string blocked = folder.WriteFile("Backups");
    EntryRemoval removal({ValueRow("v", Missing("v.exe"))});
    // A non-empty return is the error text, and UndoFile stays empty.
    EXPECT_NE(removal.WriteUndoFile(blocked, now), "");
    EXPECT_EQ(removal.UndoFile(), "");
    // Without a saved copy, Delete refuses and reports NotSaved.
    EXPECT_EQ(removal.Delete(0).Outcome, RemovalOutcome::NotSaved);
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kKey, "v"));
}

TEST_F(EntryRemovalTest, NothingLeftToDeleteWritesNoFile)
{
    EntryRemoval removal({ValueRow("gone", Missing("gone.exe"))});
    // Every row is already gone, so there is nothing to save: success, with no file and not even
    // the Backups folder.
    EXPECT_EQ(removal.WriteUndoFile(folder.Path() + "\\Backups", now), "");
    EXPECT_EQ(removal.UndoFile(), "");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "\\Backups"));
}

class RemoveSelectedTest : public test::MainWindowFixture {
protected:
    RemoveSelectedTest() : MainWindowFixture(true) {}
};

TEST_F(RemoveSelectedTest, TheWindowTellsWhyAndKeepsEverythingWhenNoUndoFileCanBeWritten)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "v", files.Path() + "\\v.exe");
    // A file named Backups in the program folder, where the window keeps its undo files, blocks
    // writing one.
    std::ofstream(program->Path() + "\\Backups") << "not a folder";
    // Command 0 fills the result list; here it finds the one value.
    ClickCommand(0);
    ASSERT_EQ(window.Results().Count(), 1u);
    messages.clear();
    ClickCommand(4);
    ClickCommand(5);
    // The second message gives the reason the undo file failed, after a fixed opening.
    ASSERT_EQ(messages.size(), 2u); // the question, then what happened
    EXPECT_EQ(messages[1].rfind("The undo file could not be written, so nothing was removed:", 0), 0u);
    // The row stays in the list because nothing was removed.
    EXPECT_EQ(window.Results().Count(), 1u);
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kKey, "v"));
}

TEST_F(RemoveSelectedTest, ARemovalWaitsForNoOtherButRefusesWhileOneRuns)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "v", files.Path() + "\\v.exe");
    ClickCommand(0);
    ASSERT_EQ(window.Results().Count(), 1u);
    ClickCommand(4);
    {
        // Another removal (a /clean, say) holds the machine's removal lock meanwhile.
        std::promise<void> held;
        std::promise<void> release;
        // The other thread takes the lock and signals held, then keeps the lock until release is
        // set.
        std::thread other([&] {
            const RemovalLock lock(0);
            held.set_value();
            release.get_future().wait();
        });
        held.get_future().wait();
        messages.clear();
        // The click happens while the lock is held; release is set only after the click returns,
        // so a removal that waited for the lock would never come back.
        ClickCommand(5);
        release.set_value();
        // Joined before the checks, so the lock is free for the second click.
        other.join();
        ASSERT_EQ(messages.size(), 2u); // the question, then the refusal
        EXPECT_EQ(messages[1], "Another removal is running. Nothing was removed; try again when it has finished.");
        EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kKey, "v"));
    }
    // Nothing else is clicked again: with the lock free, the same command removes the value.
    ClickCommand(5);
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kKey, "v"));
}

TEST_F(RemoveSelectedTest, EveryRemovalLeavesAnUndoFileBesideTheBackups)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "v", files.Path() + "\\v.exe");
    // With auto clean ticked, command 0 removes what it finds at once.
    TickAutoClean();
    ClickCommand(0);
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, kKey, "v"));
    // Command 1 then lists the backups, and the undo file is among them.
    ClickCommand(1);
    const auto backups = Entries(ControlId::kBackUpList);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].rfind("Removed(", 0), 0u);
}

TEST_F(RemoveSelectedTest, EntriesThatStayAreNamedWithWhyAndStayInTheList)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "gone", files.Path() + "\\gone.exe");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "removed", files.Path() + "\\removed.exe");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Locked", "locked", files.Path() + "\\locked.exe");
    // Locked with read access only: the search still lists it, but deleting it is denied.
    sandbox.Lock(HKEY_LOCAL_MACHINE, "Software\\Locked", KEY_READ);
    ClickCommand(0);
    // All three are listed; gone is then deleted behind the window's back, so its row ends as
    // Gone.
    ASSERT_EQ(window.Results().Count(), 3u);
    ::RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kKey, "gone");
    messages.clear();
    ClickCommand(4);
    ClickCommand(5);

    // The list and the counter show what is really gone; a message says what is not, and why.
    ASSERT_EQ(window.Results().Count(), 1u);
    // Rows for entries no longer in the registry leave the list, both the one removed and the one
    // found gone; only the locked row stays.
    EXPECT_EQ(window.Results().Row(0).ValueName, "locked");
    EXPECT_EQ(Text(ControlId::kLblCount), "1");
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, "Software\\Locked", "locked"));
    ASSERT_EQ(messages.size(), 2u); // the question, then what happened
    EXPECT_EQ(messages[1], "These entries could not be removed:\n"
                           "HKEY_LOCAL_MACHINE\\Software\\Cases \"gone\": no longer there\n"
                           "HKEY_LOCAL_MACHINE\\Software\\Locked \"locked\": access denied");
    const std::string status = WindowText(window.Control(ControlId::kStatusBar));
    // The status line counts only the one entry this removal deleted, and names the undo file.
    EXPECT_EQ(status.rfind("Entries removed: 1. Undo file: Removed(", 0), 0u) << status;
}

// Entries as programs (and malware) write them, in the real registry of the test
// prefix where the registry editor sees them: removed, and brought back byte for byte
// from the undo file.
class HostileRemovalTest : public ::testing::Test {
protected:
    // A key under the real HKEY_CURRENT_USER named by process id, so test processes running side
    // by side do not share it.
    const std::string base = "Software\\ZarnexHostileUndo\\" + std::to_string(::GetCurrentProcessId());
    test::TempFolder folder;
    RegistryRoutines registry;
    const SYSTEMTIME now{2026, 12, 6, 13, 1, 2, 3, 0};

    // Cleared before and after each test, so leftovers of an earlier run cannot change the
    // results.
    HostileRemovalTest() { ::RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str()); }
    ~HostileRemovalTest() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str()); }

    // Through the native API: the documented one adds a NUL to a string stored without.
    static void Set(const std::string& path, const std::string& name, DWORD type,
                    const std::vector<unsigned char>& data)
    {
        test::RegistrySandbox::SetNativeValue(HKEY_CURRENT_USER, path, Widen(name), type, data);
    }
};

// Values that the .reg text form cannot hold as plain strings: each is saved, deleted and imported
// back, and must return with its type and bytes unchanged.
TEST_F(HostileRemovalTest, WhatTheTextFormCannotCarryIsSavedAsBytesAndComesBackExactly)
{
    // Each level adds 31 characters plus one or two digits, 386 over the twelve, so deep passes
    // 300 whatever base is.
    std::string deep = base;
    for (int i = 0; i < 12; ++i)
        deep += "\\a rather long key name number " + std::to_string(i);
    ASSERT_GT(deep.size(), 300u);
    const std::wstring missing = Widen(folder.Path() + "\\missing.exe");
    struct Planted {
        std::string key;
        std::string name;
        DWORD type;
        std::vector<unsigned char> data;
    };
    // Terminated UTF-16 with one extra byte, 0x41, giving an odd length.
    std::vector<unsigned char> odd = Utf16Bytes(missing, true);
    odd.push_back(0x41);
    const std::vector<Planted> planted = {
        {base, "unterminated", REG_SZ, Utf16Bytes(missing, false)},
        {base, "odd length", REG_SZ, odd},
        {base, "two strings", REG_MULTI_SZ, Utf16Bytes(missing + std::wstring(1, L'\0') + L"C:\\zarnex-none\\b.dll", true)},
        {base, "quotes \"and\" \\ back", REG_EXPAND_SZ, Utf16Bytes(missing, true)},
        {deep, "deep", REG_SZ, Utf16Bytes(missing, true)},
    };
    std::vector<ResultRow> rows;
    for (const Planted& p : planted) {
        Set(p.key, p.name, p.type, p.data);
        const auto before = SnapshotValue(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", p.key, p.name);
        ASSERT_TRUE(before.has_value()) << p.name;
        ASSERT_EQ(before->Values[0].Bytes, p.data) << p.name << ": read exactly as stored";
        StoredValue stored = before->Values[0];
        stored.Bytes.insert(stored.Bytes.end(), {0, 0});
        // The row's text is rendered with the fourth argument true, so the REG_EXPAND_SZ entry
        // gives its text rather than the placeholder.
        rows.push_back(ResultRow{RowKind::Value, HKEY_CURRENT_USER, "HKEY_CURRENT_USER", p.key, p.name,
                                 cRegSearch::ValueText(stored.Type, stored.Bytes.data(), stored.Bytes.size() - 2, true),
                                 true, {}});
    }

    EntryRemoval removal(rows);
    ASSERT_EQ(removal.WriteUndoFile(folder.Path(), now), "");
    // A string stored without its NUL gets one from any import: it cannot be given
    // back as it was, so it stays.
    EXPECT_EQ(removal.Delete(0).Outcome, RemovalOutcome::NotSaved);
    // The odd-length string, the list, the name with quotes and backslashes and the deep key are
    // all deleted.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(removal.Delete(i).Outcome, RemovalOutcome::Removed) << rows[i].ValueName;
    for (size_t i = 1; i < planted.size(); ++i)
        EXPECT_FALSE(SnapshotValue(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", planted[i].key, planted[i].name))
            << planted[i].name;

    // The registry editor imports the undo file silently; every planted value, the never-deleted
    // first one included, must then hold its original type and bytes.
    ASSERT_TRUE(RunRegistryEditor("/s " + Quoted(removal.UndoFile()), nullptr).has_value());
    for (const Planted& p : planted) {
        const auto after = SnapshotValue(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", p.key, p.name);
        ASSERT_TRUE(after.has_value()) << p.name << " did not come back";
        EXPECT_EQ(after->Values[0].Type, p.type) << p.name;
        EXPECT_EQ(after->Values[0].Bytes, p.data) << p.name;
    }
}

TEST_F(HostileRemovalTest, AStringOfAnyLengthIsRemovedOnlyWhenTheUndoFileGivesItBackExactly)
{
    // Every length of a string, a text of two strings and a number, and an odd byte
    // after them; each written to an undo file, deleted and imported again.
    std::vector<StoredValue> values;
    for (const DWORD type : {REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ}) {
        // "abc" and the list ab, c are encoded as terminated UTF-16; each prefix from 0 bytes to
        // the whole is then taken with and without a trailing 0x41.
        const std::vector<unsigned char> whole =
            type == REG_MULTI_SZ ? Utf16Bytes(std::wstring(L"ab\0c\0", 5), true) : Utf16Bytes(L"abc", true);
        for (size_t length = 0; length <= whole.size(); ++length) {
            std::vector<unsigned char> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            // Names run v0, v1, v2 and so on, in the order the values are added.
            values.push_back({L"v" + std::to_wstring(values.size()), type, bytes});
            bytes.push_back(0x41);
            values.push_back({L"v" + std::to_wstring(values.size()), type, bytes});
        }
    }
    // Only what imports exactly goes into an undo file (Wine's editor hangs on a
    // string of one byte): all of it comes back byte for byte.
    std::vector<EntrySnapshot> entries;
    for (const StoredValue& value : values) {
        Set(base, Narrow(value.Name), value.Type, value.Bytes);
        // Every value is planted, but only those ImportsExactly accepts go into the file.
        if (ImportsExactly(value))
            entries.push_back(EntrySnapshot{Widen("HKEY_CURRENT_USER\\" + base), false, {value}, {}});
    }
    // Pointers are taken only once entries is complete, so no later push_back can move what they
    // point at.
    std::vector<const EntrySnapshot*> held;
    for (const EntrySnapshot& entry : entries)
        held.push_back(&entry);
    const std::string file = folder.Path() + "\\lengths.reg";
    ASSERT_EQ(WriteRegFile(file, held), "");
    ::RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str());
    // The key was deleted whole just before, so every value checked afterwards came from the file.
    ASSERT_TRUE(RunRegistryEditor("/s " + Quoted(file), nullptr).has_value());
    for (const EntrySnapshot& entry : entries) {
        const StoredValue& value = entry.Values[0];
        const auto after = SnapshotValue(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", base, Narrow(value.Name));
        EXPECT_TRUE(after && after->Values[0] == value) << Narrow(value.Name) << ", " << value.Bytes.size() << " bytes";
    }
    // Guards against the check above passing with nothing imported.
    EXPECT_FALSE(entries.empty());
    // What the editor adds a NUL to, or drops a byte of: never removed.
    for (const std::vector<unsigned char>& bytes : {std::vector<unsigned char>{0x41}, {0x61, 0x00, 0x62, 0x00, 0x63},
                                                    {0x61, 0x00, 0x62, 0x00}})
        EXPECT_FALSE(ImportsExactly(StoredValue{L"v", REG_SZ, bytes})) << bytes.size() << " bytes";
}

// The undo file holds what went, and no more: one entry of two went, then the file holds
// that one; none went, then no file is kept.
TEST_F(EntryRemovalTest, TheUndoFileHoldsExactlyWhatWent)
{
    // Two passes with the same clock and folder; the second plants both values again, since the
    // first pass deleted one.
    for (const bool anyGoes : {true, false}) {
        SCOPED_TRACE(anyGoes ? "one of two went" : "none went");
        RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "goes", Missing("goes.exe"));
        RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "stays", Missing("stays.exe"));
        EntryRemoval removal({ValueRow("goes", Missing("goes.exe")), ValueRow("stays", Missing("stays.exe"))});
        ASSERT_EQ(removal.WriteUndoFile(folder.Path() + "\\Backups", now), "");
        const std::string undoFile = removal.UndoFile();
        // A program writes the other one anew before it goes; the first goes, or is left
        // (a stopped removal).
        RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "stays", Missing("other.exe"));
        if (anyGoes) {
            EXPECT_EQ(removal.Delete(0).Outcome, RemovalOutcome::Removed);
        }
        // stays was rewritten after the undo file took it, so it is Changed in both passes.
        EXPECT_EQ(removal.Delete(1).Outcome, RemovalOutcome::Changed);
        EXPECT_EQ(removal.KeepOnlyWhatWent(), "");
        if (!anyGoes) {
            EXPECT_EQ(removal.UndoFile(), "");
            // With nothing removed, the undo file itself is deleted and UndoFile is cleared.
            EXPECT_EQ(::GetFileAttributesA(undoFile.c_str()), INVALID_FILE_ATTRIBUTES);
            continue;
        }
        EXPECT_EQ(removal.UndoFile(), undoFile);
        const std::optional<std::wstring> text = ReadRegFile(undoFile);
        ASSERT_TRUE(text);
        EXPECT_NE(text->find(L"\"goes\""), std::wstring::npos);
        EXPECT_EQ(text->find(L"\"stays\""), std::wstring::npos);
        // No .part file is left behind; the file is then deleted, so the second pass, which builds
        // the same name from the same clock, starts without it.
        EXPECT_EQ(::GetFileAttributesA((undoFile + ".part").c_str()), INVALID_FILE_ATTRIBUTES);
        ::DeleteFileA(undoFile.c_str());
    }
}

} // namespace
} // namespace zarnex
