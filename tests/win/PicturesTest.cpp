// The pictures at larger text sizes: drawn larger, not blown up.

#include "resource.h"
#include "win/Pictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace zarnex {
namespace {

SIZE SizeOf(const UniqueGdiObject& bitmap)
{
    // A failed GetObjectW leaves the zeroed BITMAP, so an invalid bitmap reads as 0 by 0.
    BITMAP info{};
    ::GetObjectW(bitmap.get(), sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

std::vector<COLORREF> Pixels(const UniqueGdiObject& bitmap)
{
    const SIZE size = SizeOf(bitmap);
    const UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    // GetPixel needs the bitmap selected into a memory DC; the old object is put back before the
    // DC goes away. Pixels come row by row, width times height of them.
    const HGDIOBJ old = ::SelectObject(dc.get(), bitmap.get());
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            pixels.push_back(::GetPixel(dc.get(), x, y));
    ::SelectObject(dc.get(), old);
    return pixels;
}

TEST(PicturesTest, EachTextSizeGetsThePictureAtItsOwnSize)
{
    struct Case {
        int id;
        int dpi;
        SIZE size;
    };
    // The square sizes follow dpi / 96: 32 px at 96 is 40 at 120, 48 at 144 and 64 at 192.
    const Case cases[] = {
        {IDB_SCAN, 96, {32, 32}},    {IDB_SCAN, 120, {40, 40}},    {IDB_SCAN, 144, {48, 48}},
        {IDB_SCAN, 192, {64, 64}},   {IDB_BANNER, 144, {194, 86}}, {IDB_TALL, 144, {90, 156}},
        {IDB_RESTORE, 144, {27, 29}}, {IDB_INFO, 144, {74, 74}},
    };
    for (const Case& c : cases) {
        const UniqueGdiObject picture = LoadPicture(c.id, c.dpi);
        ASSERT_TRUE(picture) << c.id;
        const SIZE size = SizeOf(picture);
        EXPECT_EQ(size.cx, c.size.cx) << c.id << " at " << c.dpi;
        EXPECT_EQ(size.cy, c.size.cy) << c.id << " at " << c.dpi;
    }
}

TEST(PicturesTest, TwiceTheTextSizeShowsThePictureDrawnAtTwiceItsSize)
{
    const UniqueGdiObject drawn(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_SCAN_2X), IMAGE_BITMAP,
                                             0, 0, LR_CREATEDIBSECTION));
    // Equal pixels show that the 192 dpi picture is the separately drawn double-size bitmap from
    // the test program's resources, not a stretched 32 px one.
    EXPECT_EQ(Pixels(LoadPicture(IDB_SCAN, 192)), Pixels(drawn));
}

} // namespace
} // namespace zarnex
