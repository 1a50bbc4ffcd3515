#include "win/MessageBox.h"

#include "win/Text.h"

#include <algorithm>

namespace zarnex {

namespace {

// The box being opened is moved over its owner as it first activates: the platform
// places it in the middle of the screen, far from the window it speaks for.
thread_local HHOOK centring = nullptr;
thread_local HWND centreOn = nullptr;

LRESULT CALLBACK CentreOverOwner(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    if (code == HCBT_ACTIVATE) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        RECT owner{};
        RECT own{};
        if (::GetWindowRect(centreOn, &owner) && ::GetWindowRect(box, &own)) {
            const int width = own.right - own.left;
            const int height = own.bottom - own.top;
            // Kept on the owner's monitor.
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            ::GetMonitorInfoW(::MonitorFromWindow(centreOn, MONITOR_DEFAULTTONEAREST), &monitor);
            const RECT& work = monitor.rcWork;
            int x = owner.left + (owner.right - owner.left - width) / 2;
            int y = owner.top + (owner.bottom - owner.top - height) / 2;
            x = std::max<int>(work.left, std::min<int>(x, work.right - width));
            y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
            ::SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        const HHOOK hook = centring;
        centring = nullptr;
        ::UnhookWindowsHookEx(hook);
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    return ::CallNextHookEx(centring, code, wParam, lParam);
}

} // namespace

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    if (owner != nullptr && ::IsWindowVisible(owner) && centring == nullptr) {
        centreOn = owner;
        centring = ::SetWindowsHookExW(WH_CBT, CentreOverOwner, nullptr, ::GetCurrentThreadId());
    }
    const int answer = ::MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), type);
    if (centring != nullptr) { // the box never activated
        ::UnhookWindowsHookEx(centring);
        centring = nullptr;
    }
    return answer;
}

} // namespace zarnex
