#pragma once
// The hook on the main window's maximize button: every press of it (also as the
// restore button) switches the results list between its normal and its wide column
// widths, before the window acts on the press, which then takes its normal effect.

#include <windows.h>

namespace zarnex {

// Puts MaxHookProc in front of hWnd's message handling, for good; columnsOf is the
// list whose columns it switches.
void InstallMaxHook(HWND hWnd, HWND columnsOf);

// Sees every message of the hooked window first; returns what the replaced handler returns.
LRESULT CALLBACK MaxHookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Which set the hook applied last.
[[nodiscard]] bool WideColumns() noexcept;

} // namespace zarnex
