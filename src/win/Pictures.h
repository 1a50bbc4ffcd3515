#pragma once
// The program's pictures at the screen's text size. Each is drawn twice, at its size
// for 96 dpi and at double that; a larger text size takes the double one, brought
// down to its size with smoothing, so that no picture is ever blown up.

#include "win/UniqueHandle.h"

namespace zarnex {

// The picture (a bitmap resource) for a screen of dpi dots per inch: its own size
// times dpi / 96. An empty owner when the resource is missing.
[[nodiscard]] UniqueGdiObject LoadPicture(int id, int dpi);

} // namespace zarnex
