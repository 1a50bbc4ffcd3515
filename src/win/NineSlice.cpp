/*
 * Scales each piece of the picture to a rectangle computed from the surface's W, H and V. For
 * example, a right border with x {perW 1, constant -8} and width {constant 8} lands at x 192 when
 * W is 200.
 */
#include "win/NineSlice.h"

namespace zarnex {

void DrawPieces(HDC target, HDC picture, std::span<const SlicePiece> pieces, int W, int H, int V,
                const COLORREF* transparent) noexcept
{
    ::SetStretchBltMode(target, COLORONCOLOR);
    for (const SlicePiece& piece : pieces) {
        const int x = piece.x.Of(W, H, V);
        const int y = piece.y.Of(W, H, V);
        const int width = piece.width.Of(W, H, V);
        const int height = piece.height.Of(W, H, V);
        if (width <= 0 || height <= 0)
            continue;
        const PictureArea& s = piece.source;
        if (transparent)
            ::GdiTransparentBlt(target, x, y, width, height, picture, s.x, s.y, s.width, s.height, *transparent);
        else
            ::StretchBlt(target, x, y, width, height, picture, s.x, s.y, s.width, s.height, SRCCOPY);
    }
}

} // namespace zarnex
