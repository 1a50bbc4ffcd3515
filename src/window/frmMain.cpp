#include "window/frmMain.h"

#include "window/DesignFonts.h"
#include "window/LanguageCaptions.h"
#include "window/ListColumns.h"
#include "window/MaxMinClose.h"
#include "program/ProgramInfo.h"
#include "program/Settings.h"
#include "window/WindowLayout.h"
#include "registry/RootKeys.h"
#include "resource.h"
#include "results/mAVI.h"
#include "win/ControlLook.h"
#include "win/KeyboardLink.h"
#include "win/MessagePump.h"
#include "win/Pictures.h"
#include "win/Text.h"
#include "win/Twips.h"

#include <commctrl.h>

namespace zarnex {

namespace {

constexpr char kClassName[] = "ZarnexMain";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                               WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

constexpr std::array<const char*, 6> kColumnHeadings = {"Root Key", "Key", "Value Name", "Value", "Kind", "Program"};
constexpr COLORREF kListTextColour = RGB(0, 15, 145);

RECT TwipsRect(int left, int top, int width, int height) noexcept
{
    const int x = TwipsToPixels(left);
    const int y = TwipsToPixels(top);
    return RECT{x, y, x + TwipsToPixels(width), y + TwipsToPixels(height)};
}

HMENU IdOf(int id) noexcept
{
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

} // namespace

frmMain::frmMain(MessageBoxFunction messageBox, std::string programFolder)
    : programFolder_(std::move(programFolder)), messageBox_(std::move(messageBox))
{
}
frmMain::~frmMain()
{
    if (hwnd_)
        ::DestroyWindow(hwnd_);
}

bool frmMain::Create(int nCmdShow)
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_ANIMATE_CLASS};
    ::InitCommonControlsEx(&icc);

    if (programFolder_.empty())
        programFolder_ = zarnex::ProgramFolder();
    for (size_t i = 0; i < fonts_.size(); ++i)
        fonts_[i] = CreateDesignFont(static_cast<FontDesign>(i), ScreenDpi());

    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    const HICON icon = ::LoadIconA(instance, MAKEINTRESOURCEA(IDI_ZARNEX));
    // The dialog face behind the panels: no band of desktop colour shows between them
    // and the status bar.
    if (!RegisterWindowClass(kClassName, 0, ::GetSysColorBrush(COLOR_BTNFACE), nullptr, icon))
        return false;

    RECT outer{0, 0, TwipsToPixels(kDesignClientWidth), TwipsToPixels(kDesignClientHeight)};
    ::AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
    if (!CreateWindowFor(0, kClassName, kAppTitle.data(), kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr))
        return false;
    ::ShowWindow(hwnd_, nCmdShow);
    ::UpdateWindow(hwnd_);
    // The keyboard starts on the first command, Start Scan.
    if (xpcmdbutton* start = Button(ControlId::kCmdClean + 0))
        ::SetFocus(start->Handle());
    return true;
}

HWND frmMain::Control(int id) const noexcept
{
    const auto found = controls_.find(id);
    return found != controls_.end() ? found->second : nullptr;
}

HFONT frmMain::FontFor(FontDesign font) const noexcept
{
    return static_cast<HFONT>(fonts_[static_cast<size_t>(font)].get());
}

void frmMain::CreateControls()
{
    for (const ControlDesign& design : FormDesign()) {
        const HWND parent = design.container == ControlId::kWindow ? hwnd_ : Control(design.container);
        if (parent == nullptr)
            continue;
        if (const HWND control = CreateControl(design, parent)) {
            controls_[design.id] = control;
            // Links, and the folder beside the backup folder's path (it opens it): by
            // mouse and keyboard alike.
            if (design.kind == ControlKind::LinkLabel || design.id == ControlId::kImage1 + 6) {
                SetHandCursor(control);
                MakeKeyboardLink(control);
            }
            if (const auto button = buttons_.find(design.id); button != buttons_.end())
                button->second->Font(FontFor(design.font));
            else
                ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(design.font)), FALSE);
            if (design.visible)
                ::ShowWindow(control, SW_SHOWNA);
        }
    }

    // The status bar docks itself to the bottom edge; it tells how a scan goes.
    const HWND statusBar = ::CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_TOOLTIPS, 0, 0,
                                             0, 0, hwnd_, IdOf(ControlId::kStatusBar), ::GetModuleHandleA(nullptr),
                                             nullptr);
    ::SendMessageA(statusBar, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(FontDesign::MsSansSerif)), FALSE);
    controls_[ControlId::kStatusBar] = statusBar;

    const HWND list = Control(ControlId::kCList);
    cList_.Attach(list);
    // What the list shows in the user's language: the row's kind, "N/A" for a key
    // row's name and value, "(Default)" for a default value's name.
    cList_.ShowCellsWith([this](const ResultRow& row, int column) {
        if (column == 4) {
            const EntryKindName kind = NameOf(row.Type);
            return LangText(kind.LanguageKey, kind.English);
        }
        if (row.Kind == RowKind::Key && (column == 2 || column == 3))
            return LangText("90", "N/A");
        if (column == 2 && row.ValueName.empty())
            return LangText("91", "(Default)");
        // Short where the key and the value need the room; the tip shows it whole.
        if (column == 0 && ShowsShortRoots(cList_.Handle()))
            return std::string(ShortRootName(row.RootName));
        return row.Column(column);
    });
    cList_.ShowWholeTextsWith([this](const ResultRow& row, int column) {
        return column == 0 ? row.RootName : cList_.CellTextOf(row, column);
    });
    cList_.WhenUserTicks([this](size_t index) {
        TickProgramWith(cList_, index);
        if (cList_.Row(index).Ticked)
            TickRowsNeededBy(index);
    });
    undoList_.WhenUserTicks([this](size_t index) { TickProgramWith(undoList_, index); });
    undoList_.ShowWholeTextsWith([this](const ResultRow& row, int column) {
        return column == 0 ? row.RootName : undoList_.CellTextOf(row, column);
    });

    // The Backup panel's list of an undo file's entries: shown as the results are, an
    // entry that is there again said so beside its kind.
    undoList_.Attach(Control(ControlId::kUndoList));
    undoList_.ShowCellsWith([this](const ResultRow& row, int column) {
        if (column == 0) // as short as its own list's room asks
            return ShowsShortRoots(undoList_.Handle()) ? std::string(ShortRootName(row.RootName)) : row.RootName;
        std::string text = cList_.CellTextOf(row, column);
        if (column == 4 && IsThereAgain(row))
            text += " (" + LangText("115", "there again") + ")";
        return text;
    });
    for (const HWND each : {list, Control(ControlId::kUndoList)})
        for (int column = 0; column < static_cast<int>(kColumnHeadings.size()); ++column) {
            std::wstring heading = Widen(kColumnHeadings[static_cast<size_t>(column)]);
            LVCOLUMNW lvc{};
            lvc.mask = LVCF_TEXT | LVCF_WIDTH;
            lvc.pszText = heading.data();
            lvc.cx = TwipsToPixels(kNormalColumns[static_cast<size_t>(column)]);
            ::SendMessageW(each, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&lvc));
        }
}

HWND frmMain::CreateControl(const ControlDesign& design, HWND parent)
{
    const RECT r = TwipsRect(design.left, design.top, design.width, design.height);
    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    auto create = [&](DWORD exStyle, const char* className, DWORD style, int height) {
        const HWND control = ::CreateWindowExA(exStyle, className, "", WS_CHILD | style, r.left, r.top,
                                               r.right - r.left, height, parent, IdOf(design.id), instance, nullptr);
        SetWindowTextUtf8(control, design.text);
        return control;
    };

    switch (design.kind) {
    case ControlKind::GroupBox: {
        auto box = std::make_unique<xpgroupbox>();
        if (!box->Create(parent, design.id, r, design.text, FontFor(design.font)))
            return nullptr;
        const HWND handle = box->Handle();
        groupBoxes_[design.id] = std::move(box);
        return handle;
    }
    case ControlKind::Frame: {
        auto frame = std::make_unique<Container>();
        if (!frame->Create(parent, design.id, r, ::GetSysColor(COLOR_WINDOW)))
            return nullptr;
        const HWND handle = frame->Handle();
        frames_.push_back(std::move(frame));
        return handle;
    }
    case ControlKind::Button: {
        auto button = std::make_unique<xpcmdbutton>();
        if (!button->Create(parent, design.id, r, design.text, FontFor(design.font)))
            return nullptr;
        const HWND handle = button->Handle();
        buttons_[design.id] = std::move(button);
        return handle;
    }
    case ControlKind::CheckBox:
        return create(0, "BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, r.bottom - r.top);
    case ControlKind::Label:
        return create(0, "STATIC",
                      SS_NOTIFY | (design.id == ControlId::kLblCount ? SS_CENTER : SS_LEFT), r.bottom - r.top);
    case ControlKind::LinkLabel:
        return create(0, "STATIC", SS_NOTIFY | SS_LEFT, r.bottom - r.top);
    case ControlKind::ListView:
        return create(WS_EX_CLIENTEDGE, WC_LISTVIEWA, WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_OWNERDATA,
                      r.bottom - r.top);
    case ControlKind::DropDownList:
        // The height given is the closed box's; the list drops below it. The backups'
        // list draws each file as its kind, date and entries; its items keep their names.
        return create(0, "COMBOBOX",
                      WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST |
                          (design.id == ControlId::kBackUpList ? CBS_OWNERDRAWFIXED | CBS_HASSTRINGS : 0),
                      TwipsToPixels(3000));
    case ControlKind::ListBox:
        return create(WS_EX_CLIENTEDGE, "LISTBOX",
                      WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, r.bottom - r.top);
    case ControlKind::TextBox:
        return create(WS_EX_CLIENTEDGE, "EDIT", WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL, r.bottom - r.top);
    case ControlKind::Picture: {
        if (design.picture == 0)
            return create(0, "STATIC", SS_LEFT, r.bottom - r.top);
        // The picture keeps its box: stretched to it (Image2) or centred in it.
        const DWORD fit = design.id == ControlId::kImage2 ? SS_REALSIZECONTROL : SS_CENTERIMAGE;
        const HWND picture = create(0, "STATIC", SS_BITMAP | fit, r.bottom - r.top);
        pictures_.push_back(LoadPicture(design.picture, ScreenDpi()));
        ::SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(pictures_.back().get()));
        ::SetWindowPos(picture, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
        return picture;
    }
    case ControlKind::Line: // a one-pixel line, in the highlight colour (ApplySchemeColours)
        return create(0, "STATIC", SS_LEFT, 1);
    }
    return nullptr;
}

RegistryRoutines& frmMain::Registry()
{
    if (!registry_)
        registry_ = std::make_unique<RegistryRoutines>();
    return *registry_;
}

void frmMain::Form_Resize()
{
    if (!Control(ControlId::kCList))
        return;
    RECT outer{};
    ::GetWindowRect(hwnd_, &outer);
    ApplyLayout([this](int id) { return Control(id); }, ControlId::kCList, PixelsToTwips(outer.right - outer.left),
                PixelsToTwips(outer.bottom - outer.top));
    // The columns fit the list at its new width.
    SetColumnWidths(Control(ControlId::kCList), WideColumns());
    SetColumnWidths(Control(ControlId::kUndoList), false);
}

void frmMain::Form_Load()
{
    using namespace Settings;
    RegistryRoutines& registry = Registry();

    InstallMaxHook(hwnd_, Control(ControlId::kCList));
    SetColumnWidths(Control(ControlId::kCList), false);
    ApplySchemeColours();

    // Only the exact text "true" ticks the box.
    const RegistryValue autoClean = registry.GetRegValue(HKEY_LOCAL_MACHINE, kKey, kAutoClean);
    if (const auto* text = std::get_if<std::string>(&autoClean); text && *text == "true")
        ::SendMessageA(Control(ControlId::kChAutoClean), BM_SETCHECK, BST_CHECKED, 0);

    if (!registry.KeyExists(HKEY_LOCAL_MACHINE, kKey))
        registry.CreateKey(HKEY_LOCAL_MACHINE, kKey);

    registry.SetRegValue(HKEY_LOCAL_MACHINE, kKey, kBackUpFolder, programFolder_ + kBackupsTail, REG_SZ);

    if (IsEmptyText(registry.GetRegValue(HKEY_LOCAL_MACHINE, kKey, kLanguage)))
        registry.SetRegValue(HKEY_LOCAL_MACHINE, kKey, kLanguage, std::string(kDefaultLanguage), REG_SZ);

    const RegistryValue language = registry.GetRegValue(HKEY_LOCAL_MACHINE, kKey, kLanguage);
    const auto* stored = std::get_if<std::string>(&language);
    const std::string languageFile = LanguageFileName(stored ? *stored : std::string());
    ini_.INIFile(programFolder_ + kLanguageFileTail + languageFile);
    english_.INIFile(programFolder_ + kLanguageFileTail + kDefaultLanguage);

    cLang(programFolder_ + Settings::kLanguageFileTail, MainWindowCaptions(), *this).LoadLanguage(languageFile);

    ignored_ = std::make_unique<IgnoredEntries>(registry, kKey, kIgnored);
    scan_ = std::make_unique<Scan>(static_cast<ScanEvents&>(*this), *ignored_, [this] { YieldToWindow(); });
    ShowStatus(LangText("82", "Ready"));
    UpdateListButtons(); // no rows yet: nothing to tick or remove

    ShowIdleAnimation();
}

void frmMain::ApplySchemeColours()
{
    // The design's colours where the scheme is the default; the scheme's elsewhere (under
    // a high-contrast scheme the design's blue on black cannot be read).
    for (const ControlDesign& design : FormDesign()) {
        const HWND control = Control(design.id);
        if (control == nullptr)
            continue;
        // The translator's e-mail keeps the default colour.
        if (design.kind == ControlKind::LinkLabel && design.id != ControlId::kLblEmailc + 1)
            SetTextColour(control, DesignColour(RGB(0, 0, 192), COLOR_HOTLIGHT));
        else if (design.id == ControlId::kLblTitle)
            SetTextColour(control, DesignColour(RGB(0, 0, 64), COLOR_WINDOWTEXT));
        else if (design.kind == ControlKind::TextBox) // read-only, and looking so
            SetBackgroundColour(control, ::GetSysColor(COLOR_BTNFACE));
        else if (design.kind == ControlKind::Line)
            SetBackgroundColour(control, ::GetSysColor(COLOR_HIGHLIGHT));
    }
    for (const auto& [id, box] : groupBoxes_)
        box->BackColor(::GetSysColor(COLOR_WINDOW));
    for (const auto& frame : frames_)
        frame->Background(::GetSysColor(COLOR_WINDOW));
    for (const auto& [id, button] : buttons_)
        button->Enabled(button->Enabled()); // drawn anew in the scheme's look
    ListView_SetTextColor(Control(ControlId::kCList), DesignColour(kListTextColour, COLOR_WINDOWTEXT));
}

void frmMain::ShowIdleAnimation()
{
    OpenAnimation(Control(ControlId::kPicture1), "", BusyAnimation(Control(ControlId::kPicture1)), true, false);
}

long frmMain::BusyAnimation(HWND control) const
{
    // The largest of the program's clips that fits its box (24 x 16 pixels at 96 dpi).
    RECT box{};
    ::GetClientRect(control, &box);
    if (box.right >= 48 && box.bottom >= 32)
        return IDR_BUSY_2X;
    if (box.right >= 36 && box.bottom >= 24)
        return IDR_BUSY_15X;
    return IDR_BUSY;
}

void frmMain::SetCaption(int controlId, const std::string& text)
{
    if (controlId == ControlId::kLblie) {
        lblieText_ = text;
        scanCaption_ = text; // a language applied during a scan labels its next entries
    }
    if (const auto box = groupBoxes_.find(controlId); box != groupBoxes_.end())
        box->second->Caption(text);
    else if (const auto button = buttons_.find(controlId); button != buttons_.end())
        button->second->Caption(text);
    else
        SetWindowTextUtf8(Control(controlId), text);
}

void frmMain::SetColumnHeading(int column, const std::string& text)
{
    std::wstring heading = Widen(text);
    LVCOLUMNW lvc{};
    lvc.mask = LVCF_TEXT;
    lvc.pszText = heading.data();
    for (const int list : {ControlId::kCList, ControlId::kUndoList})
        ::SendMessageW(Control(list), LVM_SETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&lvc));
    // A heading set anew loses its sort arrow (Wine's list sets the heading's whole format),
    // and may need more room than its column has.
    cList_.ShowSortArrow();
    SetColumnWidths(Control(ControlId::kCList), WideColumns());
    SetColumnWidths(Control(ControlId::kUndoList), false);
}

std::string frmMain::LangText(const char* key) const
{
    // A text the chosen file lacks (a file cut short, of another version, not a
    // language file at all) is English's.
    std::string text = ini_.GetValue("Main", key);
    return text.empty() ? english_.GetValue("Main", key) : text;
}

std::string frmMain::LangText(const char* key, std::string_view english) const
{
    std::string text = LangText(key);
    return text.empty() ? std::string(english) : text;
}

std::string frmMain::CountText(const char* key, size_t count, std::string_view englishOne,
                               std::string_view englishOther) const
{
    // A language whose words for one differ says so under "<key>.one"; one that words its
    // counts alike for all ("записей: %1") needs nothing more.
    if (count == 1) {
        const std::string one = std::string(key) + ".one";
        if (std::string text = ini_.GetValue("Main", one); !text.empty())
            return FillPlaceholders(text, {std::to_string(count)});
        if (ini_.GetValue("Main", key).empty())
            return FillPlaceholders(std::string(englishOne), {std::to_string(count)});
    }
    return FillPlaceholders(LangText(key, englishOther), {std::to_string(count)});
}

int frmMain::MessageBox(const std::string& text, UINT type)
{
    return messageBox_ ? messageBox_(hwnd_, text, std::string(kAppTitle), type) : IDOK;
}

void frmMain::chAutoClean_Click()
{
    const LRESULT state = ::SendMessageA(Control(ControlId::kChAutoClean), BM_GETCHECK, 0, 0);
    if (state == BST_CHECKED)
        Registry().SetRegValue(HKEY_LOCAL_MACHINE, Settings::kKey + std::string("\\"), Settings::kAutoClean,
                               std::string("true"), REG_SZ);
    else if (state == BST_UNCHECKED)
        Registry().SetRegValue(HKEY_LOCAL_MACHINE, Settings::kKey + std::string("\\"), Settings::kAutoClean,
                               std::string("false"), REG_SZ);
}

void frmMain::OnCommand(int id, int code)
{
    if (id == ControlId::kTxtDir && code == EN_CHANGE) {
        txtDir_Change();
        return;
    }
    if (id == ControlId::kBackUpList) {
        if (code == CBN_SELCHANGE)
            ShowUndoEntries();
        return;
    }
    if (id == ControlId::kIgnoredList) {
        // "Stop ignoring" acts on the entry chosen, so it waits for one.
        if (code == LBN_SELCHANGE)
            if (xpcmdbutton* button = Button(ControlId::kCmdUnignore))
                button->Enabled(::SendMessageW(Control(ControlId::kIgnoredList), LB_GETCURSEL, 0, 0) != LB_ERR);
        return;
    }
    if (code != BN_CLICKED)
        return;
    // Enter, which the dialog manager hands the window as its default command: on a
    // row of the list, it opens the row's popup.
    if (id == IDOK) {
        if (::GetFocus() == cList_.Handle() && cList_.Count() > 0) {
            CloseTip();
            OpenTip(true);
        }
        return;
    }
    if (id == ControlId::kChAutoClean)
        chAutoClean_Click();
    else if (id == frmTip::kIgnoreCommand)
        IgnoreSelected();
    else if (id == ControlId::kCmdUnignore)
        StopIgnoring();
    else if (id == ControlId::kCmdLang)
        cmdLang_Click();
    else if (id >= ControlId::kCmdClean && id <= ControlId::kCmdClean + 8)
        cmdClean_Click(id - ControlId::kCmdClean);
    else if (id >= ControlId::kCmdBackup && id <= ControlId::kCmdBackup + 3)
        cmdBackup_Click(id - ControlId::kCmdBackup);
    else if (id == ControlId::kImage1 + 6)
        OpenBackupFolder();
    else if (id == ControlId::kLblWWW + 2 || id == ControlId::kLblEmail || id == ControlId::kLblEmailc + 1)
        OpenLink(id);
}

LRESULT frmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        CreateControls();
        Form_Load();
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnListNotify(*reinterpret_cast<const NMHDR*>(lParam), &result))
            return result;
        return DefaultProc(message, wParam, lParam);
    }
    case WM_SIZE:
        if (const HWND statusBar = Control(ControlId::kStatusBar)) {
            ::SendMessageA(statusBar, WM_SIZE, 0, 0);
            // One part, the bar's whole width, whatever size it had before.
            int whole = -1;
            ::SendMessageA(statusBar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&whole));
        }
        Form_Resize();
        return 0;
    case WM_ACTIVATE:
        // A message box or the popup takes the keyboard; back here, the control that had
        // it gets it again (not the window itself, where no key does anything).
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (const HWND focus = ::GetFocus(); focus != nullptr && ::IsChild(hwnd_, focus))
                lastFocus_ = focus;
        } else if (lastFocus_ != nullptr && ::IsWindow(lastFocus_) && ::IsWindowVisible(lastFocus_) &&
                   ::IsWindowEnabled(lastFocus_) && HIWORD(wParam) == 0) {
            ::SetFocus(lastFocus_);
            return 0;
        }
        return DefaultProc(message, wParam, lParam);
    case WM_MEASUREITEM:
        // The backups' list: a line of the design's font.
        if (auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam); item->CtlID == ControlId::kBackUpList) {
            LOGFONTW font{};
            ::GetObjectW(FontFor(FontDesign::MsSansSerif), sizeof font, &font);
            item->itemHeight = static_cast<UINT>(std::abs(font.lfHeight) + 6);
            return TRUE;
        }
        return DefaultProc(message, wParam, lParam);
    case WM_DRAWITEM:
        if (const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam); item->CtlID == ControlId::kBackUpList) {
            DrawBackupItem(*item);
            return TRUE;
        }
        return DefaultProc(message, wParam, lParam);
    case WM_SYSCOLORCHANGE:
        // The user chose another scheme: the common controls hear of it from their parent.
        for (const int id : {ControlId::kCList, ControlId::kUndoList, ControlId::kStatusBar})
            ::SendMessageA(Control(id), WM_SYSCOLORCHANGE, wParam, lParam);
        ApplySchemeColours();
        ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return 0;
    case WM_GETMINMAXINFO: {
        // The border resizes the window from its design size up.
        RECT outer{0, 0, TwipsToPixels(kDesignClientWidth), TwipsToPixels(kDesignClientHeight)};
        ::AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        limits.ptMinTrackSize = POINT{outer.right - outer.left, outer.bottom - outer.top};
        return 0;
    }
    case WM_TIMER:
        if (wParam == kShowRowsTimer)
            ShowResults();
        return 0;
    case WM_CONTEXTMENU:
        // Shift+F10 or the Menu key in the list (a right click opens it already). The
        // list's panel hands it on naming itself: the focus tells where it came from.
        if (lParam == -1 && ::GetFocus() == cList_.Handle() && cList_.Count() > 0) {
            CloseTip();
            OpenTip(true);
            return 0;
        }
        return DefaultProc(message, wParam, lParam);
    case WM_GETDLGCODE:
        // Typed letters are not access keys; Alt and a letter is.
        return DLGC_WANTCHARS;
    case WM_CLOSE:
        ExitProgram();
        return 0;
    case WM_DESTROY:
        // The animation and the popup go before the windows they live in.
        CloseAnimation();
        CloseTip();
        ::PostQuitMessage(0);
        return 0;
    default:
        return DefaultProc(message, wParam, lParam);
    }
}

} // namespace zarnex
