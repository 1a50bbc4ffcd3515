#include "win/Container.h"

#include "win/ChildNotifications.h"
#include "win/ControlLook.h"

namespace zarnex {

namespace {
constexpr char kClassName[] = "ZarnexContainer";
}

bool Container::Create(HWND parent, int id, const RECT& bounds, COLORREF background) noexcept
{
    background_.reset(::CreateSolidBrush(background));
    if (!RegisterWindowClass(kClassName, 0, nullptr, nullptr))
        return false;
    return CreateWindowFor(WS_EX_CONTROLPARENT, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                           bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id))) != nullptr;
}

LRESULT Container::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT forwarded = 0;
    if (ForwardChildNotification(hwnd_, message, wParam, lParam, &forwarded))
        return forwarded;

    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        ::GetClientRect(hwnd_, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(background_.get()));
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Labels and check boxes show the container's colour behind their text.
        if (const HBRUSH own = PrepareChildText(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
            return reinterpret_cast<LRESULT>(own);
        return reinterpret_cast<LRESULT>(background_.get());
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) != hwnd_ && SetChildCursor(reinterpret_cast<HWND>(wParam)))
            return TRUE;
        return DefaultProc(message, wParam, lParam);
    default:
        return DefaultProc(message, wParam, lParam);
    }
}

} // namespace zarnex
