#pragma once
// A static control that opens something when clicked (a link, a picture that opens a
// folder) made a command the keyboard reaches too: Tab stops on it, it shows the focus,
// and Enter or Space clicks it, as they press a button.

#include <windows.h>

namespace zarnex {

// The control tells its parent STN_CLICKED for Enter and Space, as for a click (its
// SS_NOTIFY style is set here too).
void MakeKeyboardLink(HWND control) noexcept;

} // namespace zarnex
