// The XP-style group box, drawn into memory.

#include "controls/xpgroupbox.h"
#include "win/UniqueHandle.h"
#include "win/Twips.h"

#include <set>

#include <gtest/gtest.h>

namespace zarnex {
namespace {

// kLine is the frame's colour, kLight the paler corner pixels, and kWhite the background set in
// the tests.
constexpr COLORREF kLine = RGB(208, 208, 191);
constexpr COLORREF kLight = RGB(211, 211, 197);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class xpgroupboxTest : public ::testing::Test {
protected:
    UniqueWindow host{::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr)};
    // The window's font: MS Sans Serif 8.25.
    UniqueGdiObject font{::CreateFontA(-TwipsToPixels(8.25 * 20), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 204,
                                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                       "MS Sans Serif")};
    xpgroupbox box;

    // The box as drawn, read back pixel by pixel.
    std::vector<std::vector<COLORREF>> Draw()
    {
        // The box is painted through DrawFrame into an off-screen bitmap the size of its client
        // area. Pixels are returned row-first, as [y][x].
        RECT client;
        ::GetClientRect(box.Handle(), &client);
        // The screen DC only supplies a compatible format and is released as soon as the bitmap
        // exists.
        const HDC screen = ::GetDC(nullptr);
        const UniqueMemoryDc dc(::CreateCompatibleDC(screen));
        const UniqueGdiObject bitmap(::CreateCompatibleBitmap(screen, client.right, client.bottom));
        ::ReleaseDC(nullptr, screen);
        // The old object is selected back before returning. bitmap is destroyed before dc and must
        // no longer be selected when it is.
        const HGDIOBJ old = ::SelectObject(dc.get(), bitmap.get());
        box.DrawFrame(dc.get());
        std::vector<std::vector<COLORREF>> pixels(client.bottom, std::vector<COLORREF>(client.right));
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                pixels[y][x] = ::GetPixel(dc.get(), x, y);
        ::SelectObject(dc.get(), old);
        return pixels;
    }
};

// In a 209×41 box, the top line runs at half the title's height, outside the title's span, with
// the other three lines at the edges.
TEST_F(xpgroupboxTest, TheInfoFrameHasItsLinesWhereTheTitleSaysSo)
{
    ASSERT_TRUE(box.Create(host.get(), 1, RECT{0, 0, 209, 41}, "Info", static_cast<HFONT>(font.get())));
    box.BackColor(kWhite);
    const RECT title = box.TitleRect();
    // A title of 12 or 13 pixels puts the top line at y = 6.
    ASSERT_EQ((title.bottom - title.top) / 2, 6);
    const auto p = Draw();
    const int W = 209;
    const int H = 41;

    // Columns 3 through W−4 leave out the three corner pixels at each end.
    for (int x = 3; x <= W - 4; ++x) {
        const bool underTitle = x >= title.left && x < title.right;
        if (!underTitle) {
            EXPECT_EQ(p[6][x], kLine) << "top line at x " << x;
        }
        EXPECT_EQ(p[H - 1][x], kLine) << "bottom line at x " << x;
    }
    // Rows 9 through 37 (H−4) leave out the corners.
    for (int y = 9; y <= 37; ++y) {
        EXPECT_EQ(p[y][0], kLine) << "left line at y " << y;
        EXPECT_EQ(p[y][W - 1], kLine) << "right line at y " << y;
    }
    // The corners, from the frame picture; the light pixels on the right.
    EXPECT_EQ(p[6][0], kWhite);
    EXPECT_EQ(p[6][2], kLine);
    EXPECT_EQ(p[8][0], kLine);
    EXPECT_EQ(p[7][W - 3], kLight);
    EXPECT_EQ(p[8][W - 1], kLight);
    EXPECT_EQ(p[H - 3][W - 2], kLight);
    EXPECT_EQ(p[H - 1][W - 3], kLine);
    // Above the top line and inside, the background.
    EXPECT_EQ(p[2][W - 10], kWhite);
    EXPECT_EQ(p[20][100], kWhite);
    // One pixel inside the title's left edge sits on the top line's row but must not be
    // line-coloured.
    EXPECT_NE(p[6][title.left + 1], kLine) << "the title hides the top line";
}

// Without BackColor, the box fills with yellow. A longer caption moves the title's right edge, and
// the top line restarts just past it.
TEST_F(xpgroupboxTest, ANewBoxIsYellowAndALongerTitleWidensTheGap)
{
    ASSERT_TRUE(box.Create(host.get(), 1, RECT{0, 0, 300, 60}, "Info", static_cast<HFONT>(font.get())));
    EXPECT_EQ(Draw()[30][150], RGB(255, 255, 0));
    const LONG shortTitle = box.TitleRect().right;
    box.Caption("Create Registry BackUp");
    const RECT longTitle = box.TitleRect();
    EXPECT_GT(longTitle.right, shortTitle);
    const auto p = Draw();
    // Two pixels inside the new right edge, there is no line; one pixel past it, the line returns.
    EXPECT_NE(p[6][longTitle.right - 2], kLine);
    EXPECT_EQ(p[6][longTitle.right + 1], kLine);
}

TEST_F(xpgroupboxTest, DisablingGreysTheTitleAndKeepsTheFrame)
{
    ASSERT_TRUE(box.Create(host.get(), 1, RECT{0, 0, 209, 41}, "Info", static_cast<HFONT>(font.get())));
    box.BackColor(kWhite);
    // The test collects every colour inside the title rectangle, so it only needs the expected
    // text colour to appear somewhere among them.
    const auto colours = [&](const std::vector<std::vector<COLORREF>>& p) {
        std::set<COLORREF> found;
        const RECT title = box.TitleRect();
        for (int y = title.top; y < title.bottom; ++y)
            for (int x = title.left; x < title.right; ++x)
                found.insert(p[y][x]);
        return found;
    };
    EXPECT_TRUE(colours(Draw()).count(RGB(0, 70, 213)));
    box.Enabled(false);
    const auto p = Draw();
    EXPECT_TRUE(colours(p).count(RGB(161, 161, 146)));
    // The left line is checked at row 20 after disabling, showing the frame keeps its colour.
    EXPECT_EQ(p[20][0], kLine);
}

} // namespace
} // namespace zarnex
