#pragma once
// The two sets of column widths of the results list, in twips.

#include <windows.h>

#include <array>

namespace zarnex {

// Root key, key, value name, value, the row's kind, and the program that left it (shown
// only when a row has one).
inline constexpr std::array<double, 6> kNormalColumns = {2399.811, 2310.236, 1320.189, 1577.81, 1800, 1800};
inline constexpr std::array<double, 6> kWideColumns = {3399.811, 3310.236, 2200.189, 3860.81, 2200, 2400};

// What a list's rows need of each column: the widest text's width in pixels, its margins
// included (0 where no row says), and the widest root by its short name ("HKCU").
struct ColumnNeeds {
    std::array<int, 6> widths{};
    int shortRoot = 0;
};
// Kept for the list until its rows change again: every later fitting reads it.
void RememberColumnNeeds(HWND list, const ColumnNeeds& needs);

// True when the list shows its roots by their short names: where the room is short and
// the key and the value need it (the tip and the popup show them whole).
[[nodiscard]] bool ShowsShortRoots(HWND list) noexcept;

// Fits the list's columns to the list and to its rows: where every text fits, each column
// is as wide as its texts and what is spare goes to the key and the value; where room is
// short, the root shows its short name, the value's name takes no more than the normal
// or the wide set gives it and the kind no more than a quarter of the list, and the key
// and the value share the rest as their texts need it. Without rows, the set as designed.
// Room is kept for a vertical scroll bar: no horizontal bar shows, no room is left empty,
// and no heading is cut.
void SetColumnWidths(HWND list, bool wide) noexcept;

} // namespace zarnex
