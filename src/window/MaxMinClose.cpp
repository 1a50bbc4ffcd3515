#include "window/MaxMinClose.h"

#include "window/ListColumns.h"

namespace zarnex {

namespace {

struct Hook {
    WNDPROC replaced = nullptr;
    HWND list = nullptr;
    bool bWideColumns = false;
};

Hook& TheHook() noexcept
{
    static Hook hook;
    return hook;
}

} // namespace

void InstallMaxHook(HWND hWnd, HWND columnsOf)
{
    Hook& hook = TheHook();
    hook.list = columnsOf;
    hook.bWideColumns = false;
    hook.replaced = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MaxHookProc)));
}

LRESULT CALLBACK MaxHookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    Hook& hook = TheHook();
    // The maximize button, or a double click on the title bar, which maximizes and
    // restores the same way.
    if ((uMsg == WM_NCLBUTTONDOWN && wParam == HTMAXBUTTON) || (uMsg == WM_NCLBUTTONDBLCLK && wParam == HTCAPTION)) {
        SetColumnWidths(hook.list, !hook.bWideColumns);
        hook.bWideColumns = !hook.bWideColumns;
    }
    return ::CallWindowProcA(hook.replaced, hWnd, uMsg, wParam, lParam);
}

bool WideColumns() noexcept
{
    return TheHook().bWideColumns;
}

} // namespace zarnex
