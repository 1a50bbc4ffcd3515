/*
 * Switches the results list between its normal and wide column widths each time the user presses
 * the window's maximize button. InstallMaxHook replaces the window's procedure with MaxHookProc
 * and keeps the list, the replaced procedure and the current set in one static Hook, which
 * MaxHookProc reads on every message before passing it on.
 */
#include "app/MaxMinClose.h"

#include "app/ListColumns.h"
#include "win/Twips.h"

#include <commctrl.h>

namespace zarnex {

namespace {

// A single shared instance: installing the hook on a second window overwrites the first one's
// replaced procedure.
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

// Columns 3, 4, 1 and 2, in this order.
void ApplyColumns(HWND list, const std::array<double, 4>& widths) noexcept
{
    for (const int column : {2, 3, 0, 1})
        ListView_SetColumnWidth(list, column, TwipsToPixels(widths[static_cast<size_t>(column)]));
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
    // The message still reaches the replaced procedure afterwards, so the window maximizes or
    // restores as usual.
    if (uMsg == WM_NCLBUTTONDOWN && wParam == HTMAXBUTTON) {
        ApplyColumns(hook.list, hook.bWideColumns ? kNormalColumns : kWideColumns);
        hook.bWideColumns = !hook.bWideColumns;
    }
    return ::CallWindowProcA(hook.replaced, hWnd, uMsg, wParam, lParam);
}

bool WideColumns() noexcept
{
    return TheHook().bWideColumns;
}

} // namespace zarnex
