#pragma once
// Containers pass their children's notifications on to their own parent, so the main
// window hears every control however deeply it is nested.

#include <windows.h>

namespace zarnex {

// True (and *result set) when message is a child notification that was passed on.
bool ForwardChildNotification(HWND container, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT* result) noexcept;

} // namespace zarnex
