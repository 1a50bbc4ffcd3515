/*
 * Makes the GDI font for a FontDesign at a given resolution: the enum's value picks a row of
 * kFonts, and the returned object owns the handle.
 */
#include "window/DesignFonts.h"

#include "win/Twips.h"

#include <array>

namespace zarnex {

namespace {

constexpr BYTE kCyrillicCharset = 204;

// One row of kFonts; rows must stay in FontDesign's order, since the enum's value is the index.
struct FontSpec {
    const char* face;
    double points;
    int weight;
};

// Indexed by FontDesign.
constexpr std::array<FontSpec, 5> kFonts = {{
    {"MS Sans Serif", 8.25, FW_NORMAL},
    {"MS Sans Serif", 8.25, FW_BOLD},
    {"Arial", 8.25, FW_BOLD},
    {"Arial", 9.75, FW_BOLD},
    {"Verdana", 8.25, FW_NORMAL},
}};

} // namespace

UniqueGdiObject CreateDesignFont(FontDesign font, int dpi)
{
    const FontSpec& wanted = kFonts[static_cast<size_t>(font)];
    // Points times 20 are twips, so 8.25 pt gives 165 twips; the negative height asks CreateFontA
    // for character height, not cell height.
    const int height = -TwipsToPixels(wanted.points * 20.0, dpi);
    return UniqueGdiObject(::CreateFontA(height, 0, 0, 0, wanted.weight, FALSE, FALSE, FALSE, kCyrillicCharset,
                                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                         DEFAULT_PITCH | FF_DONTCARE, wanted.face));
}

} // namespace zarnex
