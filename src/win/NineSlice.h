#pragma once
// Drawing a picture in pieces: each piece of a source rectangle is scaled on its own
// to a destination rectangle whose place and size follow the surface's size, so
// borders keep their thickness at any size.

#include <windows.h>

#include <span>

namespace zarnex {

// A destination length: perW * W + perH * H + perV * V + constant.
struct Extent {
    int perW = 0;
    int perH = 0;
    int perV = 0;
    int constant = 0;
    [[nodiscard]] constexpr int Of(int W, int H, int V) const noexcept { return perW * W + perH * H + perV * V + constant; }
};

// A rectangle of the picture.
struct PictureArea {
    int x, y, width, height;
};

struct SlicePiece {
    PictureArea source;
    Extent x, y, width, height;
};

// Copies each piece in order. With a transparent colour, pixels of that colour in
// the picture are left out.
void DrawPieces(HDC target, HDC picture, std::span<const SlicePiece> pieces, int W, int H, int V,
                const COLORREF* transparent = nullptr) noexcept;

} // namespace zarnex
