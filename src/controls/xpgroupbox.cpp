/*
 * Registers and creates a child window that paints a titled group-box frame from caption_, font_,
 * backColor_ with its brush backBrush_, and the bitmap frame_. Create must succeed first, since
 * every setter works on hwnd_. Each setter stores its value and invalidates the window. WM_PAINT
 * then calls DrawFrame, which fills the client area, draws the frame, and writes the title over
 * the frame's top line. TitleRect and DrawFrame pick the font the same way, so they agree on where
 * the title lies.
 */
#include "controls/xpgroupbox.h"

#include "resource.h"
#include "win/ChildNotifications.h"
#include "win/ControlLook.h"
#include "win/NineSlice.h"
#include "win/Text.h"

#include <windowsx.h>

#include <array>
#include <cmath>

namespace zarnex {

namespace {

constexpr char kClassName[] = "xpgroupbox";
constexpr COLORREF kTitleColour = RGB(0, 70, 213);
constexpr COLORREF kDisabledTitleColour = RGB(161, 161, 146);
constexpr COLORREF kTransparent = RGB(255, 0, 255); // the frame picture's see-through colour

// Eight pieces of the 22 x 20 frame picture. W and H are the surface's size; the
// third term, V, is h: half the title's height, where the top line runs.
constexpr std::array<SlicePiece, 8> kPieces = {{
    {{0, 0, 3, 3}, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 3}, {0, 0, 0, 3}},       // top-left corner
    {{19, 0, 3, 3}, {1, 0, 0, -3}, {0, 0, 1, 0}, {0, 0, 0, 3}, {0, 0, 0, 3}},     // top-right corner
    {{19, 17, 3, 3}, {1, 0, 0, -3}, {0, 1, 0, -3}, {0, 0, 0, 3}, {0, 0, 0, 3}},   // bottom-right corner
    {{0, 17, 3, 3}, {0, 0, 0, 0}, {0, 1, 0, -3}, {0, 0, 0, 3}, {0, 0, 0, 3}},     // bottom-left corner
    {{3, 0, 16, 1}, {0, 0, 0, 3}, {0, 0, 1, 0}, {1, 0, 0, -6}, {0, 0, 0, 1}},     // top line
    {{21, 3, 1, 14}, {1, 0, 0, -1}, {0, 0, 1, 3}, {0, 0, 0, 1}, {0, 1, -1, -6}},  // right line
    {{3, 19, 16, 1}, {0, 0, 0, 3}, {0, 1, 0, -1}, {1, 0, 0, -6}, {0, 0, 0, 1}},   // bottom line
    {{0, 3, 1, 14}, {0, 0, 0, 0}, {0, 0, 1, 3}, {0, 0, 0, 1}, {0, 1, -1, -6}},    // left line
}};

} // namespace

bool xpgroupbox::Create(HWND parent, int id, const RECT& bounds, const std::string& caption, HFONT font) noexcept
{
    // Widen may throw and the method is noexcept, so a failed conversion returns false before any
    // brush, bitmap or window is made.
    try {
        caption_ = Widen(caption);
    } catch (...) {
        return false;
    }
    font_ = font;
    backBrush_.reset(::CreateSolidBrush(backColor_));
    // The picture that kPieces cuts from; DrawFrame uses it only while the default colours are in
    // force.
    frame_.reset(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_XPGROUPBOX), IMAGE_BITMAP, 0, 0,
                              LR_CREATEDIBSECTION));
    if (!RegisterWindowClass(kClassName, CS_DBLCLKS, nullptr, nullptr))
        return false;
    // WS_EX_CONTROLPARENT lets dialog keyboard navigation reach the controls inside the box, and
    // WS_CLIPCHILDREN keeps DrawFrame's full-client fill off them; the id travels in the HMENU
    // slot, as a child window's id does.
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
    // The whole window is invalidated because a longer or shorter caption changes the title's
    // width, and so how much of the top line it hides.
    caption_ = Widen(vData);
    ::SetWindowTextW(hwnd_, caption_.c_str());
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void xpgroupbox::BackColor(COLORREF vData)
{
    backColor_ = vData;
    // The brush is remade at once because DrawFrame fills with it and HandleChildMessage is handed
    // it, so both follow the new colour.
    backBrush_.reset(::CreateSolidBrush(backColor_));
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

bool xpgroupbox::Enabled() const noexcept
{
    return ::IsWindowEnabled(hwnd_) != FALSE;
}

void xpgroupbox::Enabled(bool New_Enabled)
{
    ::EnableWindow(hwnd_, New_Enabled);
    // Only the title changes colour; the frame keeps its own.
    const RECT title = TitleRect();
    ::InvalidateRect(hwnd_, &title, FALSE);
}

void xpgroupbox::Font(HFONT vData)
{
    font_ = vData;
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

RECT xpgroupbox::TitleRect() const
{
    const HDC dc = ::GetDC(hwnd_);
    const HGDIOBJ old = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE title{};
    ::GetTextExtentPoint32W(dc, caption_.c_str(), static_cast<int>(caption_.size()), &title);
    // An empty caption takes its height from the font's metrics, so the frame's top line still
    // sits half a line down when there is no title.
    if (caption_.empty()) {
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        title.cy = metrics.tmHeight;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(hwnd_, dc);
    // Example: a title 60 pixels wide and 13 high gives {15, 0, 75, 13}.
    return RECT{kTitleLeft, 0, kTitleLeft + title.cx, title.cy};
}

void xpgroupbox::DrawFrame(HDC dc)
{
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    ::FillRect(dc, &client, static_cast<HBRUSH>(backBrush_.get()));

    const RECT title = TitleRect();
    // h is half the title's height, rounded down by the integer division: a 13-pixel title puts
    // the top line at y 6.
    const int h = static_cast<int>(std::nearbyint(static_cast<double>(title.bottom - title.top))) / 2;
    if (UsesDefaultColours()) {
        const UniqueMemoryDc picture(::CreateCompatibleDC(dc));
        const HGDIOBJ old = ::SelectObject(picture.get(), frame_.get());
        // Each piece's place is a sum of W, H and V terms plus a constant. In a 200 x 100 box with
        // h 6, the top-right corner {19, 0, 3, 3} lands at x 197, y 6, and the top line starts at
        // x 3, runs 194 pixels, and is partly covered by the title drawn next.
        DrawPieces(dc, picture.get(), kPieces, client.right, client.bottom, h, &kTransparent);
        ::SelectObject(picture.get(), old);
    } else {
        // Under another scheme (high contrast) a plain frame in the scheme's text colour.
        RECT frame{0, h, client.right, client.bottom};
        ::FrameRect(dc, &frame, ::GetSysColorBrush(COLOR_WINDOWTEXT));
    }

    // The title, on its own background, hides the top line where it lies.
    const HGDIOBJ oldFont = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, OPAQUE);
    ::SetBkColor(dc, backColor_);
    ::SetTextColor(dc, Enabled() ? DesignColour(kTitleColour, COLOR_WINDOWTEXT)
                                 : DesignColour(kDisabledTitleColour, COLOR_GRAYTEXT));
    ::TextOutW(dc, title.left, title.top, caption_.c_str(), static_cast<int>(caption_.size()));
    ::SelectObject(dc, oldFont);
}

LRESULT xpgroupbox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT handled = 0;
    // The child-message helper gets the first chance, with the background brush; when it reports
    // the message handled, its result is returned and the switch is skipped.
    if (HandleChildMessage(hwnd_, static_cast<HBRUSH>(backBrush_.get()), message, wParam, lParam, &handled))
        return handled;

    switch (message) {
    case WM_ERASEBKGND:
        // Erasing is reported done because WM_PAINT repaints every pixel of the client area, so
        // nothing is painted twice.
        return 1;
    case WM_SIZE:
        ::InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(hwnd_, &ps);
        DrawFrame(dc);
        ::EndPaint(hwnd_, &ps);
        return 0;
    }
    default:
        return DefaultProc(message, wParam, lParam);
    }
}

} // namespace zarnex
