#include "win/MessagePump.h"

#include <windows.h>

namespace zarnex {

namespace {

void Dispatch(MSG& message) noexcept
{
    // The dialog manager gives every window the keyboard of a dialog: Tab and
    // Shift+Tab through its controls, and the access keys of their captions.
    if (message.hwnd != nullptr)
        if (const HWND window = ::GetAncestor(message.hwnd, GA_ROOT); window && ::IsDialogMessageA(window, &message))
            return;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
}

} // namespace

void DoEvents() noexcept
{
    // Asking first keeps the common case, nothing waiting, to one cheap call.
    if (!::GetQueueStatus(QS_ALLINPUT))
        return;
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The main loop must still see it once the long work is over.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

int RunMessageLoop() noexcept
{
    MSG message;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0)
        Dispatch(message);
    return static_cast<int>(message.wParam);
}

} // namespace zarnex
