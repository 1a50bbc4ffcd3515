#include "win/ChildNotifications.h"

namespace zarnex {

bool ForwardChildNotification(HWND container, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT* result) noexcept
{
    if (message != WM_COMMAND && message != WM_NOTIFY && message != WM_DRAWITEM && message != WM_MEASUREITEM)
        return false;
    const HWND parent = ::GetParent(container);
    if (parent == nullptr)
        return false;
    *result = ::SendMessageA(parent, message, wParam, lParam);
    return true;
}

} // namespace zarnex
