/*
 * Creates a one-colour child window that fills its own background and holds other controls.
 * Messages from its children go to HandleChildMessage first, and only the rest are handled here.
 * The brush in background_ exists before the window does, and Background swaps it for a new one
 * later.
 */
#include "win/Container.h"

#include "win/ChildNotifications.h"

namespace zarnex {

namespace {
constexpr char kClassName[] = "ZarnexContainer";
}

bool Container::Create(HWND parent, int id, const RECT& bounds, COLORREF background) noexcept
{
    background_.reset(::CreateSolidBrush(background));
    if (!RegisterWindowClass(kClassName, 0, nullptr, nullptr))
        return false;
    // WS_EX_CONTROLPARENT lets the dialog keyboard tab into the children. For a child window, the
    // HMENU slot carries the control id.
    return CreateWindowFor(WS_EX_CONTROLPARENT, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                           bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id))) != nullptr;
}

void Container::Background(COLORREF background) noexcept
{
    background_.reset(::CreateSolidBrush(background));
    ::InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT Container::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT handled = 0;
    if (HandleChildMessage(hwnd_, static_cast<HBRUSH>(background_.get()), message, wParam, lParam, &handled))
        return handled;

    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        ::GetClientRect(hwnd_, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(background_.get()));
        return 1;
    }
    default:
        return DefaultProc(message, wParam, lParam);
    }
}

} // namespace zarnex
