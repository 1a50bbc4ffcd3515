/*
 * Converts twips to pixels and back at the screen's horizontal dpi. The dpi is read once and
 * cached, with 96 used when it cannot be read.
 */
#include "win/Twips.h"

#include <windows.h>

#include <cmath>

namespace zarnex {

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

int TwipsToPixels(double twips) noexcept
{
    return TwipsToPixels(twips, ScreenDpi());
}

int TwipsToPixels(double twips, int dpi) noexcept
{
    // For example, 15 twips at 120 dpi is 15 * 120 / 1440 = 1.25, rounded to 1.
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

double PixelsToTwips(int pixels) noexcept
{
    return static_cast<double>(pixels) * kTwipsPerInch / ScreenDpi();
}

} // namespace zarnex
