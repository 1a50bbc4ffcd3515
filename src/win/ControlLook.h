#pragma once
// Per-control looks that a container applies to its children: a text colour, and
// the hand pointer of a link. Kept as window properties of the child itself.

#include <windows.h>

#include <optional>

namespace zarnex {

void SetTextColour(HWND control, COLORREF colour) noexcept;
[[nodiscard]] std::optional<COLORREF> TextColour(HWND control) noexcept;

void SetHandCursor(HWND control) noexcept;

// For a container's WM_CTLCOLORSTATIC: transparent text in the child's colour.
void PrepareChildText(HDC dc, HWND child) noexcept;

// For a container's WM_SETCURSOR: true when the child under the pointer shows the hand.
bool SetChildCursor(HWND child) noexcept;

} // namespace zarnex
