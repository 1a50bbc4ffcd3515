// FileRoutines on Wine's real file system, listing into real drop-down lists.

#include "backup/FileRoutines.h"
#include "support/TempFolder.h"
#include "win/Text.h"
#include "win/UniqueHandle.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zarnex {
namespace {

// Members are built in declaration order, so both combo boxes, the message log and the yield
// counter exist before `files` is constructed with them. The callbacks capture `this`, so `files`
// reports into this fixture and is never seen outside it.
class FileRoutinesTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    UniqueWindow langCombo{::CreateWindowExA(0, "COMBOBOX", "", CBS_DROPDOWNLIST, 0, 0, 100, 100, nullptr, nullptr,
                                             nullptr, nullptr)};
    UniqueWindow backUpList{::CreateWindowExA(0, "COMBOBOX", "", CBS_DROPDOWNLIST, 0, 0, 100, 100, nullptr, nullptr,
                                              nullptr, nullptr)};
    std::vector<std::string> messages;
    int yields = 0;
    FileRoutines files{langCombo.get(), backUpList.get(),
                       [this](HWND, const std::string& text, const std::string& caption, UINT type) {
                           // Records each message box as "text|caption|type" and answers IDOK. A
                           // refusal can then be checked as a single string, and no dialog ever
                           // opens.
                           messages.push_back(text + "|" + caption + "|" + std::to_string(type));
                           return IDOK;
                       },
                       [this] { ++yields; }};

    // Reads a combo box's items in list order by asking CB_GETCOUNT and then the text at each
    // index. An empty list gives an empty vector.
    static std::vector<std::string> Entries(HWND list)
    {
        std::vector<std::string> entries;
        const int count = static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            entries.push_back(ComboText(list, i));
        return entries;
    }
};

TEST_F(FileRoutinesTest, ListsAFoldersMatchesBeforeThoseOfItsSubFoldersDepthFirst)
{
    folder.WriteFile("top.reg");
    folder.WriteFile("notes.txt");
    folder.WriteFile("A\\a.reg");
    folder.WriteFile("A\\Deeper\\deep.reg");
    folder.WriteFile("B\\top.reg"); // the same name in two folders is listed twice
    folder.MakeFolder("folder.reg");

    // Four matches are expected: top.reg, A\a.reg, A\Deeper\deep.reg and B\top.reg. The file
    // notes.txt does not match the pattern, and the folder named folder.reg is searched but never
    // listed.
    files.FindFiles("*.reg", folder.Path());
    const auto listed = Entries(backUpList.get());
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed.front(), "top.reg");
    // Sub-folders come in the platform's order; within each, a folder's own files
    // come before its sub-folders'.
    const auto position = [&](const std::string& name) {
        return std::find(listed.begin(), listed.end(), name) - listed.begin();
    };
    EXPECT_LT(position("a.reg"), position("deep.reg"));
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "top.reg"), 2);
    // Matches for *.reg go only to the backup list.
    EXPECT_TRUE(Entries(langCombo.get()).empty());
    EXPECT_EQ(yields, 4); // once before each sub-folder: A, A\Deeper, B, folder.reg
}

TEST_F(FileRoutinesTest, LanguageFilesGoToTheLanguageListAndListingsAppend)
{
    folder.WriteFile("English.lng");
    // The folder is given once with a closing backslash and once without. Both calls find the
    // file, and the second adds to the list instead of replacing it.
    files.FindFiles("*.lng", folder.Path() + "\\");
    files.FindFiles("*.lng", folder.Path());
    EXPECT_EQ(Entries(langCombo.get()), (std::vector<std::string>{"English.lng", "English.lng"}));
    EXPECT_TRUE(Entries(backUpList.get()).empty());
}

TEST_F(FileRoutinesTest, RefusesShortPathsEmptyPatternsAndOverlongSearches)
{
    // A two-character path and an empty pattern are both refused without any message box.
    files.FindFiles("*.reg", "C:");
    files.FindFiles("", folder.Path());
    EXPECT_TRUE(messages.empty());

    // With its closing backslash, a folder and pattern of 260 characters are searched;
    // 261 are refused with the message and an empty title.
    const std::string pattern = "*.reg";
    const std::string base = folder.Path() + "\\";
    // The filler makes fits, plus one backslash and the pattern, exactly 260 characters. With a
    // 20-character base, the filler is 260 - 20 - 5 - 1 = 234 characters, so fits is 254
    // characters and the whole search is 254 + 1 + 5 = 260.
    const std::string fits = base + std::string(260 - base.size() - pattern.size() - 1, 'f');
    files.FindFiles(pattern, fits);
    EXPECT_TRUE(messages.empty());
    files.FindFiles(pattern, fits + "g");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Длина запроса поиска не должна превышать 260 символов.||" +
                               std::to_string(MB_ICONSTOP | MB_OK));
}

TEST_F(FileRoutinesTest, MovesDeletesAndNamesFolders)
{
    const std::string source = folder.WriteFile("from.reg", "x");
    // Both paths carry leading and trailing spaces. The checks below expect the move to succeed
    // all the same.
    files.MoveFileTo("  " + source + " ", " " + folder.Path() + "\\to.reg  ");
    EXPECT_FALSE(files.CheckFileExists(source));
    EXPECT_TRUE(files.CheckFileExists(folder.Path() + "\\to.reg"));
    // CheckFileExists is also true for a folder.
    EXPECT_TRUE(files.CheckFileExists(folder.Path()));

    files.FileDelete(folder.Path() + "\\to.reg");
    EXPECT_FALSE(files.CheckFileExists(folder.Path() + "\\to.reg"));

    const std::string temp = files.GetTempDirectory();
    ASSERT_FALSE(temp.empty());
    // The temporary folder ends in a backslash, while the system folder below does not.
    EXPECT_EQ(temp.back(), '\\');
    const std::string system = files.GetSystemDirectory();
    ASSERT_FALSE(system.empty());
    EXPECT_NE(system.back(), '\\');
    EXPECT_TRUE(files.CheckFileExists(system));
}

} // namespace
} // namespace zarnex
