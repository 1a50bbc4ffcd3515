/*
 * Loads a bitmap resource for the screen's dpi. Up to 96 dpi it takes the plain bitmap. Above that
 * it takes the double-size one, returned as is when it already has the wanted size, and otherwise
 * scaled down with halftoning into a new screen-compatible bitmap.
 */
#include "win/Pictures.h"

#include "resource.h"

#include <windows.h>

#include <cmath>

namespace zarnex {

namespace {

HBITMAP LoadBitmapResource(int id)
{
    return static_cast<HBITMAP>(
        ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0));
}

} // namespace

UniqueGdiObject LoadPicture(int id, int dpi)
{
    if (dpi <= 96)
        return UniqueGdiObject(LoadBitmapResource(id));
    UniqueGdiObject large(LoadBitmapResource(id + IDB_DOUBLE_SIZE));
    if (!large)
        return UniqueGdiObject(LoadBitmapResource(id));
    BITMAP source{};
    ::GetObjectW(large.get(), sizeof source, &source);
    // For example, a 64-pixel double picture gives 48 pixels at 144 dpi and stays 64 at 192 dpi.
    const int width = static_cast<int>(std::lround(source.bmWidth / 2.0 * dpi / 96.0));
    const int height = static_cast<int>(std::lround(source.bmHeight / 2.0 * dpi / 96.0));
    if (width == source.bmWidth && height == source.bmHeight)
        return large;

    // The screen DC is needed only to create compatible objects, so it is released before drawing.
    const HDC screen = ::GetDC(nullptr);
    UniqueGdiObject picture(::CreateCompatibleBitmap(screen, width, height));
    const UniqueMemoryDc from(::CreateCompatibleDC(screen));
    const UniqueMemoryDc to(::CreateCompatibleDC(screen));
    ::ReleaseDC(nullptr, screen);
    // Both old selections are restored before the memory DCs are deleted, so neither bitmap stays
    // selected into a DC.
    const HGDIOBJ oldFrom = ::SelectObject(from.get(), large.get());
    const HGDIOBJ oldTo = ::SelectObject(to.get(), picture.get());
    ::SetStretchBltMode(to.get(), HALFTONE);
    ::SetBrushOrgEx(to.get(), 0, 0, nullptr);
    ::StretchBlt(to.get(), 0, 0, width, height, from.get(), 0, 0, source.bmWidth, source.bmHeight, SRCCOPY);
    ::SelectObject(to.get(), oldTo);
    ::SelectObject(from.get(), oldFrom);
    return picture;
}

} // namespace zarnex
