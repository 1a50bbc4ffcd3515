// Backups and undo files on a disk that fills up. The disk is a 1 MB file system that
// tests/backup/full-disk.sh mounts (as root) and names in ZARNEX_SMALL_DISK; without
// it these tests are skipped. Whatever fills up, nothing that is not whole is left
// under a backup's or an undo file's name, nothing is removed without its undo file,
// and the user is told.

#include "console/CommandLine.h"
#include "backup/RegFile.h"
#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zarnex {
namespace {

using test::RegistrySandbox;

// The small disk as Wine names it (Z: is the Unix root); empty without one.
std::string SmallDisk()
{
    const char* unixPath = std::getenv("ZARNEX_SMALL_DISK");
    if (unixPath == nullptr || *unixPath == '\0')
        return {};
    std::string path = std::string("Z:") + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::filesystem::path Utf8Path(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// Every file below folder, by its path.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Utf8Path(folder), ignored))
        if (entry.is_regular_file())
            files.push_back(reinterpret_cast<const char*>(entry.path().u8string().c_str()));
    return files;
}

// Fills the disk but for about `room` bytes with a file of ballast.
void FillLeaving(const std::string& folder, std::uintmax_t room)
{
    const std::uintmax_t free = std::filesystem::space(Utf8Path(folder)).available;
    std::ofstream ballast(Utf8Path(folder + "\\ballast"), std::ios::binary);
    const std::string block(4096, 'x');
    for (std::uintmax_t written = 0; written + block.size() + room <= free; written += block.size())
        ballast.write(block.data(), static_cast<std::streamsize>(block.size()));
}

// The temporary folder the tests started with.
std::string OriginalTemp()
{
    static const std::string original = [] {
        char path[MAX_PATH + 1] = {};
        ::GetEnvironmentVariableA("TMP", path, sizeof path);
        return std::string(path);
    }();
    return original;
}

// Points the temporary folder at `folder`, where the fixture then makes the program
// folder; true.
bool TemporaryFolderOn(const std::string& folder)
{
    OriginalTemp();
    if (!folder.empty())
        ::SetEnvironmentVariableA("TMP", (folder + "\\").c_str());
    return true;
}

class FullDiskTest : public test::MainWindowFixture {
protected:
    // The program folder, and with it Backups, on the small disk when `backupsThere`.
    explicit FullDiskTest(bool backupsThere = false)
        : MainWindowFixture(backupsThere ? TemporaryFolderOn(SmallDisk()) : TemporaryFolderOn({}))
    {
    }

    std::string disk = SmallDisk();
    std::string temp = OriginalTemp();

    void SetUp() override
    {
        if (disk.empty())
            GTEST_SKIP() << "no small disk: run tests/backup/full-disk.sh as root";
        ::SetEnvironmentVariableA("TMP", temp.c_str());
        MainWindowFixture::SetUp();
    }

    void TearDown() override { ::SetEnvironmentVariableA("TMP", temp.c_str()); }

    std::string Backups() const { return program->Path() + "\\Backups"; }

    // What the user is told when Create fails for a full disk.
    void ExpectCreateFailsAndSaysSo()
    {
        ClickCommand(1);
        Click(ControlId::kCmdBackup + 1); // Create
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].find("cut short") != std::string::npos ||
                    messages[0].find("could not be moved") != std::string::npos)
            << messages[0];
        EXPECT_EQ(messages[0].find("has been created"), std::string::npos) << messages[0];
        // Nothing in Backups that Restore would offer.
        for (const std::string& file : FilesIn(Backups()))
            ADD_FAILURE() << "left in Backups: " << file << " (" << std::filesystem::file_size(Utf8Path(file)) << " bytes)";
        EXPECT_TRUE(Entries(ControlId::kBackUpList).empty());
    }
};

TEST_F(FullDiskTest, AnExportCutShortInAFullTemporaryFolderIsRemovedAndTheUserIsTold)
{
    ::SetEnvironmentVariableA("TMP", (disk + "\\").c_str());
    ExpectCreateFailsAndSaysSo();
    for (const std::string& file : FilesIn(disk))
        ADD_FAILURE() << "left on the full disk: " << file;
}

class FullBackupsTest : public FullDiskTest {
protected:
    FullBackupsTest() : FullDiskTest(true) {}
};

TEST_F(FullBackupsTest, AnExportThatDoesNotFitIntoBackupsIsNeverLeftThereCut)
{
    ASSERT_EQ(program->Path().rfind(disk, 0), 0u) << program->Path();
    ExpectCreateFailsAndSaysSo();
    // When the export could not be moved, it stays whole where it was made, and the
    // message names it.
    if (messages[0].find("could not be moved") != std::string::npos) {
        const std::string named = messages[0].substr(messages[0].find('\n') + 1);
        const std::string exported = named.substr(0, named.find('\n'));
        EXPECT_TRUE(IsWholeRegFile(exported)) << exported;
        std::filesystem::remove(Utf8Path(exported));
    }
}

TEST_F(FullBackupsTest, AnUndoFileThatDoesNotFitRemovesNothingAndLeavesNoPiece)
{
    ASSERT_EQ(program->Path().rfind(disk, 0), 0u) << program->Path();
    // Two thousand entries whose undo file needs far more than the room left.
    const std::string missing = files.Path() + "\\missing\\program with a long name.exe";
    for (int i = 0; i < 2000; ++i)
        RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Full\\Group" + std::to_string(i / 100),
                                   "Value " + std::to_string(i), missing);
    FillLeaving(disk, 16 * 1024);

    std::vector<std::string> out;
    std::vector<std::string> err;
    const int code = RunCommandLine(
        CommandLineAction::Clean, program->Path(), [&](const std::string& line) { out.push_back(line); },
        [&](const std::string& line) { err.push_back(line); });
    EXPECT_EQ(code, kFailed);
    ASSERT_FALSE(err.empty());
    EXPECT_NE(err.back().find("nothing was removed"), std::string::npos) << err.back();
    EXPECT_TRUE(out.empty());
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, "Software\\Full\\Group" + std::to_string(i / 100),
                                                 "Value " + std::to_string(i)))
            << i;
    for (const std::string& file : FilesIn(Backups()))
        ADD_FAILURE() << "left in Backups: " << file << " (" << std::filesystem::file_size(Utf8Path(file)) << " bytes)";
}

} // namespace
} // namespace zarnex
