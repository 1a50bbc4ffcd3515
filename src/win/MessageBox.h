#pragma once
// Message boxes go through one replaceable function, so that tests answer them
// instead of a person.

#include <windows.h>

#include <functional>
#include <string>

namespace zarnex {

// Shows a message box and returns the button chosen.
using MessageBoxFunction =
    std::function<int(HWND owner, const std::string& text, const std::string& caption, UINT type)>;

// The platform's message box, with UTF-8 texts.
int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);

} // namespace zarnex
