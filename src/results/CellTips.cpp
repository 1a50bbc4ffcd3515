#include "results/CellTips.h"

#include <commctrl.h>

#include <algorithm>

namespace zarnex {

namespace {

constexpr UINT_PTR kSubclassId = 0x5A43; // "ZC"
// Room the list view leaves around a cell's text, in pixels (both sides together).
constexpr int kCellPadding = 12;

} // namespace

CellTips::~CellTips()
{
    if (list_)
        ::RemoveWindowSubclass(list_, ListProc, kSubclassId);
    if (tip_)
        ::RemoveWindowSubclass(tip_.get(), TipProc, kSubclassId);
}

void CellTips::Attach(HWND list, CellText text)
{
    list_ = list;
    text_ = std::move(text);
    tip_.reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, list, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr));
    if (!tip_)
        return;
    // One tool, the whole list; its text is asked for each time it shows.
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS; // the tip hands the mouse on itself (see TipProc)
    tool.hwnd = list;
    tool.uId = 1;
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    ::GetClientRect(list, &tool.rect);
    ::SendMessageW(tip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // A long path wraps within half the screen.
    ::SendMessageW(tip_.get(), TTM_SETMAXTIPWIDTH, 0, ::GetSystemMetrics(SM_CXSCREEN) / 2);
    ::SetWindowSubclass(list, ListProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    ::SetWindowSubclass(tip_.get(), TipProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

std::wstring CellTips::TipAt(POINT client) const
{
    LVHITTESTINFO hit{};
    hit.pt = client;
    if (ListView_SubItemHitTest(list_, &hit) < 0 || hit.iItem < 0 || !text_)
        return {};
    std::wstring text = text_(hit.iItem, hit.iSubItem);
    RECT cell{};
    if (text.empty() || !ListView_GetSubItemRect(list_, hit.iItem, hit.iSubItem, LVIR_LABEL, &cell))
        return {};
    const HDC dc = ::GetDC(list_);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(list_, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(list_, dc);
    if (size.cx + kCellPadding <= cell.right - cell.left)
        return {};
    return text;
}

void CellTips::PointerAt(POINT client)
{
    LVHITTESTINFO hit{};
    hit.pt = client;
    ListView_SubItemHitTest(list_, &hit);
    if (hit.iItem == row_ && hit.iSubItem == column_)
        return;
    // Another cell: the tip leaves, and shows this cell's text when the pointer rests.
    row_ = hit.iItem;
    column_ = hit.iSubItem;
    shown_ = TipAt(client);
    ::SendMessageW(tip_.get(), TTM_POP, 0, 0);
}

bool CellTips::PlaceOverCell() const
{
    // As the list view's own label tips do: the whole text lies over the cut one.
    RECT text{};
    if (row_ < 0 || !ListView_GetSubItemRect(list_, row_, column_, LVIR_LABEL, &text))
        return false;
    text.left += kCellPadding / 2;
    ::MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&text), 2);
    ::SendMessageW(tip_.get(), TTM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&text));
    // A tip that would run off the screen moves left until it fits.
    RECT tip{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetWindowRect(tip_.get(), &tip);
    if (::GetMonitorInfoW(::MonitorFromWindow(list_, MONITOR_DEFAULTTONEAREST), &monitor))
        text.left = std::max(std::min(text.left, monitor.rcWork.right - (tip.right - tip.left)), monitor.rcWork.left);
    return ::SetWindowPos(tip_.get(), nullptr, text.left, text.top, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

LRESULT CALLBACK CellTips::TipProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
    noexcept
{
    // The tip lies over the cell it shows, under the pointer, and never takes the mouse
    // from it. It does not say it is transparent to the mouse: Wine drops a click on a
    // window that does (it finds no window for it). It takes the mouse and hands it on.
    const CellTips& tips = *reinterpret_cast<const CellTips*>(self);
    switch (message) {
    case WM_NCHITTEST:
        return HTCLIENT;
    case TTM_WINDOWFROMPOINT: {
        // The tip asks what lies under the pointer to know when it left its cell: over
        // the tip, that is the list below it.
        const POINT at = *reinterpret_cast<const POINT*>(lParam);
        const HWND under = ::WindowFromPoint(at);
        RECT list{};
        if (under == tip && tips.list_ && ::GetWindowRect(tips.list_, &list) && ::PtInRect(&list, at))
            return reinterpret_cast<LRESULT>(tips.list_);
        return reinterpret_cast<LRESULT>(under);
    }
    case WM_MOUSEMOVE:
        // A move over the tip is a move over the cell: the list tells whether it left it.
        if (tips.list_) {
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ::MapWindowPoints(tip, tips.list_, &at, 1);
            ::PostMessageW(tips.list_, message, wParam, MAKELPARAM(at.x, at.y));
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        // A click: the tip goes, and the click reaches the list where it was made.
        if (tips.list_) {
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ::MapWindowPoints(tip, tips.list_, &at, 1);
            ::SendMessageW(tip, TTM_POP, 0, 0);
            ::PostMessageW(tips.list_, message, wParam, MAKELPARAM(at.x, at.y));
        }
        return 0;
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(tip, TipProc, kSubclassId);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(tip, message, wParam, lParam);
}

LRESULT CALLBACK CellTips::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
    noexcept
{
    CellTips& tips = *reinterpret_cast<CellTips*>(self);
    try {
        switch (message) {
        case WM_MOUSEMOVE:
            tips.PointerAt(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // After a click the cell's tip stays away (it would lie over the popup the
            // click opens) until the pointer comes to a cell anew.
            tips.shown_.clear();
            break;
        case WM_SIZE: {
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.hwnd = list;
            tool.uId = 1;
            ::GetClientRect(list, &tool.rect);
            ::SendMessageW(tips.tip_.get(), TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
            break;
        }
        case WM_NOTIFY: {
            auto& info = *reinterpret_cast<NMTTDISPINFOW*>(lParam);
            if (info.hdr.hwndFrom != tips.tip_.get())
                break;
            if (info.hdr.code == TTN_GETDISPINFOW) {
                // No tip while another window of ours has the keyboard (an entry's popup,
                // a question): it would lie over it. An empty text shows none.
                static wchar_t none[] = L"";
                const HWND active = ::GetActiveWindow();
                info.lpszText = active && active != ::GetAncestor(list, GA_ROOT) ? none : tips.shown_.data();
                return 0;
            }
            if (info.hdr.code == TTN_SHOW)
                return tips.PlaceOverCell() ? TRUE : FALSE;
            break;
        }
        case WM_NCDESTROY:
            ::RemoveWindowSubclass(list, ListProc, kSubclassId);
            tips.list_ = nullptr;
            break;
        default:
            break;
        }
    } catch (...) {
        // A cell's text could not be had: no tip this time.
    }
    return ::DefSubclassProc(list, message, wParam, lParam);
}

} // namespace zarnex
