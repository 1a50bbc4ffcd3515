// The window by keyboard alone: Tab and Shift+Tab through the visible controls in
// reading order, a focus mark on the XP button that has the focus, access keys, Space
// and Enter that click, the keyboard's ways to a row's popup.

#include "support/MainWindowFixture.h"
#include "win/MessagePump.h"

#include <commctrl.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace zarnex {
namespace {

namespace Id = ControlId;
using test::RegistrySandbox;

class KeyboardTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ::ShowWindow(window.Handle(), SW_SHOW);
        ::SetForegroundWindow(window.Handle());
        ::SetFocus(window.Handle());
    }

    void TearDown() override { Shift(false); }

    // A key as the keyboard sends it to the control with the focus, handled as the
    // program's own event loop handles it.
    void Press(UINT key)
    {
        const HWND target = ::GetFocus() ? ::GetFocus() : window.Handle();
        ::PostMessageA(target, WM_KEYDOWN, key, 1);
        if (key == VK_SPACE)
            ::PostMessageA(target, WM_CHAR, ' ', 1);
        ::PostMessageA(target, WM_KEYUP, key, 0xC0000001);
        DoEvents();
    }

    // Alt and a letter.
    void PressAlt(char letter)
    {
        ::PostMessageA(::GetFocus() ? ::GetFocus() : window.Handle(), WM_SYSCHAR, static_cast<WPARAM>(letter),
                       1 | (1 << 29));
        DoEvents();
    }

    static void Shift(bool down)
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }

    // The ids of the controls the focus visits, Tab after Tab.
    std::vector<int> TabStops(size_t count, bool backwards = false)
    {
        Shift(backwards);
        std::vector<int> visited;
        for (size_t i = 0; i < count; ++i) {
            Press(VK_TAB);
            visited.push_back(::GetDlgCtrlID(::GetFocus()));
        }
        Shift(false);
        return visited;
    }
};

TEST_F(KeyboardTest, TabMovesThroughTheVisibleControlsInReadingOrder)
{
    // A row to act on: the list's commands take the focus only then.
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    ClickCommand(0);
    ::SetFocus(window.Handle());
    const std::vector<int> menu = {Id::kCmdClean + 0, Id::kCmdClean + 1, Id::kCmdClean + 2, Id::kCmdClean + 8,
                                   Id::kCmdClean + 7, Id::kCmdClean + 3};
    std::vector<int> results = menu;
    results.insert(results.end(), {Id::kCList, Id::kCmdClean + 4, Id::kCmdClean + 6, Id::kCmdClean + 5});
    std::vector<int> round = results;
    round.push_back(Id::kCmdClean + 0); // and round again
    EXPECT_EQ(TabStops(round.size()), round);

    // Shift+Tab goes back the same way, from the first control to the last.
    const std::vector<int> back(results.rbegin(), results.rend());
    EXPECT_EQ(TabStops(back.size(), true), back);

    // Another panel: the menu, then that panel's controls.
    ClickCommand(2);
    ::SetFocus(window.Handle());
    std::vector<int> options = menu;
    // "Stop ignoring" is disabled while nothing is ignored.
    options.insert(options.end(), {Id::kChAutoClean, Id::kLangCombo, Id::kCmdLang, Id::kIgnoredList});
    EXPECT_EQ(TabStops(options.size()), options);

    // The Backup panel in the order it stands on screen: the folder, its picture and
    // Create; the files, Restore and Delete; the entries and Restore selected.
    ClickCommand(1);
    ::SetFocus(window.Handle());
    std::vector<int> backup = menu;
    backup.insert(backup.end(), {Id::kTxtDir, Id::kImage1 + 6, Id::kCmdBackup + 1, Id::kBackUpList,
                                 Id::kCmdBackup + 0, Id::kCmdBackup + 2, Id::kUndoList, Id::kCmdBackup + 3,
                                 Id::kCmdClean + 0});
    EXPECT_EQ(TabStops(backup.size()), backup);

    // About: its link to the README (the mail links show only with an address).
    ClickCommand(7);
    ::SetFocus(window.Handle());
    std::vector<int> about = menu;
    about.insert(about.end(), {Id::kLblWWW + 2, Id::kCmdClean + 0});
    EXPECT_EQ(TabStops(about.size()), about);
}

TEST_F(KeyboardTest, AHiddenPanelsControlsNeverActAndTheWindowKeepsAnswering)
{
    const auto shown = [&](int panel) {
        return (::GetWindowLongA(window.Control(Id::kXpf + panel), GWL_STYLE) & WS_VISIBLE) != 0;
    };
    // Options: Tab to "Automatic cleanup", Alt+S, then Space: the hidden box is not
    // ticked, holds no mouse, and the window still answers.
    ClickCommand(2);
    ::SetFocus(window.Control(Id::kChAutoClean));
    const LRESULT before = ::SendMessageA(window.Control(Id::kChAutoClean), BM_GETCHECK, 0, 0);
    PressAlt('s');
    EXPECT_TRUE(shown(0));
    EXPECT_EQ(messages.size(), 1u); // the scan ran, in one press
    const HWND focus = ::GetFocus();
    EXPECT_TRUE(focus != nullptr && ::IsWindowVisible(focus));
    Press(VK_SPACE);
    EXPECT_EQ(::SendMessageA(window.Control(Id::kChAutoClean), BM_GETCHECK, 0, 0), before);
    EXPECT_EQ(::GetCapture(), nullptr);
    PressAlt('o');
    EXPECT_TRUE(shown(2));

    // Backup: Tab to Create, Alt+S, Enter: no export starts from a hidden button.
    const auto backups = [&] {
        std::error_code none;
        size_t count = 0;
        for (auto it = std::filesystem::directory_iterator(window.ProgramFolder() + "\\Backups", none);
             it != std::filesystem::directory_iterator(); ++it)
            ++count;
        return count;
    };
    const size_t made = backups();
    ClickCommand(1);
    ::SetFocus(window.Button(Id::kCmdBackup + 1)->Handle());
    messages.clear();
    PressAlt('s');
    ASSERT_EQ(messages.size(), 1u); // the end of the scan, nothing else
    Press(VK_RETURN);
    EXPECT_EQ(backups(), made);
    for (const std::string& message : messages)
        EXPECT_EQ(message.find("backup"), std::string::npos) << message;
}

TEST_F(KeyboardTest, FromEveryPanelTabThenAltSScansAndTheKeysThatFollowStayInTheList)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    // Backup, Options, About: the panel's first control has the focus when it shows.
    for (const int command : {1, 2, 7}) {
        SCOPED_TRACE(command);
        ClickCommand(command);
        HWND focus = ::GetFocus();
        ASSERT_TRUE(focus != nullptr && ::IsWindowVisible(focus));
        Press(VK_TAB);
        messages.clear();
        PressAlt('s');
        EXPECT_EQ(messages.size(), 1u); // the end of the scan, and nothing else
        EXPECT_TRUE(::IsWindowVisible(window.Control(Id::kXpf + 0)));
        focus = ::GetFocus();
        EXPECT_TRUE(focus != nullptr && ::IsWindowVisible(focus));
        // Space and Enter act on what is shown: a shown control, or the list's popup.
        Press(VK_SPACE);
        Press(VK_RETURN);
        Press(VK_ESCAPE);
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(::FindWindowA("ZarnexTip", nullptr), nullptr);
    }
}

TEST_F(KeyboardTest, TheButtonWithTheFocusShowsAMark)
{
    xpcmdbutton& button = *window.Button(Id::kCmdClean + 1);
    RECT r{};
    ::GetClientRect(button.Handle(), &r);
    // The button as it draws itself, into memory.
    const auto picture = [&] {
        const HDC screen = ::GetDC(nullptr);
        const UniqueMemoryDc dc(::CreateCompatibleDC(screen));
        const UniqueGdiObject bitmap(::CreateCompatibleBitmap(screen, r.right, r.bottom));
        ::ReleaseDC(nullptr, screen);
        const HGDIOBJ old = ::SelectObject(dc.get(), bitmap.get());
        ::SendMessageA(button.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                pixels.push_back(::GetPixel(dc.get(), x, y));
        ::SelectObject(dc.get(), old);
        return pixels;
    };
    const std::vector<COLORREF> resting = picture();
    TabStops(2); // to the second menu button
    ASSERT_EQ(::GetFocus(), button.Handle());
    const std::vector<COLORREF> focused = picture();

    // The mark changes pixels on the line just inside the border, and nowhere else
    // but on the rectangle it draws.
    int changed = 0;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            if (resting[static_cast<size_t>(y * r.right + x)] != focused[static_cast<size_t>(y * r.right + x)]) {
                ++changed;
                const bool onMark = ((x == 3 || x == r.right - 4) && y >= 3 && y <= r.bottom - 4) ||
                                    ((y == 3 || y == r.bottom - 4) && x >= 3 && x <= r.right - 4);
                EXPECT_TRUE(onMark) << x << "," << y;
            }
    EXPECT_GT(changed, r.right / 2);

    TabStops(1);
    EXPECT_EQ(picture(), resting); // the mark leaves with the focus
}

TEST_F(KeyboardTest, AnAccessKeyClicksItsButton)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    PressAlt('s'); // "&Start Scan"
    EXPECT_EQ(messages.size(), 1u); // the end-of-scan message
    EXPECT_EQ(window.Results().Count(), 1u);

    PressAlt('o'); // "&Options"
    EXPECT_TRUE(::IsWindowVisible(window.Control(Id::kXpf + 2)));
    // A typed letter without Alt is no access key.
    ::SetFocus(window.Handle());
    ::PostMessageA(window.Handle(), WM_CHAR, 'b', 1);
    DoEvents();
    EXPECT_TRUE(::IsWindowVisible(window.Control(Id::kXpf + 2)));
}

// The way back to the results from another panel keeps them as they were left, ticks
// and all; Start Scan still scans in one press.
TEST_F(KeyboardTest, ScanResultsGoesBackToTheResultsAsTheyWereLeft)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abd");
    PressAlt('s');
    ASSERT_EQ(window.Results().Count(), 2u);
    window.Results().SetTicked(1, true);
    PressAlt('b'); // "&Backup", which recommends a backup first
    EXPECT_TRUE(::IsWindowVisible(window.Control(Id::kXpf + 1)));
    PressAlt('n'); // "Sca&n Results"
    EXPECT_TRUE(::IsWindowVisible(window.Control(Id::kXpf + 0)));
    ASSERT_EQ(window.Results().Count(), 2u);
    EXPECT_FALSE(window.Results().Row(0).Ticked);
    EXPECT_TRUE(window.Results().Row(1).Ticked);
    EXPECT_EQ(messages.size(), 1u) << "no second scan";
}

// A link and the folder picture are commands: Enter or Space opens what they open.
TEST_F(KeyboardTest, EnterAndSpaceOpenTheLinksAndTheFolderPicture)
{
    std::vector<std::string> opened;
    window.SetLinkOpener([&](const std::string& address, const std::string&) {
        opened.push_back(address);
        return true;
    });
    ClickCommand(7);
    ::SetFocus(window.Control(Id::kLblWWW + 2));
    Press(VK_RETURN);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("README"), std::string::npos) << opened[0];
    ClickCommand(1);
    ::SetFocus(window.Control(Id::kImage1 + 6));
    Press(VK_SPACE);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[1].find("Backups"), std::string::npos) << opened[1];
}

TEST_F(KeyboardTest, SpaceAndEnterPressTheFocusedButton)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    xpcmdbutton& start = *window.Button(Id::kCmdClean + 0);
    std::vector<short> keys;
    start.On().KeyDown = [&](short keyCode, short) { keys.push_back(keyCode); };
    TabStops(1);
    ASSERT_EQ(::GetFocus(), start.Handle());
    Press(VK_SPACE);
    EXPECT_EQ(messages.size(), 1u); // a scan ran and ended
    EXPECT_EQ(window.Results().Count(), 1u);
    ::SetFocus(start.Handle());
    Press(VK_RETURN);
    EXPECT_EQ(messages.size(), 2u); // and another
    EXPECT_EQ(keys, (std::vector<short>{VK_SPACE, VK_RETURN}));
}

TEST_F(KeyboardTest, TheKeyboardOpensARowsPopupAndEscClosesIt)
{
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\App", "v", files.Path() + "\\gone.exe");
    ClickCommand(0);
    ASSERT_EQ(window.Results().Count(), 1u);
    const HWND list = window.Control(Id::kCList);
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    const auto popup = [] { return ::FindWindowA("ZarnexTip", nullptr); };
    struct Way {
        const char* name;
        std::function<void()> press;
    };
    const std::vector<Way> ways = {
        {"Menu key", [&] { Press(VK_APPS); }},
        // Shift+F10: what the platform turns it into (a posted F10 would start menu mode).
        {"Shift+F10", [&] { ::SendMessageA(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), -1); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ::SetFocus(list);
        way.press();
        DoEvents();
        ASSERT_NE(popup(), nullptr);
        Press(VK_ESCAPE);
        EXPECT_EQ(popup(), nullptr);
        EXPECT_EQ(::GetFocus(), list);
    }
}

TEST_F(KeyboardTest, AfterAnotherWindowTheKeyboardIsBackOnTheControlThatHadIt)
{
    const HWND backup = window.Button(Id::kCmdClean + 1)->Handle();
    ::SetFocus(backup);
    // A window of its own, as a message box is, takes the keyboard and goes.
    const HWND other = ::CreateWindowExA(0, "STATIC", "box", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, window.Handle(),
                                         nullptr, nullptr, nullptr);
    ::SetActiveWindow(other);
    DoEvents();
    ASSERT_NE(::GetFocus(), backup);
    ::DestroyWindow(other);
    DoEvents();
    EXPECT_EQ(::GetFocus(), backup);
}

TEST_F(KeyboardTest, TheListShowsWhereTheKeyboardIsWhenTabEntersIt)
{
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\App", "v", files.Path() + "\\gone.exe");
    ClickCommand(0);
    ASSERT_EQ(window.Results().Count(), 1u);
    const HWND list = window.Control(Id::kCList);
    ListView_SetItemState(list, -1, 0, LVIS_FOCUSED | LVIS_SELECTED);
    ::SetFocus(list);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 0);
}

TEST_F(KeyboardTest, ThePopupsCommandIsReachedByTabAndItsAccessKeyIgnores)
{
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\App", "v", files.Path() + "\\gone.exe");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\App", "w", files.Path() + "\\gone too.exe");
    ClickCommand(0);
    ASSERT_EQ(window.Results().Count(), 2u);
    const HWND list = window.Control(Id::kCList);
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ::SetFocus(list);
    Press(VK_APPS);
    const HWND popup = ::FindWindowA("ZarnexTip", nullptr);
    ASSERT_NE(popup, nullptr);
    // The keyboard is in the popup; Tab brings it to the command.
    ASSERT_EQ(::GetFocus(), popup);
    EXPECT_EQ(TabStops(1), std::vector<int>{frmTip::kIgnoreLinkId});
    Press(VK_RETURN); // nothing rash: Enter on the popup ignores nothing
    ::SetFocus(popup);
    EXPECT_EQ(window.Results().Count(), 2u);

    PressAlt('a');
    for (int i = 0; i < 5; ++i)
        DoEvents();
    EXPECT_EQ(::FindWindowA("ZarnexTip", nullptr), nullptr);
    EXPECT_EQ(window.Results().Count(), 1u);
    EXPECT_EQ(::GetFocus(), list);
}

} // namespace
} // namespace zarnex
