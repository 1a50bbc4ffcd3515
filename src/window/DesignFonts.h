#pragma once
// The fonts the window's design names, made for a screen's resolution.

#include "window/FormDesign.h"
#include "win/UniqueHandle.h"

namespace zarnex {

[[nodiscard]] UniqueGdiObject CreateDesignFont(FontDesign font, int dpi);

} // namespace zarnex
