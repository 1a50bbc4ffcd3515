#include "controls/xpgroupbox.h"

#include "win/ChildNotifications.h"
#include "win/ControlLook.h"
#include "win/Text.h"

namespace zarnex {

namespace {

constexpr char kClassName[] = "xpgroupbox";
constexpr COLORREF kLineColour = RGB(208, 208, 191);
constexpr COLORREF kTitleColour = RGB(0, 70, 213);
constexpr int kTitleLeft = 15;

} // namespace

bool xpgroupbox::Create(HWND parent, int id, const RECT& bounds, const std::string& caption, HFONT font) noexcept
{
    try {
        caption_ = Widen(caption);
    } catch (...) {
        return false;
    }
    font_ = font;
    backBrush_.reset(::CreateSolidBrush(backColor_));
    if (!RegisterWindowClass(kClassName, CS_HREDRAW | CS_VREDRAW, nullptr, nullptr))
        return false;
    return CreateWindowFor(WS_EX_CONTROLPARENT, kClassName, caption.c_str(), WS_CHILD | WS_CLIPCHILDREN,
                           bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id))) != nullptr;
}

std::string xpgroupbox::Caption() const
{
    return Narrow(caption_);
}

void xpgroupbox::Caption(const std::string& vData)
{
    caption_ = Widen(vData);
    ::SetWindowTextW(hwnd_, caption_.c_str());
    ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void xpgroupbox::BackColor(COLORREF vData)
{
    backColor_ = vData;
    backBrush_.reset(::CreateSolidBrush(backColor_));
    ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void xpgroupbox::Font(HFONT vData)
{
    font_ = vData;
    ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void xpgroupbox::Paint(HDC dc)
{
    RECT client;
    ::GetClientRect(hwnd_, &client);
    ::FillRect(dc, &client, static_cast<HBRUSH>(backBrush_.get()));

    const HGDIOBJ oldFont = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE title{};
    ::GetTextExtentPoint32W(dc, caption_.c_str(), static_cast<int>(caption_.size()), &title);
    const int h = title.cy / 2;

    const UniqueGdiObject pen(::CreatePen(PS_SOLID, 1, kLineColour));
    const HGDIOBJ oldPen = ::SelectObject(dc, pen.get());
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(dc, 0, h, client.right, client.bottom, 5, 5);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);

    ::SetBkMode(dc, OPAQUE);
    ::SetBkColor(dc, backColor_);
    ::SetTextColor(dc, ::IsWindowEnabled(hwnd_) ? kTitleColour : RGB(161, 161, 146));
    ::TextOutW(dc, kTitleLeft, 0, caption_.c_str(), static_cast<int>(caption_.size()));
    ::SelectObject(dc, oldFont);
}

LRESULT xpgroupbox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT forwarded = 0;
    if (ForwardChildNotification(hwnd_, message, wParam, lParam, &forwarded))
        return forwarded;

    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(hwnd_, &ps);
        Paint(dc);
        ::EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        PrepareChildText(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        return reinterpret_cast<LRESULT>(backBrush_.get());
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) != hwnd_ && SetChildCursor(reinterpret_cast<HWND>(wParam)))
            return TRUE;
        return DefaultProc(message, wParam, lParam);
    default:
        return DefaultProc(message, wParam, lParam);
    }
}

} // namespace zarnex
