/*
 * Gives containers shared child handling: commands and notifications are sent on to the
 * container's parent, labels and buttons are coloured, and child cursors are set; false tells the
 * caller to fall back to default handling.
 */
#include "win/ChildNotifications.h"

#include "win/ControlLook.h"

namespace zarnex {

bool HandleChildMessage(HWND container, HBRUSH background, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT* result) noexcept
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
        const HWND parent = ::GetParent(container);
        // A container with no parent has nowhere to send them, so it handles them itself.
        if (parent == nullptr)
            return false;
        *result = ::SendMessageA(parent, message, wParam, lParam);
        return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // The child's own brush wins when PrepareChildText gives one; otherwise the container's
        // background.
        const HBRUSH own = PrepareChildText(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        *result = reinterpret_cast<LRESULT>(own ? own : background);
        return true;
    }
    case WM_SETCURSOR:
        // Over the container itself, or where SetChildCursor sets nothing, the default cursor
        // handling applies.
        if (reinterpret_cast<HWND>(wParam) == container || !SetChildCursor(reinterpret_cast<HWND>(wParam)))
            return false;
        *result = TRUE;
        return true;
    default:
        return false;
    }
}

} // namespace zarnex
