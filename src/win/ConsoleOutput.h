#pragma once
// Text for the console the program was started from. A GUI program has none of its
// own: it writes to redirected standard handles (and, under Wine, to the terminal's),
// or attaches to its parent's console.

#include <windows.h>

#include <string>

namespace zarnex {

class ConsoleOutput {
public:
    // which: STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
    explicit ConsoleOutput(DWORD which);
    ~ConsoleOutput();
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    // One line of UTF-8 text.
    void WriteLine(const std::string& text);

private:
    HANDLE handle_ = nullptr;
    bool ownHandle_ = false;
    bool console_ = false;
};

} // namespace zarnex
