#pragma once
// The window's design is measured in twips (1/1440 inch); Win32 wants pixels.

namespace zarnex {

inline constexpr int kTwipsPerInch = 1440;

// Pixels for a length in twips at the screen's resolution (15 twips a pixel at 96 dpi).
[[nodiscard]] int TwipsToPixels(double twips) noexcept;
[[nodiscard]] double PixelsToTwips(int pixels) noexcept;

} // namespace zarnex
