// Start-up of the main window over a sandboxed HKEY_LOCAL_MACHINE.

#include "program/ProgramInfo.h"
#include "window/frmMain.h"
#include "support/RegistrySandbox.h"
#include "win/ControlLook.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace zarnex {
namespace {

using test::RegistrySandbox;

// The settings key that start-up reads and writes, under the sandboxed HKEY_LOCAL_MACHINE.
constexpr char kKey[] = "Software\\Zarnex";

// Returns "<missing>" when the value does not exist, so an absent value can be told apart from an
// empty one.
std::string ReadText(const char* name)
{
    const auto raw = RegistrySandbox::ReadRaw(HKEY_LOCAL_MACHINE, kKey, name);
    if (!raw.exists)
        return "<missing>";
    // Drops the last byte, the terminator stored with the text, so "true" stored as five bytes
    // reads back as "true"; empty data yields an empty string instead of stepping before begin().
    return std::string(raw.data.begin(), raw.data.end() - (raw.data.empty() ? 0 : 1));
}

bool AutoCleanTicked(const frmMain& window)
{
    // Only BST_CHECKED counts as ticked; an indeterminate state reads as unticked.
    return ::SendMessageA(window.Control(ControlId::kChAutoClean), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

class frmMainStartupTest : public ::testing::Test {
protected:
    // A member, so each test gets a fresh sandbox built before its body runs and torn down after
    // it.
    RegistrySandbox sandbox;
};

TEST_F(frmMainStartupTest, FirstRunCreatesTheSettingsKeyWithoutAutoClean)
{
    frmMain window;
    ASSERT_TRUE(window.Create(SW_HIDE));

    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, kKey));
    EXPECT_EQ(ReadText("BackUpFolder"), ProgramFolder() + "\\Backups");
    EXPECT_EQ(ReadText("Language"), "English.lng");
    EXPECT_EQ(ReadText("AutoClean"), "<missing>");
    EXPECT_FALSE(AutoCleanTicked(window));
    EXPECT_EQ(window.Ini().INIFile(), ProgramFolder() + "\\Language\\English.lng");
}

TEST_F(frmMainStartupTest, OnlyTheExactTextTrueTicksAutomaticCleanup)
{
    // Only the exact lowercase "true" ticks the box; other casings, "1" and empty text all leave
    // it clear.
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"True", false}, {"TRUE", false}, {"1", false}, {"false", false}, {"", false},
    };
    for (const auto& [stored, ticked] : cases) {
        SCOPED_TRACE(stored);
        RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "AutoClean", stored);
        frmMain window;
        ASSERT_TRUE(window.Create(SW_HIDE));
        EXPECT_EQ(AutoCleanTicked(window), ticked);
        // The stored text is unchanged after Create, so start-up never normalises it.
        EXPECT_EQ(ReadText("AutoClean"), stored); // start-up only reads it
    }
}

TEST_F(frmMainStartupTest, KeepsAChosenLanguageAndReplacesAnEmptyOne)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "Language", "Russian.lng");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "BackUpFolder", "C:\\Old\\Backups");
    {
        frmMain window;
        ASSERT_TRUE(window.Create(SW_HIDE));
        EXPECT_EQ(ReadText("Language"), "Russian.lng");
        // BackUpFolder is replaced with the program folder's Backups even when another folder was
        // stored.
        EXPECT_EQ(ReadText("BackUpFolder"), ProgramFolder() + "\\Backups");
        EXPECT_EQ(window.Ini().INIFile(), ProgramFolder() + "\\Language\\Russian.lng");
    }
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kKey, "Language", "");
    frmMain window;
    ASSERT_TRUE(window.Create(SW_HIDE));
    EXPECT_EQ(ReadText("Language"), "English.lng");
}

TEST_F(frmMainStartupTest, TheCheckBoxWritesItsStateOnEveryChange)
{
    frmMain window;
    ASSERT_TRUE(window.Create(SW_HIDE));
    const HWND box = window.Control(ControlId::kChAutoClean);

    ::SendMessageA(box, BM_CLICK, 0, 0);
    EXPECT_EQ(ReadText("AutoClean"), "true");
    ::SendMessageA(box, BM_CLICK, 0, 0);
    EXPECT_EQ(ReadText("AutoClean"), "false");
}

TEST(ProgramFolderTest, KeepsTheBackslashOfADriveRootAndAppendsTailsAsTheyStand)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Program Files\\Zarnex\\zarnex.exe", "C:\\Program Files\\Zarnex"},
        {"C:\\zarnex.exe", "C:\\"},
        {"\\\\server\\share\\zarnex.exe", "\\\\server\\share"},
    };
    for (const auto& [file, folder] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(FolderOfProgramFile(file), folder);
    }
    // A tail is appended without checking for a separator, so the drive root "C:\" plus "\Backups"
    // gives a doubled backslash.
    EXPECT_EQ(FolderOfProgramFile("C:\\zarnex.exe") + "\\Backups", "C:\\\\Backups");
}

TEST_F(frmMainStartupTest, TheWindowIsTheDialogFaceBehindItsPanels)
{
    // No band of the desktop's colour between the panels and the status bar.
    frmMain window;
    ASSERT_TRUE(window.Create(SW_HIDE));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(::GetClassLongPtrA(window.Handle(), GCLP_HBRBACKGROUND)),
              ::GetSysColorBrush(COLOR_BTNFACE));
}

TEST_F(frmMainStartupTest, AnotherSchemeChosenWhileTheWindowIsOpenTakesEffectAtOnce)
{
    frmMain window;
    ASSERT_TRUE(window.Create(SW_HIDE));
    const HWND list = window.Control(ControlId::kCList);
    const HWND link = window.Control(ControlId::kLblWWW + 2);
    // Recorded before the scheme changes, so the test can check that restoring the scheme brings
    // this exact colour back.
    const COLORREF designBlue = ListView_GetTextColor(list);

    // A high-contrast scheme: white on black, links in yellow.
    const int roles[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HOTLIGHT};
    // The current colours are kept so the system scheme can be put back afterwards, because
    // SetSysColors changes it for every window.
    COLORREF saved[3];
    for (size_t i = 0; i < 3; ++i)
        saved[i] = ::GetSysColor(roles[i]);
    const COLORREF contrast[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 0)};
    ASSERT_TRUE(::SetSysColors(3, roles, contrast));
    ::SendMessageA(window.Handle(), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(ListView_GetTextColor(list), RGB(255, 255, 255));
    EXPECT_EQ(TextColour(link), std::optional<COLORREF>(RGB(255, 255, 0)));

    // The default scheme again: the design's own colours again.
    ASSERT_TRUE(::SetSysColors(3, roles, saved));
    ::SendMessageA(window.Handle(), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(ListView_GetTextColor(list), designBlue);
    // Once the default scheme is restored, the link returns to its design blue instead of keeping
    // the yellow.
    EXPECT_EQ(TextColour(link), std::optional<COLORREF>(RGB(0, 0, 192)));
}

} // namespace
} // namespace zarnex
