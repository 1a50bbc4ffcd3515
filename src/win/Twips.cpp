#include "win/Twips.h"

#include <windows.h>

#include <cmath>

namespace zarnex {

namespace {

int ScreenDpi() noexcept
{
    static const int dpi = [] {
        HDC screen = ::GetDC(nullptr);
        const int value = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
        if (screen)
            ::ReleaseDC(nullptr, screen);
        return value > 0 ? value : 96;
    }();
    return dpi;
}

} // namespace

int TwipsToPixels(double twips) noexcept
{
    return static_cast<int>(std::lround(twips * ScreenDpi() / kTwipsPerInch));
}

double PixelsToTwips(int pixels) noexcept
{
    return static_cast<double>(pixels) * kTwipsPerInch / ScreenDpi();
}

} // namespace zarnex
