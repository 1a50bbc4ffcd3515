/*
 * Subclasses a static control so the keyboard can click it. Enter on key-down and Space on key-up
 * send the parent the same WM_COMMAND with STN_CLICKED that a mouse click sends, and a dotted
 * focus frame is painted over the default drawing.
 */
#include "win/KeyboardLink.h"

#include <commctrl.h>

namespace zarnex {

namespace {

constexpr UINT_PTR kSubclassId = 0x4C4B; // "LK"

void Click(HWND control) noexcept
{
    ::SendMessageW(::GetParent(control), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), STN_CLICKED),
                   reinterpret_cast<LPARAM>(control));
}

LRESULT CALLBACK LinkProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) noexcept
{
    switch (message) {
    case WM_GETDLGCODE: {
        // Enter comes to the link as a key, as Space does: each clicks it.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        // lParam is null when the dialog manager only asks for the codes. Asking for the Enter
        // message keeps Enter from going to the dialog's default button.
        const bool enter = key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN;
        return DLGC_WANTCHARS | (enter ? DLGC_WANTMESSAGE : 0);
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
            Click(control);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE)
            Click(control);
        return 0;
    case WM_CHAR:
        return 0;
    // Repainting on a focus change draws or erases the frame.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ::InvalidateRect(control, nullptr, TRUE);
        break;
    // The control paints itself first; the frame is then drawn over it through a separate DC.
    case WM_PAINT: {
        const LRESULT result = ::DefSubclassProc(control, message, wParam, lParam);
        // The focus shows as the system shows it on a button: a dotted frame.
        if (::GetFocus() == control) {
            const HDC dc = ::GetDC(control);
            RECT frame{};
            ::GetClientRect(control, &frame);
            ::DrawFocusRect(dc, &frame);
            ::ReleaseDC(control, dc);
        }
        return result;
    }
    // The subclass is removed on the window's last message.
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(control, LinkProc, kSubclassId);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(control, message, wParam, lParam);
}

} // namespace

void MakeKeyboardLink(HWND control) noexcept
{
    ::SetWindowLongW(control, GWL_STYLE, ::GetWindowLongW(control, GWL_STYLE) | WS_TABSTOP | SS_NOTIFY);
    ::SetWindowSubclass(control, LinkProc, kSubclassId, 0);
}

} // namespace zarnex
