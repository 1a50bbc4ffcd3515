#pragma once
// What every container does for its children: their notifications go on to its own
// parent, so the main window hears every control however deeply it is nested, and
// labels and check boxes are drawn on the container's background in their own text
// colour, with the hand pointer over links.

#include <windows.h>

namespace zarnex {

// True (and *result set) when the container's message was one of these.
bool HandleChildMessage(HWND container, HBRUSH background, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT* result) noexcept;

} // namespace zarnex
