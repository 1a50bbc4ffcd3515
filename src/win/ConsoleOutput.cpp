/*
 * Writes lines to a standard handle, and when the process has none, attaches to the parent's
 * console and opens CONOUT$, closing that handle at destruction. A real console gets UTF-16 text
 * with CRLF; a redirected file or pipe gets the string's own bytes with LF.
 */
#include "win/ConsoleOutput.h"

#include "win/Text.h"

namespace zarnex {

ConsoleOutput::ConsoleOutput(DWORD which)
{
    handle_ = ::GetStdHandle(which);
    if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
        // Started from a console window without redirection: borrow the parent's.
        ::AttachConsole(ATTACH_PARENT_PROCESS);
        handle_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
        // Only the handle opened here is closed again; the standard one belongs to the process.
        ownHandle_ = handle_ != INVALID_HANDLE_VALUE;
    }
    DWORD mode = 0;
    // GetConsoleMode fails on files and pipes, which tells a redirected output from a console.
    console_ = handle_ != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle_, &mode);
}

ConsoleOutput::~ConsoleOutput()
{
    if (ownHandle_)
        ::CloseHandle(handle_);
}

void ConsoleOutput::WriteLine(const std::string& text)
{
    // Neither a standard handle nor a console: lines are dropped silently.
    if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    if (console_) {
        const std::wstring wide = Widen(text) + L"\r\n";
        ::WriteConsoleW(handle_, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        const std::string line = text + "\n";
        ::WriteFile(handle_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
}

} // namespace zarnex
