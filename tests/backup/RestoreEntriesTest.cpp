// Bringing back one entry, not only a whole removal: each entry of an undo file the
// removal itself wrote comes back exactly as it was, alone, and leaves every other entry
// as it is; all of them give back the registry as it was before the removal; what is
// there again is overwritten only when asked, and saved first.

#include "console/CommandLine.h"
#include "backup/RegFile.h"
#include "backup/UndoEntries.h"
#include "registry/EntrySnapshot.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"
#include "win/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace zarnex {
namespace {

using test::RegistrySandbox;
using test::Utf16Bytes;

constexpr char kValues[] = "Software\\Zarnex Restore\\Values";
constexpr char kGoneApp[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zarnex Gone App";
constexpr char kGoneApp32[] = "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zarnex Gone App";

struct Outcome {
    int code = -1;
    std::vector<std::string> out;
    std::vector<std::string> err;
};

class RestoreEntriesTest : public ::testing::Test {
protected:
    RegistrySandbox sandbox;
    test::TempFolder folder;

    Outcome Run(CommandLineAction action, const std::string& arguments = {})
    {
        Outcome outcome;
        outcome.code = RunCommandLine(
            action, folder.Path(), [&](const std::string& line) { outcome.out.push_back(line); },
            [&](const std::string& line) { outcome.err.push_back(line); }, arguments);
        return outcome;
    }

    Outcome Restore(const std::string& arguments) { return Run(CommandLineAction::Restore, "/restore " + arguments); }

    // The registry's part this test plants in, as it stands.
    static std::vector<std::optional<EntrySnapshot>> Planted()
    {
        return {SnapshotKey(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", kValues),
                SnapshotKey(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", kGoneApp),
                SnapshotKey(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", kGoneApp32)};
    }

    // Values the scan lists one by one, beside one it keeps; and a gone program's
    // uninstall entries, in both views, which go whole with values of every type,
    // Cyrillic names and a sub key. (A name with a NUL, CR or LF never reaches an undo
    // file: a .reg file cannot carry it, and the removal keeps such an entry.)
    void PlantALeftProgram()
    {
        const std::string gone = folder.Path() + "\\gone\\app.exe";
        RegistrySandbox::SetString(HKEY_CURRENT_USER, kValues, "keep", "hello");
        RegistrySandbox::SetString(HKEY_CURRENT_USER, kValues, "sz", gone);
        RegistrySandbox::SetString(HKEY_CURRENT_USER, kValues, "expand", gone, REG_EXPAND_SZ);
        RegistrySandbox::SetString(HKEY_CURRENT_USER, kValues, "\xD0\xBF\xD1\x83\xD1\x82\xD1\x8C", gone); // "путь"
        for (const auto& [root, key] : {std::pair{HKEY_CURRENT_USER, kGoneApp}, std::pair{HKEY_LOCAL_MACHINE, kGoneApp32}}) {
            RegistrySandbox::SetString(root, key, "DisplayName", "Zarnex Gone App");
            RegistrySandbox::SetString(root, key, "UninstallString", "\"" + gone + "\" /uninstall");
            RegistrySandbox::SetString(root, key, "DisplayIcon", gone + ",0");
            RegistrySandbox::SetDword(root, key, "EstimatedSize", 1234);
            RegistrySandbox::SetBytes(root, key, "Blob", REG_BINARY, {1, 2, 3});
            RegistrySandbox::SetBytes(root, key, "Big", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 2});
            RegistrySandbox::SetBytes(root, key, "Nothing", REG_NONE, {});
            RegistrySandbox::SetBytes(root, key, "Paths", REG_MULTI_SZ,
                                      Utf16Bytes(Widen(gone) + std::wstring(1, L'\0') + L"second" + std::wstring(1, L'\0')));
            RegistrySandbox::SetString(root, key, "\xD0\xB8\xD0\xBC\xD1\x8F", "two words", REG_EXPAND_SZ); // "имя"
            RegistrySandbox::SetString(root, key + std::string("\\\xD0\xBF\xD1\x83\xD1\x82\xD1\x8C"), "", "below");
        }
    }

    // Removes what a scan lists; the undo file it wrote.
    std::string Clean()
    {
        const Outcome clean = Run(CommandLineAction::Clean);
        EXPECT_EQ(clean.code, kNothingFound);
        for (const std::string& line : clean.out)
            if (line.rfind("Undo file\t", 0) == 0)
                return line.substr(10);
        ADD_FAILURE() << "no undo file";
        return {};
    }

    static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

    // A string's bytes as ReadRaw reads them.
    static std::vector<unsigned char> Ansi(const std::string& text)
    {
        std::vector<unsigned char> bytes(text.begin(), text.end());
        bytes.push_back(0);
        return bytes;
    }
};

TEST_F(RestoreEntriesTest, EachEntryComesBackAloneAndAllGiveBackTheRegistryAsItWas)
{
    PlantALeftProgram();
    const auto before = Planted();
    const std::string undoFile = Clean();
    ASSERT_FALSE(undoFile.empty());
    const auto removed = Planted();
    ASSERT_NE(removed, before);
    ASSERT_FALSE(RegistrySandbox::KeyExists(HKEY_CURRENT_USER, kGoneApp));

    // The file's entries, as the removal counted them.
    const std::optional<std::wstring> text = ReadRegFile(undoFile);
    ASSERT_TRUE(text);
    const std::vector<UndoEntry> entries = UndoEntriesOf(*ParseRegFileText(*text));
    std::string names;
    for (const UndoEntry& entry : entries)
        names += UndoEntryName(entry) + "\n";
    ASSERT_EQ(entries.size(), 5u) << names; // three values and two keys that went whole

    // Each entry alone: it comes back exactly, and nothing else does.
    for (const UndoEntry& entry : entries) {
        SCOPED_TRACE(UndoEntryName(entry));
        const std::string key = Quoted(Narrow(entry.Key));
        const Outcome one = entry.WholeKey
                                ? Restore(Quoted(undoFile) + " /key " + key)
                                : Restore(Quoted(undoFile) + " /value " + key + " " + Quoted(Narrow(entry.Value()->Name)));
        EXPECT_EQ(one.code, kNothingFound) << (one.err.empty() ? "" : one.err.front());
        EXPECT_TRUE(ExistsNow(entry));
        // Removed again by hand, the registry is as the removal left it.
        const Outcome again = Run(CommandLineAction::Clean);
        EXPECT_EQ(again.code, kNothingFound);
        EXPECT_EQ(Planted(), removed);
    }

    // All of them: the registry as it was before the removal, byte for byte.
    const Outcome all = Restore(Quoted(undoFile));
    EXPECT_EQ(all.code, kNothingFound) << (all.err.empty() ? "" : all.err.front());
    EXPECT_EQ(Planted(), before);
}

TEST_F(RestoreEntriesTest, WhatIsThereAgainIsOverwrittenOnlyWhenAskedAndCanBeGivenBack)
{
    PlantALeftProgram();
    const std::string undoFile = Clean();
    const std::string value = Quoted(std::string("HKEY_CURRENT_USER\\") + kValues) + " \"sz\"";
    // The program was installed again, and wrote the value anew.
    RegistrySandbox::SetString(HKEY_CURRENT_USER, kValues, "sz", "written since");

    const Outcome kept = Restore(Quoted(undoFile) + " /value " + value);
    EXPECT_EQ(kept.code, kNotAllRemoved);
    ASSERT_EQ(kept.err.size(), 1u);
    EXPECT_NE(kept.err[0].find("there again"), std::string::npos) << kept.err[0];
    EXPECT_EQ(RegistrySandbox::ReadRaw(HKEY_CURRENT_USER, kValues, "sz").data, Ansi("written since"));

    const Outcome overwritten = Restore(Quoted(undoFile) + " /value " + value + " /overwrite");
    EXPECT_EQ(overwritten.code, kNothingFound);
    EXPECT_EQ(RegistrySandbox::ReadRaw(HKEY_CURRENT_USER, kValues, "sz").data,
              Ansi(folder.Path() + "\\gone\\app.exe"));
    // Its own undo file holds what it overwrote, and gives it back.
    std::string replaced;
    for (const std::string& line : overwritten.out)
        if (line.rfind("Undo file\t", 0) == 0)
            replaced = line.substr(10);
    ASSERT_NE(replaced.find("Replaced("), std::string::npos) << replaced;
    EXPECT_EQ(Restore(Quoted(replaced) + " /overwrite").code, kNothingFound);
    EXPECT_EQ(RegistrySandbox::ReadRaw(HKEY_CURRENT_USER, kValues, "sz").data, Ansi("written since"));
}

TEST_F(RestoreEntriesTest, ACutFileOrAnEntryTheFileDoesNotHoldRestoresNothing)
{
    PlantALeftProgram();
    const std::string undoFile = Clean();
    const auto removed = Planted();
    struct Case {
        const char* name;
        std::string arguments;
    };
    // The file cut short in its middle.
    const std::string cut = folder.Path() + "\\cut.reg";
    {
        std::ifstream in(std::filesystem::path(Widen(undoFile)), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(std::filesystem::path(Widen(cut)), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    const std::vector<Case> cases = {
        {"a cut file", Quoted(cut)},
        {"no such file", Quoted(folder.Path() + "\\nothing.reg")},
        {"a value the file does not hold",
         Quoted(undoFile) + " /value " + Quoted(std::string("HKEY_CURRENT_USER\\") + kValues) + " \"keep\""},
        {"a key the file does not hold", Quoted(undoFile) + " /key \"HKEY_CURRENT_USER\\Software\\Nowhere\""},
        {"one held, one not",
         Quoted(undoFile) + " /key " + Quoted(std::string("HKEY_CURRENT_USER\\") + kGoneApp) +
             " /key \"HKEY_CURRENT_USER\\Software\\Nowhere\""},
        {"an option not understood", Quoted(undoFile) + " /everything"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Restore(c.arguments);
        EXPECT_EQ(outcome.code, kFailed);
        EXPECT_FALSE(outcome.err.empty());
        EXPECT_EQ(Planted(), removed);
    }
}

// Every row /clean prints can be pasted into /restore: a key row (N/A) as /key, a value as
// /value, its root spelled long or short; an empty extension key comes back as a key.
TEST_F(RestoreEntriesTest, WhatCleanPrintsRestoreTakes)
{
    PlantALeftProgram();
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, ".zxempty", "", "");
    const auto before = Planted();
    const Outcome clean = Run(CommandLineAction::Clean);
    ASSERT_EQ(clean.code, kNothingFound);
    ASSERT_FALSE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".zxempty"));
    std::string undoFile;
    std::vector<std::vector<std::string>> removed;
    for (const std::string& line : clean.out) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        if (fields[0] == "Undo file")
            undoFile = fields[1];
        else if (fields[0] == "Removed")
            removed.push_back(fields);
    }
    ASSERT_FALSE(undoFile.empty());
    ASSERT_GE(removed.size(), 4u);
    const std::map<std::string, std::string> shortRoots = {
        {"HKEY_CLASSES_ROOT", "HKCR"}, {"HKEY_CURRENT_USER", "hkcu"}, {"HKEY_LOCAL_MACHINE", "HKLM"}};
    bool shortly = false;
    for (const std::vector<std::string>& row : removed) {
        // Every other row by its short root.
        const std::string root = (shortly = !shortly) ? shortRoots.at(row[1]) : row[1];
        const std::string key = Quoted(root + "\\" + row[2]);
        const std::string arguments = row[3] == "N/A" ? "/key " + key : "/value " + key + " " + Quoted(row[3]);
        const Outcome restore = Restore(Quoted(undoFile) + " " + arguments);
        EXPECT_EQ(restore.code, kNothingFound) << arguments << ": " << (restore.err.empty() ? "" : restore.err[0]);
    }
    EXPECT_EQ(Planted(), before);
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, ".zxempty"));

    // A root nobody spells so is named as such, and nothing is restored.
    const Outcome wrong = Restore(Quoted(undoFile) + " /key \"HKEY_NOWHERE\\Software\"");
    EXPECT_EQ(wrong.code, kFailed);
    ASSERT_FALSE(wrong.err.empty());
    EXPECT_NE(wrong.err[0].find("not a registry root: HKEY_NOWHERE"), std::string::npos) << wrong.err[0];
}

} // namespace
} // namespace zarnex
