#pragma once
// The two sets of column widths of the results list, in twips.

#include <windows.h>

#include <array>

namespace zarnex {

// Root key, key, value name, value, and the row's kind.
inline constexpr std::array<double, 5> kNormalColumns = {2399.811, 2310.236, 1320.189, 1577.81, 1800};
inline constexpr std::array<double, 5> kWideColumns = {3399.811, 3310.236, 2200.189, 3860.81, 2200};

// Sets the list's columns to the normal or the wide set, in the order 3, 4, 1, 2, 5;
// the normal set no wider than the list.
void SetColumnWidths(HWND list, bool wide) noexcept;

} // namespace zarnex
