/*
 * A push button window drawn from a bitmap strip of 18-pixel-wide cells. Every change of look goes
 * through PaintCell, which renders a cell into a memory surface kept at the client size and
 * invalidates; WM_PAINT copies that surface and draws the caption and focus mark on top. Mouse
 * messages go to OnMouse, which captures the mouse while a button is held, raises the host's
 * Events and picks the pressed, hot or resting cell. Each move restarts a 10 ms timer so that
 * HoverCheck can see the cursor leave. Click sends BN_CLICKED on a left press and release inside,
 * on Enter, on a released Space and on BM_CLICK.
 */
#include "controls/xpcmdbutton.h"

#include "resource.h"
#include "win/ControlLook.h"
#include "win/NineSlice.h"
#include "win/Text.h"

#include <windowsx.h>

#include <array>
#include <cmath>

namespace zarnex {

namespace {

constexpr char kClassName[] = "xpcmdbutton";
// Cell n starts at x = 18 * n in the strip, e.g. kHot (3) at x 54.
constexpr int kCellWidth = 18;
constexpr UINT kHoverInterval = 10; // ms
constexpr COLORREF kCaptionColour = RGB(0, 0, 0);
constexpr COLORREF kDisabledCaptionColour = RGB(161, 161, 146);
// The focus rectangle is drawn this many pixels inside each edge.
constexpr int kFocusInset = 3; // the focus mark lies just inside the border

// The nine pieces of a cell: corners at full size, edges stretched one way, the
// centre both ways. W and H are the surface's size, V = H - 6.
constexpr std::array<SlicePiece, 9> kPieces = {{
    {{0, 0, 3, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 3}, {0, 0, 0, 3}},                 // top-left
    {{15, 0, 3, 3}, {1, 0, 0, -3}, {0, 0, 0, 0}, {0, 0, 0, 3}, {0, 0, 0, 3}},               // top-right
    {{15, 18, 3, 3}, {1, 0, 0, -3}, {0, 1, 0, -3}, {0, 0, 0, 3}, {0, 0, 0, 3}},             // bottom-right
    {{0, 18, 3, 3}, {0, 0, 0, 0}, {0, 1, 0, -3}, {0, 0, 0, 3}, {0, 0, 0, 3}},               // bottom-left
    {{3, 0, 12, 3}, {0, 0, 0, 3}, {0, 0, 0, 0}, {1, 0, 0, -6}, {0, 0, 0, 3}},               // top edge
    {{15, 3, 3, 15}, {1, 0, 0, -3}, {0, 0, 0, 3}, {0, 0, 0, 3}, {0, 0, 1, 0}},              // right edge
    {{0, 3, 3, 15}, {0, 0, 0, 0}, {0, 0, 0, 3}, {0, 0, 0, 3}, {0, 0, 1, 0}},                // left edge
    {{3, 18, 12, 3}, {0, 0, 0, 3}, {0, 1, 0, -3}, {1, 0, 0, -6}, {0, 0, 0, 3}},             // bottom edge
    {{3, 3, 12, 15}, {0, 0, 0, 3}, {0, 0, 0, 3}, {1, 0, 0, -6}, {0, 0, 1, 0}},              // centre
}};

short ButtonOf(WPARAM keys) noexcept
{
    // Bits 1 left, 2 right, 4 middle: left and middle held give 5.
    return static_cast<short>(((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
                              ((keys & MK_MBUTTON) ? 4 : 0));
}

short ShiftOf(WPARAM keys) noexcept
{
    // Bits 1 Shift, 2 Ctrl, 4 Alt; the mouse flags carry no Alt, so it is read from the key state,
    // which is negative while the key is down.
    return static_cast<short>(((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0) |
                              ((::GetKeyState(VK_MENU) < 0) ? 4 : 0));
}

short ShiftNow() noexcept
{
    // For key messages, which carry no modifier flags, all three modifiers are read from the key
    // state.
    return static_cast<short>(((::GetKeyState(VK_SHIFT) < 0) ? 1 : 0) | ((::GetKeyState(VK_CONTROL) < 0) ? 2 : 0) |
                              ((::GetKeyState(VK_MENU) < 0) ? 4 : 0));
}

} // namespace

bool xpcmdbutton::Create(HWND parent, int id, const RECT& bounds, const std::string& caption, HFONT font) noexcept
{
    try {
        // Widen may throw, and Create is noexcept, so a failure returns false before any window
        // exists.
        caption_ = Widen(caption);
    } catch (...) {
        return false;
    }
    font_ = font;
    // The strip comes from the module's resources as a DIB section, shared by every cell.
    strip_.reset(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_XPCMDBUTTON), IMAGE_BITMAP, 0, 0,
                              LR_CREATEDIBSECTION));
    if (!RegisterWindowClass(kClassName, 0, nullptr, nullptr))
        return false;
    // The window text gets the caption, and WM_CREATE paints the first resting cell.
    return CreateWindowFor(0, kClassName, caption.c_str(), WS_CHILD | WS_TABSTOP, bounds.left, bounds.top,
                           bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id))) != nullptr;
}

std::string xpcmdbutton::Caption() const
{
    return Narrow(caption_);
}

void xpcmdbutton::Caption(const std::string& vData)
{
    // The window text is the caption, for screen readers and for the dialog manager's
    // access keys; WM_SETTEXT keeps the drawn caption the same.
    ::SetWindowTextW(hwnd_, Widen(vData).c_str());
}

bool xpcmdbutton::Enabled() const noexcept
{
    return ::IsWindowEnabled(hwnd_) != FALSE;
}

void xpcmdbutton::Enabled(bool New_Enabled)
{
    ::EnableWindow(hwnd_, New_Enabled);
    // The resting look is repainted at once; WM_ENABLE also does this when the window itself
    // changes.
    PaintResting();
}

void xpcmdbutton::Font(HFONT vData)
{
    font_ = vData;
    PaintResting();
}

void xpcmdbutton::State(long vData)
{
    // 1 makes the resting cell highlighted and 0 makes it normal; any other value keeps the
    // previous resting cell.
    state_ = vData;
    PaintResting();
}

SIZE xpcmdbutton::ClientSize() const noexcept
{
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    // The client rectangle starts at 0,0, so right and bottom are the width and height.
    return SIZE{client.right, client.bottom};
}

void xpcmdbutton::PaintCell(short cell)
{
    const SIZE size = ClientSize();
    // The surface is built on the first paint and rebuilt only when the size changes.
    if (!surfaceDc_ || size.cx != surfaceSize_.cx || size.cy != surfaceSize_.cy) {
        // One bitmap, kept until the size changes.
        if (surfaceDc_)
            ::SelectObject(surfaceDc_.get(), surfaceOld_);
        // The bitmap is made compatible with the window's DC, not the memory DC, which would give
        // it the memory DC's monochrome format.
        const HDC screen = ::GetDC(hwnd_);
        surfaceDc_.reset(::CreateCompatibleDC(screen));
        // The bitmap is at least 1 by 1, so a zero-sized window still gets a valid surface.
        surface_.reset(::CreateCompatibleBitmap(screen, std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1)));
        ::ReleaseDC(hwnd_, screen);
        // The original bitmap is kept so it can be selected back before a rebuild, so no bitmap is
        // deleted while still selected.
        surfaceOld_ = ::SelectObject(surfaceDc_.get(), surface_.get());
        surfaceSize_ = size;
    }
    shownCell_ = cell;
    RenderCell(surfaceDc_.get(), cell, size.cx, size.cy);
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void xpcmdbutton::RenderCell(HDC dc, short cell, int W, int H) const
{
    if (!UsesDefaultColours()) {
        // Under another scheme (high contrast) the button is drawn in the scheme's colours:
        // the pictures' light face would hide the scheme's text.
        RECT face{0, 0, W, H};
        ::FillRect(dc, &face, ::GetSysColorBrush(COLOR_BTNFACE));
        // Hot and highlighted get a frame in the highlight colour; only pressed is drawn sunken.
        if (cell == kHot || cell == kHighlighted)
            ::FrameRect(dc, &face, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        ::DrawEdge(dc, &face, cell == kPressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        return;
    }
    // The strip is selected into a short-lived DC, and the old object is put back before that DC
    // is freed.
    const UniqueMemoryDc stripDc(::CreateCompatibleDC(dc));
    const HGDIOBJ old = ::SelectObject(stripDc.get(), strip_.get());
    // Each piece is taken from the chosen cell of the strip.
    std::array<SlicePiece, 9> pieces = kPieces;
    // Each piece's source moves by one cell width per cell, e.g. kPressed reads x 18 to 35.
    for (SlicePiece& piece : pieces)
        piece.source.x += kCellWidth * cell;
    // The height left between the 3-pixel top and bottom borders: H 23 gives V 17.
    const int V = static_cast<int>(std::nearbyint(H - 6.0));
    DrawPieces(dc, stripDc.get(), pieces, W, H, V);
    ::SelectObject(stripDc.get(), old);
}

void xpcmdbutton::PaintResting()
{
    // Both states leave restingCell_ alone for other values.
    if (state_ == 1)
        restingCell_ = kHighlighted;
    else if (state_ == 0)
        restingCell_ = kNormal;
    // A disabled button always shows kDisabled, whatever its resting cell.
    PaintCell(Enabled() ? restingCell_ : static_cast<short>(kDisabled));
}

void xpcmdbutton::Paint(HDC dc)
{
    const SIZE size = ClientSize();
    // Before the first PaintCell there is no surface, and only the caption is drawn.
    if (surfaceDc_)
        ::BitBlt(dc, 0, 0, size.cx, size.cy, surfaceDc_.get(), 0, 0, SRCCOPY);
    // The caption lies on top of every look, centred; "&" marks its access key,
    // which is drawn underlined.
    const HGDIOBJ oldFont = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
    RECT text{0, 0, 0, 0};
    ::DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text, DT_SINGLELINE | DT_CALCRECT);
    // With DT_CALCRECT, text holds the caption's size; a 75-pixel width and a 40-pixel caption
    // give round(17.5) = 18.
    const int left = static_cast<int>(std::lround((size.cx - text.right) / 2.0));
    const int top = static_cast<int>(std::lround((size.cy - text.bottom) / 2.0));
    ::OffsetRect(&text, left, top);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, Enabled() ? DesignColour(kCaptionColour, COLOR_BTNTEXT)
                                 : DesignColour(kDisabledCaptionColour, COLOR_GRAYTEXT));
    ::DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text, DT_SINGLELINE | DT_NOCLIP);
    ::SelectObject(dc, oldFont);
    // The keyboard's place: a dotted mark inside the border.
    if (::GetFocus() == hwnd_) {
        // The mark is drawn only while this window has focus; focus changes invalidate so the mark
        // is redrawn.
        RECT mark{kFocusInset, kFocusInset, size.cx - kFocusInset, size.cy - kFocusInset};
        ::SetTextColor(dc, DesignColour(RGB(0, 0, 0), COLOR_BTNTEXT));
        ::DrawFocusRect(dc, &mark);
    }
}

void xpcmdbutton::HoverCheck()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(hwnd_, &cursor);
    const SIZE size = ClientSize();
    // The same bounds as in OnMouse, including the pixel one past the right and bottom edges.
    if (cursor.x < 0 || cursor.y < 0 || cursor.x > size.cx || cursor.y > size.cy) {
        ::KillTimer(hwnd_, kHoverTimer);
        if (events_.MouseOut)
            events_.MouseOut();
        PaintResting();
    }
}

void xpcmdbutton::OnMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    const short button = ButtonOf(wParam);
    const short shift = ShiftOf(wParam);
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    const SIZE size = ClientSize();
    const bool inside = x >= 0 && y >= 0 && x <= size.cx && y <= size.cy;

    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // While a button is held the mouse comes here, also from outside.
        ::SetCapture(hwnd_);
        // Only a left press arms a click; a right or middle press does not clear one already
        // armed.
        pressed_ = pressed_ || message == WM_LBUTTONDOWN;
        if (events_.MouseDown)
            events_.MouseDown(static_cast<short>(message == WM_LBUTTONDOWN ? 1 : message == WM_RBUTTONDOWN ? 2 : 4),
                              shift, static_cast<float>(x), static_cast<float>(y));
        PaintCell(kPressed);
        break;
    case WM_MOUSEMOVE:
        ::SetTimer(hwnd_, kHoverTimer, kHoverInterval, nullptr);
        // Moves outside during capture raise no event and leave the look unchanged.
        if (!inside)
            break;
        if (events_.MouseMove)
            events_.MouseMove(button, shift, static_cast<float>(x), static_cast<float>(y));
        // Only the left button held alone (code 1) shows pressed; any other combination shows hot.
        PaintCell(button == 1 ? kPressed : kHot);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        // A click needs a left release inside the button after a left press that has not been
        // cancelled.
        const bool click = message == WM_LBUTTONUP && pressed_ && inside;
        if (message == WM_LBUTTONUP)
            pressed_ = false;
        // On a button-up, wParam lists the buttons still held, so capture is kept until the last
        // one is released.
        if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
            ::ReleaseCapture();
        if (events_.MouseUp)
            events_.MouseUp(static_cast<short>(message == WM_LBUTTONUP ? 1 : message == WM_RBUTTONUP ? 2 : 4),
                            shift, static_cast<float>(x), static_cast<float>(y));
        PaintResting();
        // The host hears the click once the button shows its resting look.
        if (click)
            Click();
        break;
    }
    default:
        break;
    }
}

void xpcmdbutton::Click()
{
    ::SendMessageA(::GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hwnd_), BN_CLICKED),
                   reinterpret_cast<LPARAM>(hwnd_));
}

LRESULT xpcmdbutton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        PaintResting();
        return 0;
    case WM_SHOWWINDOW:
        if (wParam)
            PaintResting();
        return DefaultProc(message, wParam, lParam);
    case WM_SIZE:
        PaintResting();
        return 0;
    // PaintCell covers the whole surface, so skipping the erase avoids a flash of background.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(hwnd_, &ps);
        Paint(dc);
        ::EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        // WM_PRINTCLIENT passes the DC to draw into in wParam.
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        // A double-click is treated as a second press, so both clicks of a quick pair count.
        OnMouse(message == WM_LBUTTONDBLCLK ? static_cast<UINT>(WM_LBUTTONDOWN) : message, wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing capture to another window cancels the armed click.
        pressed_ = false;
        return 0;
    case WM_TIMER:
        if (wParam == kHoverTimer)
            HoverCheck();
        return 0;
    case WM_KEYDOWN:
        if (events_.KeyDown)
            events_.KeyDown(static_cast<short>(wParam), ShiftNow());
        // Enter presses the focused button at once, as it does a push button in a dialog.
        if (wParam == VK_RETURN && ::IsWindowEnabled(hwnd_))
            Click();
        return 0;
    case WM_KEYUP:
        if (events_.KeyUp)
            events_.KeyUp(static_cast<short>(wParam), ShiftNow());
        // Space presses it when released, as it does a push button.
        if (wParam == VK_SPACE && ::IsWindowEnabled(hwnd_))
            Click();
        return 0;
    case WM_CHAR:
        if (events_.KeyPress)
            events_.KeyPress(static_cast<short>(wParam));
        return 0;
    case WM_GETDLGCODE: {
        // Enter comes to the button as a key, as Space does: each presses it.
        const auto* keyMessage = reinterpret_cast<const MSG*>(lParam);
        // DLGC_WANTMESSAGE is asked only for an Enter key-down, so the dialog manager does not
        // turn that Enter into a default-button press; other keys keep their usual handling.
        const bool enter = keyMessage != nullptr && keyMessage->message == WM_KEYDOWN && keyMessage->wParam == VK_RETURN;
        return DLGC_BUTTON | DLGC_WANTCHARS | (enter ? DLGC_WANTMESSAGE : 0);
    }
    case BM_CLICK:
        // The access key in the caption, delivered by the dialog manager.
        Click();
        return 0;
    case WM_SETTEXT: {
        // The default handler stores the new text first; the caption is then read back from the
        // window.
        const LRESULT result = DefaultProc(message, wParam, lParam);
        const int length = ::GetWindowTextLengthW(hwnd_);
        // One extra character holds the terminator, and the string is then trimmed to the count
        // actually copied.
        caption_.assign(static_cast<size_t>(length) + 1, L'\0');
        caption_.resize(static_cast<size_t>(::GetWindowTextW(hwnd_, caption_.data(), length + 1)));
        // As a resize does: repaint and centre the caption anew.
        PaintResting();
        return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ::InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        PaintResting();
        return 0;
    default:
        return DefaultProc(message, wParam, lParam);
    }
}

} // namespace zarnex
