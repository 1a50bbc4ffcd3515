#pragma once
// The window's design is measured in twips (1/1440 inch); Win32 wants pixels.

namespace zarnex {

inline constexpr int kTwipsPerInch = 1440;

// The screen's resolution in dots per inch (96 unless the user chose larger text).
[[nodiscard]] int ScreenDpi() noexcept;

// Pixels for a length in twips at the screen's resolution (15 twips a pixel at 96 dpi),
// or at another.
[[nodiscard]] int TwipsToPixels(double twips) noexcept;
[[nodiscard]] int TwipsToPixels(double twips, int dpi) noexcept;
[[nodiscard]] double PixelsToTwips(int pixels) noexcept;

} // namespace zarnex
