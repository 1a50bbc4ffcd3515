#pragma once
// Per-control looks that a container applies to its children: a text colour, and
// the hand pointer of a link. Kept as window properties of the child itself.

#include <windows.h>

#include <optional>

namespace zarnex {

// True when the user's colour scheme is the default one (no high contrast, black text on
// white windows): only then do the design's own colours replace the scheme's.
[[nodiscard]] bool UsesDefaultColours() noexcept;

// The design's colour under the default scheme; the scheme's own colour of that role
// (COLOR_WINDOWTEXT, COLOR_HOTLIGHT, ...) under any other.
[[nodiscard]] COLORREF DesignColour(COLORREF design, int schemeRole) noexcept;

void SetTextColour(HWND control, COLORREF colour) noexcept;
[[nodiscard]] std::optional<COLORREF> TextColour(HWND control) noexcept;

// A label filled with one colour instead of its container's.
void SetBackgroundColour(HWND control, COLORREF colour) noexcept;

void SetHandCursor(HWND control) noexcept;

// For a container's WM_CTLCOLORSTATIC: transparent text in the child's colour; the
// brush of the child's own background, or nothing for the container's.
HBRUSH PrepareChildText(HDC dc, HWND child) noexcept;

// For a container's WM_SETCURSOR: true when the child under the pointer shows the hand.
bool SetChildCursor(HWND child) noexcept;

} // namespace zarnex
