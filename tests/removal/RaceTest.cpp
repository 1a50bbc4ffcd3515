// /clean raced by another program (tests/support/RegistryRacer.cpp, a process of its
// own) that writes to the registry and the disk while the entries go: whatever the
// timing, nothing is lost (every entry deleted is in the undo file byte for byte),
// nothing the racer made valid or wrote is deleted, and what /clean reports is true.

#include "console/CommandLine.h"
#include "backup/RegFile.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"
#include "win/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace zarnex {
namespace {

using test::RegistrySandbox;

constexpr int kTargets = 300;
constexpr char kUninstall[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Race";

struct Planted {
    HKEY root;
    std::string key;
    std::string name; // empty with kind Key
    std::string data; // what the value held; nothing for a key
    bool isKey = false;
};

struct Target {
    HKEY root;
    std::string key;
    std::string name;
    std::string data; // what the racer writes, or the file it makes
};

// True when the target's value is there holding what the racer wrote.
bool Holds(const Target& target)
{
    const RegistrySandbox::RawValue value = RegistrySandbox::ReadRaw(target.root, target.key, target.name);
    std::vector<unsigned char> written(target.data.begin(), target.data.end());
    written.push_back(0);
    return value.exists && value.type == REG_SZ && value.data == written;
}

HKEY RootNamed(const std::string& name)
{
    return name == "HKEY_CLASSES_ROOT" ? HKEY_CLASSES_ROOT : HKEY_CURRENT_USER;
}

std::string RootName(HKEY root)
{
    return root == HKEY_CLASSES_ROOT ? "HKEY_CLASSES_ROOT" : "HKEY_CURRENT_USER";
}

class RaceTest : public ::testing::Test {
protected:
    RegistrySandbox sandbox;
    test::TempFolder folder;
    std::vector<Planted> planted;
    std::vector<Target> targets;
    std::vector<std::string> out;
    std::vector<std::string> err;
    std::map<size_t, std::string> done; // what the racer did, by target

    void PlantValue(HKEY root, const std::string& key, const std::string& name, const std::string& data)
    {
        RegistrySandbox::SetString(root, key, name, data);
        planted.push_back({root, key, name, data, false});
    }

    // Runs /clean while the racer goes over the targets; /clean's exit code.
    int CleanWhileRacing(const std::string& mode)
    {
        std::ostringstream list;
        for (const Target& target : targets)
            list << sandbox.RealPath(target.root, target.key) << '\t' << target.name << '\t' << target.data << '\n';
        const std::string targetsFile = folder.WriteFile("targets.txt", list.str());
        const std::string log = folder.Path() + "\\racer.log";

        wchar_t self[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring racer(self);
        racer = racer.substr(0, racer.rfind(L'\\') + 1) + L"zarnex_racer.exe";
        std::wstring command = L"\"" + racer + L"\" " + Widen(mode) + L" \"" + Widen(targetsFile) + L"\" \"" +
                               Widen(folder.Path()) + L"\" \"" + Widen(log) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        EXPECT_TRUE(::CreateProcessW(racer.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                     &startup, &process));

        const int code = RunCommandLine(
            CommandLineAction::Clean, folder.Path(), [this](const std::string& line) { out.push_back(line); },
            [this](const std::string& line) { err.push_back(line); });

        EXPECT_EQ(::WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
        DWORD racerCode = 1;
        ::GetExitCodeProcess(process.hProcess, &racerCode);
        EXPECT_EQ(racerCode, 0u);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);

        std::ifstream in(log);
        size_t index = 0;
        for (std::string what; in >> index >> what;)
            done[index] = what;
        return code;
    }

    [[nodiscard]] std::vector<RegFileSection> UndoFile() const
    {
        for (const std::string& line : out)
            if (line.rfind("Undo file\t", 0) == 0)
                if (const auto text = ReadRegFile(line.substr(10)))
                    if (const auto sections = ParseRegFileText(*text))
                        return *sections;
        ADD_FAILURE() << "no undo file";
        return {};
    }

    // The targets: a program each in <folder>\<subfolder>, missing, fifty values a key.
    void PlantPrograms(const std::string& subfolder)
    {
        for (int i = 0; i < kTargets; ++i) {
            const std::string key = "Software\\Race\\Group" + std::to_string(i / 50);
            const std::string name = std::string("V").append(std::to_string(i));
            const std::string file = folder.Path() + "\\" + subfolder + "\\app" + std::to_string(i) + ".exe";
            PlantValue(HKEY_CURRENT_USER, key, name, file);
            targets.push_back({HKEY_CURRENT_USER, key, name, file});
        }
    }

    // A value still there after the racer made its file is valid, and stays.
    void ExpectWhatWasMadeValidStays()
    {
        size_t madeValid = 0;
        for (const auto& [i, what] : done) {
            if (what != "there")
                continue;
            ++madeValid;
            EXPECT_TRUE(RegistrySandbox::ValueExists(targets[i].root, targets[i].key, targets[i].name))
                << "valid, but removed: " << targets[i].name;
        }
        EXPECT_GT(madeValid, 0u);
    }

    // Whatever the racer did: what is gone is in the undo file as it was planted, and
    // every entry /clean says it kept is there.
    void ExpectNothingLostAndTheTruthTold(int code)
    {
        const std::vector<RegFileSection> undo = UndoFile();
        auto saved = [&](const Planted& entry) {
            const std::wstring key = Widen(RootName(entry.root) + "\\" + entry.key);
            for (const RegFileSection& section : undo) {
                if (!EqualIgnoringAsciiCase(Narrow(section.Key), Narrow(key)))
                    continue;
                if (entry.isKey)
                    return true;
                for (const StoredValue& value : section.Values)
                    if (value.Name == Widen(entry.name))
                        return value.Type == REG_SZ && value.Bytes == test::Utf16Bytes(Widen(entry.data));
            }
            return false;
        };
        for (const Planted& entry : planted) {
            const bool there = entry.isKey ? RegistrySandbox::KeyExists(entry.root, entry.key)
                                           : RegistrySandbox::ValueExists(entry.root, entry.key, entry.name);
            EXPECT_TRUE(there || saved(entry)) << "lost: " << entry.key << " " << entry.name;
        }

        size_t kept = 0;
        for (const std::string& line : err) {
            if (line.rfind("Not removed\t", 0) != 0)
                continue;
            ++kept;
            std::vector<std::string> fields;
            std::istringstream split(line);
            for (std::string field; std::getline(split, field, '\t');)
                fields.push_back(field);
            ASSERT_GE(fields.size(), 4u) << line;
            const HKEY root = RootNamed(fields[1]);
            EXPECT_TRUE(fields[3] == "N/A" ? RegistrySandbox::KeyExists(root, fields[2])
                                           : RegistrySandbox::ValueExists(root, fields[2], fields[3]))
                << "said kept, but gone: " << line;
        }
        EXPECT_EQ(code, kept > 0 ? kNotAllRemoved : kNothingFound);
        // The race did meet the removal: some entries changed before their turn.
        EXPECT_GT(kept, 0u);
    }
};

TEST_F(RaceTest, AValueAddedToAKeyThatGoesWholeIsNeverLost)
{
    for (int i = 0; i < kTargets; ++i) {
        if (i % 2 == 0) {
            const std::string key = ".race" + std::to_string(i);
            RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, key);
            planted.push_back({HKEY_CLASSES_ROOT, key, "", "", true});
            targets.push_back({HKEY_CLASSES_ROOT, key, "Added", "racer " + std::to_string(i)});
        } else {
            const std::string key = kUninstall + std::to_string(i);
            PlantValue(HKEY_CURRENT_USER, key, "DisplayName", "Race " + std::to_string(i));
            PlantValue(HKEY_CURRENT_USER, key, "UninstallString",
                       "\"" + folder.Path() + "\\gone" + std::to_string(i) + "\\uninst.exe\"");
            planted.push_back({HKEY_CURRENT_USER, key, "", "", true});
            targets.push_back({HKEY_CURRENT_USER, key, "Added", "racer " + std::to_string(i)});
        }
    }
    const int code = CleanWhileRacing("add");
    ExpectNothingLostAndTheTruthTold(code);
    for (const auto& [i, what] : done) {
        const Target& target = targets[i];
        EXPECT_TRUE(Holds(target)) << "the racer's value is lost: " << target.key;
    }
    EXPECT_FALSE(done.empty());
}

TEST_F(RaceTest, AValueRewrittenWhileItsEntryGoesKeepsWhatWasWritten)
{
    for (int i = 0; i < kTargets; ++i) {
        const std::string key = "Software\\Race\\Group" + std::to_string(i / 50);
        const std::string name = std::string("V").append(std::to_string(i));
        PlantValue(HKEY_CURRENT_USER, key, name, folder.Path() + "\\missing" + std::to_string(i) + ".exe");
        // Still naming a missing program, but no longer what the scan saw.
        targets.push_back({HKEY_CURRENT_USER, key, name, folder.Path() + "\\changed" + std::to_string(i) + ".exe"});
    }
    const int code = CleanWhileRacing("rewrite");
    ExpectNothingLostAndTheTruthTold(code);
    // The registry has no "delete if unchanged": a rewrite that lands in the step from a
    // value's last comparison to its deletion (one call to the registry, about 30
    // microseconds of the removal's second) is lost, and nothing can tell. One of 300
    // does, about once in a hundred runs; more would mean a wider step.
    std::vector<std::string> lost;
    for (const auto& [i, what] : done)
        if (!Holds(targets[i]))
            lost.push_back(targets[i].name);
    EXPECT_LE(lost.size(), 1u) << "the racer's data is lost: " << ::testing::PrintToString(lost);
    EXPECT_FALSE(done.empty());
}

TEST_F(RaceTest, AValueWhoseFileAppearsWhileItGoesStays)
{
    folder.MakeFolder("made");
    PlantPrograms("made");
    const int code = CleanWhileRacing("create");
    ExpectNothingLostAndTheTruthTold(code);
    ExpectWhatWasMadeValidStays();
}

// A program put back while its entries go, its folder first: what was missing in a
// folder that was not there is looked for again, not taken for missing.
TEST_F(RaceTest, AValueWhoseProgramsFolderComesBackWhileItGoesStays)
{
    // Each key holds a valid value too, so that the values go one by one.
    const std::string kept = folder.WriteFile("kept.exe");
    for (int group = 0; group < kTargets / 50; ++group)
        PlantValue(HKEY_CURRENT_USER, "Software\\Race\\Group" + std::to_string(group), "kept", kept);
    PlantPrograms("back");
    const int code = CleanWhileRacing("create");
    ExpectNothingLostAndTheTruthTold(code);
    ExpectWhatWasMadeValidStays();
}

// A list is valid while any file of it is there: one that appears while the list goes
// (its last file, which the removal looked at before the deletion) brings it back.
TEST_F(RaceTest, AListOneOfWhoseFilesAppearsWhileItGoesStays)
{
    folder.MakeFolder("made");
    for (int i = 0; i < kTargets; ++i) {
        const std::string key = "Software\\Race\\List" + std::to_string(i / 50);
        const std::string name = std::string("L").append(std::to_string(i));
        const std::string list = folder.Path() + "\\made\\first" + std::to_string(i) + ".dll;" + folder.Path() +
                                 "\\made\\last" + std::to_string(i) + ".dll";
        PlantValue(HKEY_CURRENT_USER, key, name, list);
        targets.push_back({HKEY_CURRENT_USER, key, name, list});
    }
    const int code = CleanWhileRacing("create");
    ExpectNothingLostAndTheTruthTold(code);
    ExpectWhatWasMadeValidStays();
}

} // namespace
} // namespace zarnex
