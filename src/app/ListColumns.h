#pragma once
// The two sets of column widths of the results list, in twips.

#include <windows.h>

#include <array>

namespace zarnex {

// Root key, key, value name, value, and the row's kind.
inline constexpr std::array<double, 5> kNormalColumns = {2399.811, 2310.236, 1320.189, 1577.81, 1800};
inline constexpr std::array<double, 5> kWideColumns = {3399.811, 3310.236, 2200.189, 3860.81, 2200};

// Sets the list's columns to the normal or the wide set, in the order 3, 4, 1, 2, 5,
// fitted to the list: the root, the value's name and the kind keep their widths, the key
// and the value share what is left (room kept for a vertical scroll bar), so that no
// horizontal bar shows where the columns can fit and no room is left empty.
void SetColumnWidths(HWND list, bool wide) noexcept;

// The normal set scaled as a whole to the list's width (room kept for a vertical scroll
// bar): for a list narrower than the results, where every column gives a share.
void FitColumnsToWidth(HWND list) noexcept;

} // namespace zarnex
