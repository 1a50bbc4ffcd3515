/*
 * Shows one found entry in a small popup over the owner: a picture, a close mark, five bold labels
 * beside read-only fields for root, sub key, value name, data and reason, and a link-like command
 * to always ignore the entry. Open closes any earlier popup, creates a window whose client is 90
 * twips square, builds the controls from kParts and the language file, and starts a timer whose
 * ticks grow the window until it reaches full width. The popup is not modal: it closes on Esc, on
 * a click on its surface or close mark, or when it loses activation, and Close hands the keyboard
 * back to the window given to Open. The ignore command is not acted on here; it is posted to the
 * owner as kIgnoreCommand.
 */
#include "results/frmTip.h"

#include "lang/cINI.h"
#include "resource.h"
#include "win/ControlLook.h"
#include "win/Pictures.h"
#include "win/Text.h"
#include "win/Twips.h"

namespace zarnex {

namespace {

constexpr char kClassName[] = "ZarnexTip";
constexpr DWORD kStyle = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;
constexpr int kDesignClient = 90;   // twips, both ways
constexpr int kGrowWidth = 280;     // twips per tick
constexpr int kGrowHeight = 170;   // tall enough, once grown, for the data and the reason
// Worked through, border aside: from a 90-twip client the width passes 6700 twips after 24 ticks
// (90 + 24 × 280 = 6810), and the height is then 90 + 24 × 170 = 4170 twips, below the ignore
// command's bottom at 3600 + 255 = 3855.
constexpr int kFullWidth = 6700;    // twips: growing stops here

// The close mark and ignore command take the ids frmTip publishes; the labels follow the close
// mark one by one, and the range checks from kLabel0 to kLabel4 for font and colour hold only
// while they stay in a row.
enum Id {
    kPicture = 10,
    kCloseMark = frmTip::kCloseMarkId,
    kLabel0,
    kLabel1,
    kLabel2,
    kLabel3,
    kLabel4,
    kTxtRoot,
    kTxtSub,
    kTxtValue,
    kTxtData,
    kTxtReason,
    kIgnoreLink = frmTip::kIgnoreLinkId,
};

// One child control, placed in twips and turned into pixels when it is created.
struct Part {
    int id;
    const char* className;
    DWORD style;
    int left, top, width, height; // twips
};

// The labels, then their fields, in the order the entry's texts come.
const Part kParts[] = {
    {kPicture, "STATIC", SS_BITMAP | SS_CENTERIMAGE, 120, 120, 735, 735},
    {kCloseMark, "STATIC", SS_BITMAP | SS_CENTERIMAGE | SS_NOTIFY, 6480, 0, 315, 315},
    {kLabel0, "STATIC", SS_LEFT, 960, 120, 1150, 585}, // two lines, as a translation may need
    {kLabel1, "STATIC", SS_LEFT, 960, 720, 1150, 645},
    {kLabel2, "STATIC", SS_LEFT, 960, 1440, 1150, 645},
    {kLabel3, "STATIC", SS_LEFT, 960, 2160, 1150, 645},
    {kLabel4, "STATIC", SS_LEFT, 960, 2880, 1150, 645},
    {kTxtRoot, "EDIT", ES_MULTILINE | ES_READONLY, 2160, 120, 4215, 285}, // where the other values start
    {kTxtSub, "EDIT", ES_MULTILINE | ES_READONLY, 2160, 720, 4455, 645},
    {kTxtValue, "EDIT", ES_MULTILINE | ES_READONLY, 2160, 1440, 4575, 645},
    {kTxtData, "EDIT", ES_MULTILINE | ES_READONLY | WS_VSCROLL | ES_AUTOVSCROLL, 2160, 2160, 4575, 645},
    {kTxtReason, "EDIT", ES_MULTILINE | ES_READONLY, 2160, 2880, 4575, 645},
    {kIgnoreLink, "BUTTON", WS_TABSTOP | BS_OWNERDRAW, 960, 3600, 5615, 255},
};

} // namespace

// The popup and its controls go with the object; Close does nothing when none is open.
frmTip::~frmTip()
{
    Close();
}

bool frmTip::Open(HWND owner, POINT twips, const TipEntry& entry, const std::string& languageFile,
                  HWND returnFocus)
{
    // One popup per object: an earlier one closes first, handing back its focus.
    Close();
    if (!RegisterWindowClass(kClassName, 0, nullptr, nullptr))
        return false;
    // The 90-twip square is the client area; AdjustWindowRectEx adds the border so that the outer
    // size passed on matches it.
    RECT outer{0, 0, TwipsToPixels(kDesignClient), TwipsToPixels(kDesignClient)};
    ::AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    if (!CreateWindowFor(kExStyle, kClassName, "", kStyle, TwipsToPixels(twips.x), TwipsToPixels(twips.y),
                         outer.right - outer.left, outer.bottom - outer.top, owner, nullptr))
        return false;
    owner_ = owner;
    returnFocus_ = returnFocus;
    CreateControls(entry, languageFile);
    // The data's scroll bar shows only when the data need more lines than the field has.
    if (dataField_) {
        // Counted after CreateControls has set the text, against the formatting rectangle: at 96
        // dpi a 645-twip field is 43 pixels high, so with 13-pixel lines three lines fit and a
        // fourth shows the bar. A zero tmHeight, as after a failed call, leaves the bar hidden.
        RECT r{};
        ::SendMessageA(dataField_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
        const HDC dc = ::GetDC(dataField_);
        TEXTMETRICA metrics{};
        const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(dataField_, WM_GETFONT, 0, 0)));
        ::GetTextMetricsA(dc, &metrics);
        ::SelectObject(dc, old);
        ::ReleaseDC(dataField_, dc);
        const LRESULT lines = ::SendMessageA(dataField_, EM_GETLINECOUNT, 0, 0);
        ::ShowScrollBar(dataField_, SB_VERT, metrics.tmHeight > 0 && lines * metrics.tmHeight > r.bottom - r.top);
    }
    ::SetTimer(hwnd_, kGrowTimer, 1, nullptr);
    // Shown, not modal: the user goes on working in the main window. The keyboard starts
    // on the popup itself: Tab reaches the command, and Enter does nothing rash.
    ::ShowWindow(hwnd_, SW_SHOW);
    ::SetFocus(hwnd_);
    return true;
}

// Every part of kParts is created in order, with the text at the same index of texts. The fonts
// are 165 twips high, 11 pixels at 96 dpi, negative so as to ask for the character height.
void frmTip::CreateControls(const TipEntry& entry, const std::string& languageFile)
{
    // Labels in MS Sans Serif 8.25 bold, Cyrillic, in the active title's colour.
    labelFont_.reset(::CreateFontA(-TwipsToPixels(8.25 * 20), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 204,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                   "MS Sans Serif"));
    // Not underlined: the command's access key is.
    linkFont_.reset(::CreateFontA(-TwipsToPixels(8.25 * 20), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 204,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                  "MS Sans Serif"));
    // This brush fills the popup, the ignore command and every static and read-only field, which
    // ask for it through WM_CTLCOLORSTATIC.
    background_.reset(::CreateSolidBrush(::GetSysColor(COLOR_WINDOW)));

    cINI ini;
    ini.INIFile(languageFile);
    // Falls back to the English text when the language file holds none for the key; the keys 29 to
    // 31 are taken as the file has them.
    const auto text = [&](const char* key, const char* english) {
        std::string found = ini.GetValue("Main", key);
        return found.empty() ? std::string(english) : found;
    };
    // Fields show lines as the edit control wants them.
    std::string data;
    // A lone line feed becomes CR LF, the break a multiline edit shows: "a\nb" becomes "a\r\nb".
    for (const char c : entry.Data)
        c == '\n' ? data.append("\r\n") : data.append(1, c);
    // One text per kParts entry, by index; the picture and close mark take none, so a part added
    // to kParts needs its text at the same place here.
    const std::string texts[] = {"",
                                 "",
                                 ini.GetValue("Main", "29"),
                                 ini.GetValue("Main", "30"),
                                 entry.ValueNameLabel.empty() ? ini.GetValue("Main", "31") : entry.ValueNameLabel,
                                 entry.DataLabel.empty() ? text("42", "Value") : entry.DataLabel,
                                 text("77", "Problem"),
                                 entry.Root,
                                 entry.SubKey,
                                 entry.ValueName,
                                 data,
                                 entry.Reason,
                                 text("78", "&Always ignore this entry")};
    for (size_t i = 0; i < std::size(kParts); ++i) {
        const Part& part = kParts[i];
        const HWND control = ::CreateWindowExA(
            0, part.className, "", WS_CHILD | WS_VISIBLE | part.style, TwipsToPixels(part.left),
            TwipsToPixels(part.top), TwipsToPixels(part.width), TwipsToPixels(part.height), hwnd_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(part.id)), ::GetModuleHandleA(nullptr), nullptr);
        // A bitmap static takes the size of the bitmap it is given, so it is sized back to its
        // part. The bitmaps are kept in members, as a static does not own the bitmap it shows.
        if (part.id == kPicture || part.id == kCloseMark) {
            UniqueGdiObject& bitmap = part.id == kPicture ? picture_ : closePicture_;
            bitmap = LoadPicture(part.id == kPicture ? IDB_INFO : IDB_CLOSE, ScreenDpi());
            ::SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get()));
            ::SetWindowPos(control, nullptr, 0, 0, TwipsToPixels(part.width), TwipsToPixels(part.height),
                           SWP_NOMOVE | SWP_NOZORDER);
            if (part.id == kCloseMark)
                closeMark_ = control;
        } else {
            SetWindowTextUtf8(control, texts[i]);
            const bool label = part.id >= kLabel0 && part.id <= kLabel4;
            if (part.id == kTxtData)
                dataField_ = control;
            // Labels bold, the ignore command plain, the fields in the default GUI font; no redraw
            // is asked for, as the popup is shown only after.
            const HGDIOBJ font = label                      ? labelFont_.get()
                                 : part.id == kIgnoreLink ? linkFont_.get()
                                                          : ::GetStockObject(DEFAULT_GUI_FONT);
            ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            if (part.id == kIgnoreLink)
                SetHandCursor(control);
        }
    }
}

void frmTip::Close() noexcept
{
    if (!hwnd_)
        return;
    // Closed while the user was in it: the keyboard goes back where it came from.
    const HWND focus = ::GetFocus();
    // Asked before the window goes, since destroying it moves the focus.
    const bool hadFocus = focus != nullptr && (focus == hwnd_ || ::IsChild(hwnd_, focus));
    const HWND back = returnFocus_;
    ::DestroyWindow(hwnd_);
    // The window given to Open may be gone by now; its top-level window is activated first so that
    // the focus can land in it.
    if (hadFocus && back != nullptr && ::IsWindow(back)) {
        ::SetActiveWindow(::GetAncestor(back, GA_ROOT));
        ::SetFocus(back);
    }
}

void frmTip::DrawIgnoreCommand(const DRAWITEMSTRUCT& item) const
{
    // Room for the terminator, then cut to the count actually copied.
    std::wstring caption(static_cast<size_t>(::GetWindowTextLengthW(item.hwndItem)) + 1, L'\0');
    caption.resize(static_cast<size_t>(::GetWindowTextW(item.hwndItem, caption.data(), static_cast<int>(caption.size()))));
    ::FillRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(background_.get()));
    const HGDIOBJ oldFont = ::SelectObject(item.hDC, linkFont_.get());
    ::SetBkMode(item.hDC, TRANSPARENT);
    ::SetTextColor(item.hDC, DesignColour(RGB(0, 0, 192), COLOR_HOTLIGHT));
    RECT text = item.rcItem;
    ::DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_CALCRECT);
    // DT_CALCRECT narrowed the rectangle to the caption, so the focus rectangle hugs it; its
    // bottom is reset so DT_VCENTER centres it in the whole button. Without DT_NOPREFIX the
    // caption's & shows as an underlined access key.
    text.bottom = item.rcItem.bottom;
    ::DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_VCENTER);
    if ((item.itemState & ODS_FOCUS) != 0) {
        ::SetTextColor(item.hDC, ::GetSysColor(COLOR_WINDOWTEXT));
        ::DrawFocusRect(item.hDC, &text);
    }
    ::SelectObject(item.hDC, oldFont);
}

// Run on each timer tick; the top-left corner stays put while the window grows right and down.
void frmTip::Grow()
{
    RECT r;
    ::GetWindowRect(hwnd_, &r);
    const int width = r.right - r.left + TwipsToPixels(kGrowWidth);
    const int height = r.bottom - r.top + TwipsToPixels(kGrowHeight);
    ::SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT frmTip::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kGrowTimer)
            Grow();
        return 0;
    // Measured on the outer rectangle; the timer stops at the first size at or past kFullWidth, so
    // the popup may end a little wider than it.
    case WM_SIZE: {
        RECT r;
        ::GetWindowRect(hwnd_, &r);
        // Grown: it stays until the user closes it.
        if (r.right - r.left >= TwipsToPixels(kFullWidth))
            ::KillTimer(hwnd_, kGrowTimer);
        return 0;
    }
    // Posted, so that the window is destroyed after this message, not while it is being handled.
    case WM_LBUTTONDOWN: // a click on the popup's own surface
        ::PostMessageA(hwnd_, WM_CLOSE, 0, 0);
        return 0;
    // Esc closes at once; the close mark's click and the ignore command are posted, the latter to
    // the owner, which closes the popup in turn.
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            Close(); // Esc
        } else if (HIWORD(wParam) == STN_CLICKED && reinterpret_cast<HWND>(lParam) == closeMark_) {
            ::PostMessageA(hwnd_, WM_CLOSE, 0, 0);
        } else if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kIgnoreLink) {
            // The owner ignores the entry, and closes the popup as any command does.
            ::PostMessageA(owner_, WM_COMMAND, MAKEWPARAM(kIgnoreCommand, BN_CLICKED), 0);
        }
        return 0;
    case WM_DRAWITEM:
        // Only the ignore command is owner-drawn; anything else is left to the default handling.
        if (const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam); item->CtlID == kIgnoreLink) {
            DrawIgnoreCommand(*item);
            return TRUE;
        }
        return DefaultProc(message, wParam, lParam);
    // Any switch to another window dismisses the popup, by the same posted close.
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            ::PostMessageA(hwnd_, WM_CLOSE, 0, 0);
        return 0;
    case WM_ERASEBKGND: {
        RECT client;
        ::GetClientRect(hwnd_, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(background_.get()));
        return 1;
    }
    // Read-only edits ask here as well, so every field is drawn on the window background too.
    case WM_CTLCOLORSTATIC: {
        // Labels in the title's colour where the scheme is the default; the scheme's text
        // elsewhere (a purple title on black cannot be read).
        const HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetBkMode(dc, TRANSPARENT);
        const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        ::SetTextColor(dc, id >= kLabel0 && id <= kLabel4
                               ? DesignColour(::GetSysColor(COLOR_ACTIVECAPTION), COLOR_WINDOWTEXT)
                               : ::GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(background_.get());
    }
    case WM_SETCURSOR:
        if (SetChildCursor(reinterpret_cast<HWND>(wParam)))
            return TRUE;
        return DefaultProc(message, wParam, lParam);
    case WM_CLOSE:
        Close();
        return 0;
    default:
        return DefaultProc(message, wParam, lParam);
    }
}

} // namespace zarnex
