// The XP-style button: its looks, drawn into memory, and its state machine, driven
// with the messages the platform sends.

#include "controls/xpcmdbutton.h"
#include "win/UniqueHandle.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include <set>

namespace zarnex {
namespace {

// Converts 0xRRGGBB to a COLORREF, which keeps red in its low byte. For example, 0x123456 becomes
// RGB(0x12, 0x34, 0x56).
COLORREF Hex(unsigned rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A 32-bit surface to paint into and read back.
class Surface {
public:
    // A negative height makes the DIB top-down, so At(x, y) counts rows from the top, as the pixel
    // tables do.
    Surface(int width, int height) : dc_(::CreateCompatibleDC(nullptr))
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        // The bits pointer goes unused, because pixels are read back through GetPixel on the
        // memory DC.
        bitmap_.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        // The previous bitmap is kept so the destructor can select it back. bitmap_ is destroyed
        // before dc_, and a bitmap still selected into a DC cannot be deleted.
        old_ = ::SelectObject(dc_.get(), bitmap_.get());
    }
    ~Surface() { ::SelectObject(dc_.get(), old_); }
    HDC Dc() const { return dc_.get(); }
    COLORREF At(int x, int y) const { return ::GetPixel(dc_.get(), x, y); }

private:
    UniqueMemoryDc dc_;
    UniqueGdiObject bitmap_;
    HGDIOBJ old_ = nullptr;
};

// Every step in the tables calls Send or reaches the button and its counters through this fixture,
// so the members are public.
class xpcmdbuttonTest : public ::testing::Test {
public: // the steps of a table act on the fixture

    // The popup host is never shown, and it is large enough for the button's rectangle.
    UniqueWindow host{::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr)};
    xpcmdbutton button;
    int clicks = 0;
    int mouseOuts = 0;

    void SetUp() override
    {
        // The rectangle is 97×25 (107−10 by 35−10). That is why the mouse step at (97, 25) tests
        // the far edge.
        ASSERT_TRUE(button.Create(host.get(), 7, RECT{10, 10, 107, 35}, "Start Clean", nullptr));
        // mouseOuts counts each MouseOut callback, so the hover test can check that the timer
        // fires it exactly once.
        button.On().MouseOut = [this] { ++mouseOuts; };
        // The host hears clicks as WM_COMMAND: count them through a subclass.
        ::SetWindowLongPtrA(host.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::SetWindowLongPtrA(host.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostProc));
    }

    // The button's clicks reach the host as WM_COMMAND with BN_CLICKED, and the fixture pointer in
    // GWLP_USERDATA receives the count. All messages then go to DefWindowProcA instead of the
    // original STATIC procedure.
    static LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            ++reinterpret_cast<xpcmdbuttonTest*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA))->clicks;
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    }

    // keys fills wParam with the MK_ flags, and the coordinates are packed client-relative into
    // lParam.
    void Send(UINT message, WPARAM keys, int x, int y) { ::SendMessageA(button.Handle(), message, keys, MAKELPARAM(x, y)); }
};

// Each row renders one cell at the native 18×21 size on a fresh surface and checks a single pixel
// against its expected colour.
TEST_F(xpcmdbuttonTest, EachCellShowsItsLookAtItsOwnSize)
{
    struct Pixel {
        short cell;
        int x, y;
        unsigned rgb;
    };
    const Pixel pixels[] = {
        {0, 3, 0, 0x003C74},  {0, 14, 20, 0x003C74}, {0, 0, 3, 0x003C74},  {0, 17, 17, 0x003C74},
        {0, 0, 0, 0xDDD7C5},  {0, 1, 0, 0x65869F},   {0, 2, 0, 0x225583},  {0, 17, 0, 0xE1DCCA},
        {0, 17, 20, 0xF9F8F2}, {0, 0, 20, 0xECEAD9}, {0, 8, 1, 0xFFFFFF},  {0, 8, 10, 0xF3F3EF},
        {0, 8, 19, 0xD6D0C5}, {1, 8, 1, 0xD1CCC1},   {1, 8, 19, 0xF2F1EE}, {1, 3, 0, 0x003C74},
        {2, 8, 10, 0xF5F4EA}, {2, 0, 0, 0xFFFFFF},   {2, 8, 0, 0xC9C7BA},  {3, 8, 1, 0xFFF0CF},
        {3, 8, 2, 0xFDD889},  {3, 1, 3, 0xFEDF9A},   {3, 16, 17, 0xF9B435}, {3, 8, 19, 0xE59700},
        {4, 8, 1, 0xCEE7FF},  {4, 8, 18, 0x89ADE4},  {4, 8, 19, 0x6982EE}, {4, 3, 0, 0x003C74},
    };
    for (const auto& p : pixels) {
        // A new surface for each pixel means no earlier render can leave colour behind.
        Surface surface(18, 21);
        button.RenderCell(surface.Dc(), p.cell, 18, 21);
        EXPECT_EQ(surface.At(p.x, p.y), Hex(p.rgb)) << "cell " << p.cell << " at " << p.x << "," << p.y;
    }
}

// Cells 0, 3 and 4 are stretched to both button sizes the window uses. Each must keep its 3×3
// corners, its one-pixel outline and the rim row or column next to the outline.
TEST_F(xpcmdbuttonTest, StretchedCellsKeepTheirRims)
{
    // The window's buttons: 97 x 25 in the menu, 105 x 17 under the list.
    for (const SIZE size : {SIZE{97, 25}, SIZE{105, 17}}) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        const int W = size.cx;
        const int H = size.cy;
        for (const short cell : {short{0}, short{3}, short{4}}) {
            Surface native(18, 21);
            button.RenderCell(native.Dc(), cell, 18, 21);
            Surface big(W, H);
            button.RenderCell(big.Dc(), cell, W, H);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) {
                    EXPECT_EQ(big.At(x, y), native.At(x, y));                         // top-left
                    // The native bottom-right corner starts at (15, 18), which is 18−3 and 21−3.
                    EXPECT_EQ(big.At(W - 3 + x, H - 3 + y), native.At(15 + x, 18 + y)); // bottom-right
                }
            // The sample columns are just past the left corner, the middle, and just before the
            // right corner.
            for (const int x : {3, W / 2, W - 4}) {
                EXPECT_EQ(big.At(x, 0), Hex(0x003C74));
                EXPECT_EQ(big.At(x, H - 1), Hex(0x003C74));
                EXPECT_EQ(big.At(x, 1), native.At(8, 1)); // rims keep their rows
                EXPECT_EQ(big.At(x, H - 2), native.At(8, 19));
            }
            // The side rims keep their columns: each pixel next to the outline is
            // one of the cell's own in that column.
            std::set<COLORREF> rimColumn;
            // Rows 3 through 17 are the native side between the two 3-pixel corners (21 − 3 − 1 =
            // 17).
            for (int y = 3; y <= 17; ++y)
                rimColumn.insert(native.At(1, y));
            for (int y = 3; y <= H - 4; ++y) {
                EXPECT_EQ(big.At(0, y), Hex(0x003C74));
                EXPECT_EQ(big.At(W - 1, y), Hex(0x003C74));
                // Stretching may repeat or skip rows, so each rim pixel only has to match a colour
                // from that native column.
                EXPECT_TRUE(rimColumn.count(big.At(1, y))) << "row " << y;
            }
        }
    }
}

// The steps run in order on one button, so each expected cell depends on every step before it.
TEST_F(xpcmdbuttonTest, TheLookFollowsTheMouse)
{
    struct Step {
        const char* what;
        std::function<void(xpcmdbuttonTest&)> act;
        short cell;
    };
    // Dragging outside with the left button held keeps the pressed look, while moving with the
    // right button held shows hot. A point on the far edge counts as inside. State 2 keeps the
    // highlighted look, and enabling returns to it.
    const std::vector<Step> steps = {
        {"created", [](auto&) {}, xpcmdbutton::kNormal},
        {"move inside", [](auto& t) { t.Send(WM_MOUSEMOVE, 0, 5, 5); }, xpcmdbutton::kHot},
        {"left down", [](auto& t) { t.Send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5); }, xpcmdbutton::kPressed},
        {"move with left held", [](auto& t) { t.Send(WM_MOUSEMOVE, MK_LBUTTON, 6, 5); }, xpcmdbutton::kPressed},
        {"move outside, held", [](auto& t) { t.Send(WM_MOUSEMOVE, MK_LBUTTON, 500, 5); }, xpcmdbutton::kPressed},
        {"left up", [](auto& t) { t.Send(WM_LBUTTONUP, 0, 5, 5); }, xpcmdbutton::kNormal},
        {"right down", [](auto& t) { t.Send(WM_RBUTTONDOWN, MK_RBUTTON, 5, 5); }, xpcmdbutton::kPressed},
        {"move with right held", [](auto& t) { t.Send(WM_MOUSEMOVE, MK_RBUTTON, 5, 6); }, xpcmdbutton::kHot},
        {"right up", [](auto& t) { t.Send(WM_RBUTTONUP, 0, 5, 6); }, xpcmdbutton::kNormal},
        {"right edge is inside", [](auto& t) { t.Send(WM_MOUSEMOVE, 0, 97, 25); }, xpcmdbutton::kHot},
        {"state 1", [](auto& t) { t.button.State(1); }, xpcmdbutton::kHighlighted},
        {"state 2 keeps it", [](auto& t) { t.button.State(2); }, xpcmdbutton::kHighlighted},
        {"disabled", [](auto& t) { t.button.Enabled(false); }, xpcmdbutton::kDisabled},
        {"enabled", [](auto& t) { t.button.Enabled(true); }, xpcmdbutton::kHighlighted},
        {"state 0", [](auto& t) { t.button.State(0); }, xpcmdbutton::kNormal},
    };
    // Each step acts first and is then checked, and a failure names the step.
    for (const auto& step : steps) {
        step.act(*this);
        EXPECT_EQ(button.ShownCell(), step.cell) << step.what;
    }
}

// The cursor is moved far from the button, and a hover-timer tick is then sent directly. The tick
// drops the hot look, fires MouseOut once and stops the timer.
TEST_F(xpcmdbuttonTest, TheHoverCheckFindsTheMouseGone)
{
    ::SetCursorPos(2000, 1500);
    Send(WM_MOUSEMOVE, 0, 5, 5);
    ASSERT_EQ(button.ShownCell(), xpcmdbutton::kHot);
    ::SendMessageA(button.Handle(), WM_TIMER, xpcmdbutton::kHoverTimer, 0);
    EXPECT_EQ(button.ShownCell(), xpcmdbutton::kNormal);
    EXPECT_EQ(mouseOuts, 1);
    // KillTimer fails when the timer is already gone, which is how the test shows the tick stopped
    // it.
    EXPECT_FALSE(::KillTimer(button.Handle(), xpcmdbutton::kHoverTimer)) << "the timer stops";
}

// Only a left press released over the button counts as a click. A release at x = 500 and a
// right-button pair add nothing.
TEST_F(xpcmdbuttonTest, ClicksComeFromTheLeftButtonReleasedOverIt)
{
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
    Send(WM_LBUTTONUP, 0, 5, 5);
    EXPECT_EQ(clicks, 1);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
    Send(WM_LBUTTONUP, 0, 500, 5); // released elsewhere
    Send(WM_RBUTTONDOWN, MK_RBUTTON, 5, 5);
    Send(WM_RBUTTONUP, 0, 5, 5);
    EXPECT_EQ(clicks, 1);
    // Space and Enter press it, once each, as they do a push button.
    for (const WPARAM key : {WPARAM{VK_SPACE}, WPARAM{VK_RETURN}}) {
        ::SendMessageA(button.Handle(), WM_KEYDOWN, key, 0);
        ::SendMessageA(button.Handle(), WM_CHAR, key, 0);
        ::SendMessageA(button.Handle(), WM_KEYUP, key, 0);
    }
    // The key down, character and key up of one key give a single click, so two keys give two, on
    // top of the earlier click.
    EXPECT_EQ(clicks, 3);
}

// The window text and Caption stay in step in both directions: setting either one shows up in the
// other.
TEST_F(xpcmdbuttonTest, TheWindowTextIsTheCaptionBothWays)
{
    // What screen readers and the dialog manager read, and what the host may set.
    char text[64] = {};
    ::GetWindowTextA(button.Handle(), text, sizeof text);
    EXPECT_STREQ(text, "Start Clean");
    ::SetWindowTextA(button.Handle(), "&Stop");
    EXPECT_EQ(button.Caption(), "&Stop");
    button.Caption("Go");
    ::GetWindowTextA(button.Handle(), text, sizeof text);
    EXPECT_STREQ(text, "Go");
}

} // namespace
} // namespace zarnex
