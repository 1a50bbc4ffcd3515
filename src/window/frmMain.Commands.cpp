// frmMain: the menu of panels and the command buttons.

#include "window/frmMain.h"

#include "window/LanguageCaptions.h"
#include "program/Settings.h"
#include "win/MessagePump.h"
#include "win/Text.h"

#include <algorithm>

namespace zarnex {

namespace {

// The window's own WS_VISIBLE bit: true for the shown panel even while the main
// window itself is hidden or minimized.
bool IsShown(HWND control) noexcept
{
    return (::GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The first control of a container that takes the focus by Tab, in the order Tab
// visits them, looking inside the frames that hold controls; nothing when none does.
HWND FirstTabStop(HWND container) noexcept
{
    for (HWND child = ::GetWindow(container, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = ::GetWindowLongA(child, GWL_STYLE);
        if ((style & WS_VISIBLE) == 0 || (style & WS_DISABLED) != 0)
            continue;
        // A read-only field is no place to start: nothing can be typed there; nor a link
        // or a picture that opens something beside the panel's own commands.
        char className[8] = "";
        ::GetClassNameA(child, className, sizeof className);
        const bool readOnlyField = ::lstrcmpiA(className, "Edit") == 0 && (style & ES_READONLY) != 0;
        const bool link = ::lstrcmpiA(className, "Static") == 0;
        if ((style & WS_TABSTOP) != 0 && !readOnlyField && !link)
            return child;
        if (const HWND inner = FirstTabStop(child))
            return inner;
    }
    return nullptr;
}

} // namespace

void frmMain::ShowPanel(int index)
{
    const HWND shown = Control(ControlId::kXpf + index);
    for (int panel = 0; panel <= 3; ++panel) {
        const HWND each = Control(ControlId::kXpf + panel);
        if (each == shown)
            continue;
        // None of a hidden panel's controls keeps the mouse: a check box pressed by Space
        // would hold it, hidden, and no click would reach the window again.
        if (const HWND captured = ::GetCapture(); captured && ::IsChild(each, captured))
            ::ReleaseCapture();
        ::ShowWindow(each, SW_HIDE);
    }
    ::ShowWindow(shown, SW_SHOW);
    // A row's reason belongs with the list: another panel reads Ready.
    if (index != 0 && statusShowsRow_)
        ShowStatus(LangText("82", "Ready"));
    // The keyboard follows what is shown: a key never reaches a control that is not. A
    // panel without a control to take it (About) leaves it in the menu.
    if (const HWND first = FirstTabStop(shown))
        ::SetFocus(first);
    else if (const HWND focus = ::GetFocus(); focus && !::IsWindowVisible(focus))
        ::SetFocus(FirstTabStop(hwnd_));
}

void frmMain::cmdClean_Click(int index)
{
    CloseTip();
    switch (index) {
    case 0: // Start Clean / Stop
        if (removing_) {
            stopRemoval_ = true; // between two entries
        } else if (restoring_) {
            stopRestore_ = true; // likewise
        } else if (bScanning_) {
            scan_->Stop();
            bScanning_ = false;
            SetWindowTextUtf8(Control(ControlId::kCmdClean + 0), LangText("0"));
        } else {
            // From any panel, in one press: the list shows, and the scan runs.
            if (!IsShown(Control(ControlId::kXpf + 0)))
                ShowPanel(0);
            RunScan();
        }
        break;
    case 1: // Backup
        ShowBackupPanel();
        break;
    case 2: // Options
        ShowOptionsPanel();
        break;
    case 3: // Exit
        ExitProgram();
        break;
    case 4: // Select All, once the scan (or a removal) has ended
        if (!bScanning_ && !removing_)
            cList_.SetAllTicked(true);
        break;
    case 6: // Unselect All
        if (!bScanning_ && !removing_)
            cList_.SetAllTicked(false);
        break;
    case 5: // Remove Selected
        RemoveSelected(true);
        break;
    case 7: // About
        ShowPanel(3);
        FillAbout();
        break;
    case 8: // Scan Results: back to the list as it was left, ticks and all
        ShowPanel(0);
        break;
    default:
        break;
    }
}

FileRoutines& frmMain::Files()
{
    if (!files_)
        files_ = std::make_unique<FileRoutines>(Control(ControlId::kLangCombo), Control(ControlId::kBackUpList),
                                                messageBox_, DoEvents);
    return *files_;
}

void frmMain::ShowBackupPanel()
{
    const RegistryValue folder = Registry().GetRegValue(HKEY_LOCAL_MACHINE, Settings::kKey, Settings::kBackUpFolder);
    const auto* text = std::get_if<std::string>(&folder);
    SetWindowTextUtf8(Control(ControlId::kTxtDir), text ? *text : std::string());
    // The field is narrower than most paths: the whole one shows in a tip.
    folderTip_.Show(Control(ControlId::kTxtDir), text ? *text : std::string());
    ShowPanel(1);
    RefillBackupList();
}

void frmMain::RefillBackupList()
{
    const HWND list = Control(ControlId::kBackUpList);
    ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
    const std::string folder = programFolder_ + Settings::kBackupsTail;
    Files().FindFiles("*.reg", folder);

    // Newest first, by when each file was written; the newest is chosen.
    struct Listed {
        std::wstring name;
        unsigned long long written;
    };
    std::vector<Listed> files;
    const int count = static_cast<int>(::SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring name(static_cast<size_t>(std::max<LRESULT>(0, ::SendMessageW(list, CB_GETLBTEXTLEN, i, 0))), L'\0');
        ::SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name.data()));
        name.resize(wcslen(name.c_str()));
        WIN32_FILE_ATTRIBUTE_DATA data{};
        const std::wstring path = Widen(folder) + L"\\" + name;
        ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
        files.push_back({std::move(name), (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                              data.ftLastWriteTime.dwLowDateTime});
    }
    std::stable_sort(files.begin(), files.end(), [](const Listed& a, const Listed& b) { return a.written > b.written; });
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    backupTexts_.clear();
    for (const Listed& file : files) {
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(file.name.c_str()));
        const FILETIME written{static_cast<DWORD>(file.written), static_cast<DWORD>(file.written >> 32)};
        backupTexts_.push_back(DescribeBackup(Narrow(file.name), written));
    }
    if (!files.empty())
        ::SendMessageW(list, CB_SETCURSEL, 0, 0);
    // The list drops as wide as its longest line: no file is cut there.
    const HDC dc = ::GetDC(list);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(list, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    for (const std::wstring& text : backupTexts_) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max(widest, size.cx);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(list, dc);
    ::SendMessageW(list, CB_SETDROPPEDWIDTH,
                   static_cast<WPARAM>(widest + 2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXVSCROLL) + 4), 0);

    // Nothing to restore or delete while there is no backup.
    const bool any = !files.empty();
    for (const int command : {ControlId::kCmdBackup + 0, ControlId::kCmdBackup + 2})
        if (xpcmdbutton* button = Button(command))
            button->Enabled(any);
    ShowUndoEntries();
}

void frmMain::ShowOptionsPanel()
{
    const HWND list = Control(ControlId::kLangCombo);
    ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
    Files().FindFiles("*.lng", programFolder_ + Settings::kLanguageTail);

    // Each language by its own name ("English", "Русский"); the files stay behind it.
    languageFiles_.clear();
    const int found = static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < found; ++i)
        languageFiles_.push_back(ComboText(list, i));
    ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (const std::string& file : languageFiles_) {
        cINI language;
        language.INIFile(programFolder_ + Settings::kLanguageFileTail + file);
        std::string name = language.GetValue("Localizator", "Language");
        if (name.empty())
            name = file.substr(0, file.rfind('.'));
        const std::wstring wide = Widen(name);
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }

    const RegistryValue language = Registry().GetRegValue(HKEY_LOCAL_MACHINE, Settings::kKey, Settings::kLanguage);
    const auto* chosen = std::get_if<std::string>(&language);
    for (size_t i = 0; chosen != nullptr && i < languageFiles_.size(); ++i)
        if (languageFiles_[i] == *chosen) { // exact, case-sensitive
            ::SendMessageA(list, CB_SETCURSEL, i, 0);
            break;
        }
    FillIgnoredList();
    ShowPanel(2);
}

void frmMain::FillIgnoredList()
{
    const HWND list = Control(ControlId::kIgnoredList);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    int widest = 0;
    const HDC dc = ::GetDC(list);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(list, WM_GETFONT, 0, 0)));
    for (const std::string& name : ignored_->Names()) {
        const std::wstring wide = Widen(name);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        SIZE size{};
        ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(list, dc);
    // Long names scroll sideways.
    ::SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
    // Nothing is chosen yet: "Stop ignoring" waits for a choice.
    if (xpcmdbutton* button = Button(ControlId::kCmdUnignore))
        button->Enabled(false);
}

void frmMain::StopIgnoring()
{
    const HWND list = Control(ControlId::kIgnoredList);
    const LRESULT chosen = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (chosen < 0 || static_cast<size_t>(chosen) >= ignored_->Names().size())
        return;
    ignored_->Remove(ignored_->Names()[static_cast<size_t>(chosen)]);
    FillIgnoredList();
}

void frmMain::cmdLang_Click()
{
    const LRESULT chosen = ::SendMessageA(Control(ControlId::kLangCombo), CB_GETCURSEL, 0, 0);
    const std::string fileName = chosen >= 0 && static_cast<size_t>(chosen) < languageFiles_.size()
                                     ? languageFiles_[static_cast<size_t>(chosen)]
                                     : std::string();

    cLang(programFolder_ + Settings::kLanguageFileTail, MainWindowCaptions(), *this)
        .LoadLanguage(Settings::LanguageFileName(fileName));
    Registry().SetRegValue(HKEY_LOCAL_MACHINE, Settings::kKey + std::string("\\"), Settings::kLanguage, fileName,
                           REG_SZ);
    const RegistryValue stored =
        Registry().GetRegValue(HKEY_LOCAL_MACHINE, Settings::kKey + std::string("\\"), Settings::kLanguage);
    const auto* text = std::get_if<std::string>(&stored);
    ini_.INIFile(programFolder_ + Settings::kLanguageFileTail + Settings::LanguageFileName(text ? *text : std::string()));
    // The status bar speaks the new language too: Ready on this panel (the hidden list's
    // row is not what the user looks at).
    ShowStatus(LangText("82", "Ready"));
    cList_.Flush();
    FitColumnsToRows(cList_);
    FitColumnsToRows(undoList_); // the kinds' texts, N/A and (Default) are the new language's
    ::InvalidateRect(cList_.Handle(), nullptr, TRUE);
}

void frmMain::ExitProgram()
{
    // A removal ends between two entries first; the window closes when it has.
    if (removing_) {
        stopRemoval_ = true;
        exitAfterRemoval_ = true;
        return;
    }
    exiting_ = true;
    if (hwnd_)
        ::DestroyWindow(hwnd_);
    // A running search winds up by itself; nothing it would still show is shown.
    if (scan_)
        scan_->Stop();
}

} // namespace zarnex
