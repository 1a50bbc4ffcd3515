// The window's layout rules and the maximize-button hook, on a real main window.

#include "window/ListColumns.h"
#include "window/MaxMinClose.h"
#include "support/MainWindowFixture.h"
#include "win/Text.h"
#include "win/MessagePump.h"
#include "win/Twips.h"

#include <commctrl.h>

namespace zarnex {
namespace {

class WindowLayoutTest : public test::MainWindowFixture {
protected:
    // A control's place in its container, in twips (rounded to the pixel).
    RECT Place(int id) const
    {
        const HWND control = window.Control(id);
        RECT r;
        ::GetWindowRect(control, &r);
        ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    void ResizeTo(int widthPixels, int heightPixels)
    {
        ::SetWindowPos(window.Handle(), nullptr, 0, 0, widthPixels, heightPixels, SWP_NOMOVE | SWP_NOZORDER);
    }

    static int Px(double twips) { return TwipsToPixels(twips); }

    int ColumnWidth(int column) const { return ListView_GetColumnWidth(window.Control(ControlId::kCList), column); }

    // A point of the title bar where the window says its maximize button is.
    POINT MaximizeButton() const
    {
        RECT r;
        ::GetWindowRect(window.Handle(), &r);
        for (int y = r.top; y < r.top + 40; ++y)
            for (int x = r.right - 1; x > r.right - 120; --x)
                if (::SendMessageA(window.Handle(), WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTMAXBUTTON)
                    return POINT{x - 3, y + 3};
        return POINT{-1, -1};
    }
};

TEST_F(WindowLayoutTest, ControlsFollowTheWindowsSize)
{
    for (const SIZE size : {SIZE{700, 480}, SIZE{900, 700}, SIZE{1000, 740}}) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        ResizeTo(size.cx, size.cy);
        const double W = PixelsToTwips(size.cx);
        const double H = PixelsToTwips(size.cy);
        const RECT list = Place(ControlId::kCList);
        EXPECT_EQ(list.right - list.left, Px(W - 2650));
        EXPECT_EQ(list.bottom - list.top, Px(H - 2300));
        const double L = PixelsToTwips(list.bottom - list.top);
        EXPECT_EQ(Place(ControlId::kXpf + 0).right - Place(ControlId::kXpf + 0).left, Px(W - 500));
        EXPECT_EQ(Place(ControlId::kXpf + 4).bottom - Place(ControlId::kXpf + 4).top, Px(H - 740));
        for (const int button : {4, 5, 6})
            EXPECT_EQ(Place(ControlId::kCmdClean + button).top, Px(L + 330)) << button;
        EXPECT_EQ(Place(ControlId::kCmdClean + 5).left, Px(W - 4470));
        EXPECT_EQ(Place(ControlId::kXpf + 5).top, Px(L + 600));
        EXPECT_EQ(Place(ControlId::kCmdClean + 3).top, Px(L + 800));
        EXPECT_EQ(Place(ControlId::kCmdClean + 7).top, Px(L + 100));
        EXPECT_EQ(Place(ControlId::kImage2).left, Px(W - 3500));
        EXPECT_EQ(Place(ControlId::kXpf + 9).top, Px(L + 600));
        for (const int panel : {1, 2, 3})
            EXPECT_EQ(Place(ControlId::kXpf + panel).bottom - Place(ControlId::kXpf + panel).top, Px(H - 740));
        // Controls without a rule keep their design place.
        EXPECT_EQ(Place(ControlId::kCmdClean + 0).top, Px(480));
    }
}

TEST_F(WindowLayoutTest, SizesThatWouldBeNegativeAreRefusedOneByOne)
{
    ResizeTo(800, 600);
    const RECT before = Place(ControlId::kCList);
    ::ShowWindow(window.Handle(), SW_MINIMIZE); // the border stops at the design size; a minimized window is smaller
    RECT minimized{};
    ::GetWindowRect(window.Handle(), &minimized);
    ASSERT_LT(minimized.bottom - minimized.top, 100);
    const RECT after = Place(ControlId::kCList);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    // The moves still happen: the buttons follow the list's (unchanged) height.
    const double L = PixelsToTwips(after.bottom - after.top);
    EXPECT_EQ(Place(ControlId::kCmdClean + 5).left, Px(PixelsToTwips(minimized.right - minimized.left) - 4470));
    EXPECT_EQ(Place(ControlId::kCmdClean + 4).top, Px(L + 330));
}

TEST_F(WindowLayoutTest, TheBorderResizesTheWindowFromItsDesignSizeUp)
{
    const LONG style = ::GetWindowLongW(window.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    RECT design{};
    ::GetWindowRect(window.Handle(), &design);
    ResizeTo(300, 200);
    RECT r{};
    ::GetWindowRect(window.Handle(), &r);
    EXPECT_EQ(r.right - r.left, design.right - design.left);
    EXPECT_EQ(r.bottom - r.top, design.bottom - design.top);
}

TEST_F(WindowLayoutTest, AtTheDesignSizeTheColumnsFitTheList)
{
    const HWND list = window.Control(ControlId::kCList);
    RECT client{};
    ::GetClientRect(list, &client);
    int sum = 0;
    for (int column = 0; column < static_cast<int>(kNormalColumns.size()); ++column)
        sum += ColumnWidth(column);
    EXPECT_LE(sum, client.right);
    EXPECT_FALSE(::GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL) << "a horizontal scroll bar on an empty list";

    // Rows enough to bring the vertical bar: the columns still fit beside it.
    ClickCommand(0);
    for (int i = 0; i < 60; ++i) {
        ResultRow row;
        row.RootName = "HKEY_CURRENT_USER";
        row.KeyPath = "Software\\Vendor\\Application " + std::to_string(i);
        row.ValueName = "Path";
        row.ValueText = "C:\\Program Files\\Vendor\\Application\\app.exe";
        window.Results().Append(std::move(row));
    }
    window.Results().Flush();
    DoEvents();
    EXPECT_TRUE(::GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(::GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL) << "a horizontal scroll bar beside the vertical one";
}

// The columns follow their rows: at the design size the key and the value get the room
// (the root by its short name, whole in its tip); in a wide window every text shows whole.
TEST_F(WindowLayoutTest, TheColumnsGiveTheRoomToTheTextsThatNeedIt)
{
    const std::string gone = "C:\\windows\\zarnex-gone-launcher.exe"; // no program's folder gone
    test::RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Zarnex Tests\\Vendor Application", "Tool", gone);
    test::RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Zarnex Tests\\Vendor Application", "Theme", "dark");
    ClickCommand(0);
    ASSERT_EQ(window.Results().Count(), 1u);
    const HWND list = window.Control(ControlId::kCList);
    const auto textWidth = [&](int column) {
        const std::wstring text = Widen(window.Results().CellTextOf(window.Results().Row(0), column));
        return static_cast<int>(::SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
    };
    RECT client{};
    ::GetClientRect(list, &client);
    EXPECT_TRUE(ShowsShortRoots(list));
    EXPECT_EQ(window.Results().CellTextOf(window.Results().Row(0), 0), "HKCU");
    EXPECT_GT(ColumnWidth(1) + ColumnWidth(3), client.right * 2 / 5) << "the key and the value share the most";
    EXPECT_GE(ColumnWidth(4), textWidth(4)) << "the kind whole";

    // Wide enough for all of it: every text whole, the roots by their names.
    ResizeTo(std::min(1200, ::GetSystemMetrics(SM_CXSCREEN)), 600);
    DoEvents();
    ::GetClientRect(list, &client);
    int needed = 40; // the tick's box, and a little room for each column's padding
    for (int column = 0; column < 5; ++column)
        needed += textWidth(column) + 16;
    ASSERT_LT(needed, client.right) << "the screen is too narrow for this test";
    EXPECT_FALSE(ShowsShortRoots(list));
    for (int column = 0; column < 5; ++column)
        EXPECT_GE(ColumnWidth(column), textWidth(column)) << column;
}

TEST_F(WindowLayoutTest, EveryHeadingFitsItsColumnInEveryLanguage)
{
    const HWND list = window.Control(ControlId::kCList);
    for (const char* language : {"Russian", "English"}) {
        SCOPED_TRACE(language);
        ClickCommand(2);
        Choose(ControlId::kLangCombo, language);
        Click(ControlId::kCmdLang);
        for (int column = 0; column < 5; ++column) {
            wchar_t text[128] = L"";
            LVCOLUMNW heading{};
            heading.mask = LVCF_TEXT;
            heading.pszText = text;
            heading.cchTextMax = 128;
            ASSERT_TRUE(::SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&heading)));
            const int needed = static_cast<int>(::SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text)));
            EXPECT_GE(ColumnWidth(column), needed + 12) << column;
        }
    }
}

TEST_F(WindowLayoutTest, TheMaximizeButtonSwitchesTheColumnSets)
{
    // The root, the value's name and the kind as the set designs them (the program's
    // column hidden while no row has one); the key and the value share the rest of the
    // list, room for a vertical bar kept: no horizontal bar, no room left empty.
    const auto expect = [&](const std::array<double, 6>& set) {
        const HWND list = window.Control(ControlId::kCList);
        RECT client{};
        ::GetClientRect(list, &client);
        const int room = client.right - ((::GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) ? 0 : ::GetSystemMetrics(SM_CXVSCROLL));
        int sum = 0;
        // The wide set in a list of the normal width (the button pressed, the window
        // not maximized) does not fit: every column gives way there.
        const bool fits = &set == &kNormalColumns || ::IsZoomed(window.Handle());
        for (int column = 0; column < static_cast<int>(set.size()); ++column) {
            sum += ColumnWidth(column);
            if (fits && column != 1 && column != 3) {
                EXPECT_EQ(ColumnWidth(column), column == 5 ? 0 : Px(set[static_cast<size_t>(column)])) << column;
            }
        }
        EXPECT_EQ(sum, room);
        if (fits) {
            EXPECT_GT(ColumnWidth(1), Px(set[1]) / 4);
            EXPECT_GT(ColumnWidth(3), Px(set[3]) / 4);
        }
    };
    expect(kNormalColumns);
    ::ShowWindow(window.Handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(window.Handle());
    DoEvents();
    const POINT button = MaximizeButton();
    ASSERT_NE(button.x, -1) << "no maximize button found on the title bar";
    RECT before;
    ::GetWindowRect(window.Handle(), &before);

    // A real press on the button, released elsewhere: the set changes, the window does not.
    PressAndRelease(button, POINT{before.left + 200, before.top + 200});
    expect(kWideColumns);
    EXPECT_TRUE(WideColumns());
    PressAndRelease(button, POINT{before.left + 200, before.top + 200});
    expect(kNormalColumns);
    RECT after;
    ::GetWindowRect(window.Handle(), &after);
    EXPECT_TRUE(::EqualRect(&before, &after));

    // A click on the button itself maximizes the window and switches the set once.
    PressAndRelease(button, button);
    expect(kWideColumns);
    EXPECT_TRUE(::IsZoomed(window.Handle()));

    // A double click on the title bar restores it, and the set follows.
    RECT maximized;
    ::GetWindowRect(window.Handle(), &maximized);
    POINT caption{-1, -1};
    for (int x = maximized.left + 60; x < maximized.right && caption.x < 0; x += 10)
        for (int y = maximized.top; y < maximized.top + 40 && caption.x < 0; ++y)
            if (::SendMessageA(window.Handle(), WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCAPTION)
                caption = POINT{x, y + 2};
    ASSERT_NE(caption.x, -1) << "no title bar found";
    ::Sleep(::GetDoubleClickTime() + 50);
    ::SendMessageA(window.Handle(), WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(caption.x, caption.y));
    DoEvents();
    expect(kNormalColumns);
    EXPECT_FALSE(WideColumns());
}

} // namespace
} // namespace zarnex
