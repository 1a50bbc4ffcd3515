#pragma once
// A tooltip that shows one control's whole text when the pointer rests on it, for a
// field narrower than what it holds.

#include "win/UniqueHandle.h"

#include <windows.h>

#include <string>

namespace zarnex {

class ControlTip {
public:
    // Sets the text the tip shows over control (UTF-8); the tip is made on first use.
    void Show(HWND control, const std::string& text);
    [[nodiscard]] HWND Handle() const noexcept { return tip_.get(); }

private:
    UniqueWindow tip_;
    std::wstring text_;
};

} // namespace zarnex
