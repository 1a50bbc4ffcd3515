// frmMain: the entry popup and the About panel with its links.

#include "window/frmMain.h"

#include "program/ProgramInfo.h"
#include "program/Settings.h"
#include "leftovers/LeftoverShapes.h"
#include "registry/EntrySnapshot.h"
#include "win/Text.h"
#include "win/Twips.h"

#include <algorithm>

#include <shellapi.h>

namespace zarnex {

namespace {

// The popup stands at the pointer, 15.5 twips to the pixel.
constexpr double kTipTwipsPerPixel = 15.5;

// The e-mail label holds an eight-character lead-in ("E-mail: ") before the address.
std::string AddressAfterLeadIn(const std::string& caption)
{
    const std::wstring wide = Widen(caption);
    return wide.size() > 8 ? Narrow(wide.substr(8)) : std::string();
}

} // namespace

void frmMain::CloseTip() noexcept
{
    if (tip_)
        tip_->Close();
}

std::string frmMain::LanguageFilePath()
{
    const RegistryValue language = Registry().GetRegValue(HKEY_LOCAL_MACHINE, Settings::kKey, Settings::kLanguage);
    const auto* name = std::get_if<std::string>(&language);
    return programFolder_ + Settings::kLanguageFileTail + Settings::LanguageFileName(name ? *name : std::string());
}

namespace {

// The key's tree as lines: each value ("name = data") under the key it lies in, the
// keys below named by their path from it; no more than `limit` lines.
void AddLines(const EntrySnapshot& key, const std::string& below, std::vector<std::string>& lines, size_t limit,
              size_t& values, size_t& keys)
{
    for (const StoredValue& value : key.Values) {
        ++values;
        if (lines.size() < limit)
            lines.push_back(below + (value.Name.empty() ? std::string("@") : Narrow(value.Name)) + " = " +
                            TextOf(value).substr(0, 200));
    }
    for (const EntrySnapshot& sub : key.SubKeys) {
        ++keys;
        const std::string path = below + SubKeyName(sub) + "\\";
        if (lines.size() < limit)
            lines.push_back(path);
        AddLines(sub, path, lines, limit, values, keys);
    }
}

} // namespace

void frmMain::TellWhatGoesWith(const ResultRow& row, TipEntry& entry) const
{
    const std::optional<EntrySnapshot> tree = SnapshotKey(row.Root, row.RootName, row.KeyPath);
    if (!tree)
        return;
    constexpr size_t kShownLines = 40;
    std::vector<std::string> lines;
    size_t values = 0;
    size_t keys = 0;
    AddLines(*tree, {}, lines, kShownLines, values, keys);
    entry.ValueNameLabel = LangText("129", "Goes whole");
    entry.DataLabel = LangText("130", "With it");
    entry.ValueName = FillPlaceholders(LangText("131", "values: %1, keys below it: %2"),
                                       {std::to_string(values), std::to_string(keys)});
    entry.Data.clear();
    for (const std::string& line : lines)
        entry.Data.append(entry.Data.empty() ? "" : "\n").append(line);
    if (values + keys > lines.size())
        entry.Data.append("\n...");
}

void frmMain::OpenTip(bool atRow)
{
    const std::optional<size_t> selected = cList_.Selected();
    if (!selected)
        return; // nothing chosen: no popup
    // By the mouse, where the pointer is; by the keyboard, at the selected row.
    POINT pointer{};
    ::GetCursorPos(&pointer);
    if (atRow) {
        RECT row{};
        ListView_GetItemRect(cList_.Handle(), static_cast<int>(*selected), &row, LVIR_LABEL);
        pointer = POINT{row.left + 16, row.bottom};
        ::ClientToScreen(cList_.Handle(), &pointer);
    }
    const POINT twips{static_cast<LONG>(pointer.x * kTipTwipsPerPixel), static_cast<LONG>(pointer.y * kTipTwipsPerPixel)};
    const ResultRow& row = cList_.Row(*selected);
    // The data in full, a multi-string's strings one a line.
    // As the list shows them: "N/A" and "(Default)" in the user's language.
    std::string data = row.Kind == RowKind::Key ? cList_.CellTextOf(row, 3) : row.ValueText;
    std::replace(data.begin(), data.end(), '\0', '\n');
    TipEntry entry{row.Column(0), row.Column(1), cList_.CellTextOf(row, 2), std::move(data), Why(row), {}, {}};
    if (row.Kind == RowKind::Key)
        TellWhatGoesWith(row, entry);
    if (!tip_)
        tip_ = std::make_unique<frmTip>();
    tip_->Open(hwnd_, twips, entry, LanguageFilePath(), cList_.Handle());
}

bool frmMain::OnListNotify(const NMHDR& header, LRESULT* result)
{
    if (header.hwndFrom == undoList_.Handle())
        return undoList_.OnNotify(header, result);
    // A mouse button released over a list with entries closes the popup; the right
    // button opens a new one for the selected entry.
    if (header.hwndFrom == cList_.Handle() && (header.code == NM_CLICK || header.code == NM_RCLICK) &&
        cList_.Count() > 0) {
        CloseTip();
        if (header.code == NM_RCLICK)
            OpenTip(false);
    }
    // The keyboard's ways to a row's popup: Enter (NM_RETURN, or the window's default
    // command), the Menu key, and Shift+F10 (WM_CONTEXTMENU where the platform makes one).
    if (header.hwndFrom == cList_.Handle() && cList_.Count() > 0 &&
        (header.code == NM_RETURN ||
         (header.code == LVN_KEYDOWN && reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_APPS))) {
        CloseTip();
        OpenTip(true);
    }
    // A row chosen, by mouse or keyboard: the status bar says why it is listed.
    if (header.hwndFrom == cList_.Handle() && header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if ((change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED) && change.iItem >= 0 &&
            static_cast<size_t>(change.iItem) < cList_.Count()) {
            ShowStatus(Why(cList_.Row(static_cast<size_t>(change.iItem))));
            statusShowsRow_ = true;
        }
    }
    return cList_.OnNotify(header, result);
}

void frmMain::FillAbout()
{
    SetWindowTextUtf8(Control(ControlId::kLblTitle), AboutTitle(CurrentVersion()));
    SetWindowTextUtf8(Control(ControlId::kLblLocName), ini_.GetValue("Localizator", "Name"));
    const std::string email = ini_.GetValue("Localizator", "Email");
    SetWindowTextUtf8(Control(ControlId::kLblEmailc + 1), email);
    // No mailbox of our own is invented: the author's link carries the address the
    // language file gives. A link without an address is not shown at all.
    const std::string address = AddressAfterLeadIn(email);
    SetWindowTextUtf8(Control(ControlId::kLblEmail), "E-mail: " + address);
    for (const int link : {ControlId::kLblEmail, ControlId::kLblEmailc + 1})
        ::ShowWindow(Control(link), address.empty() ? SW_HIDE : SW_SHOWNA);

    // Each row's texts follow one another, however long a translation makes them: the
    // translator's name a space after its label, as the author's name stands after
    // "Author:"; the e-mail links in one column.
    LayOutRow({{ControlId::kLblpinf0, true}, {ControlId::kLblEmail, true}});
    LayOutRow({{ControlId::kLblpinfc1, true}, {ControlId::kLblLocName, false}, {ControlId::kLblEmailc + 1, true}});
}

void frmMain::LayOutRow(std::initializer_list<RowText> texts)
{
    // A text keeps its designed column unless the one before reaches into it; a
    // text that follows stands a space after the one before.
    constexpr int kGap = 8; // pixels between two texts that keep their columns
    const HWND parent = ::GetParent(Control(texts.begin()->id));
    RECT area{};
    ::GetClientRect(parent, &area);
    int end = 0; // where the text before ends
    for (const RowText& text : texts) {
        const HWND label = Control(text.id);
        RECT r{};
        ::GetWindowRect(label, &r);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        int left = TwipsToPixels(DesignOf(text.id).left);
        if (text.keepsColumn) {
            left = std::max(left, end > 0 ? end + kGap : 0);
        } else if (end > 0) {
            const HDC dc = ::GetDC(label);
            const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(label, WM_GETFONT, 0, 0)));
            SIZE space{};
            ::GetTextExtentPoint32W(dc, L" ", 1, &space);
            ::SelectObject(dc, old);
            ::ReleaseDC(label, dc);
            left = end + space.cx;
        }
        const int width = std::max<int>(0, std::min<int>(TextExtent(label).cx, area.right - left));
        ::SetWindowPos(label, nullptr, left, r.top, width + 2, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        if ((::GetWindowLongW(label, GWL_STYLE) & WS_VISIBLE) && ::GetWindowTextLengthW(label) > 0)
            end = left + width;
    }
}

void frmMain::OpenLink(int id)
{
    std::string address;
    std::string folder;
    if (id == ControlId::kLblWWW + 2) {
        // The project's pages are its README, which ships beside the program.
        address = programFolder_ + "\\README.txt";
        folder = "c:\\";
    } else if (id == ControlId::kLblEmail) {
        address = "mailto:" + AddressAfterLeadIn(WindowText(Control(ControlId::kLblEmail)));
    } else if (id == ControlId::kLblEmailc + 1) {
        address = "mailto:" + AddressAfterLeadIn(WindowText(Control(ControlId::kLblEmailc + 1)));
    } else {
        return;
    }
    if (address == "mailto:")
        return; // no address to write to
    OpenOrSayWhyNot(address, folder);
}

void frmMain::OpenOrSayWhyNot(const std::string& address, const std::string& folder)
{
    // Nothing opened it (no program for the file, no mail program): the user hears why
    // the click did nothing.
    if (linkOpener_ && !linkOpener_(address, folder))
        MessageBox(FillPlaceholders(LangText("106", "Could not open %1: no program on this computer opens it."),
                                    {address}),
                   MB_OK | MB_ICONEXCLAMATION);
}

bool OpenWithShell(const std::string& address, const std::string& folder)
{
    const std::wstring where = Widen(folder);
    const auto opened = reinterpret_cast<INT_PTR>(::ShellExecuteW(
        nullptr, L"Open", Widen(address).c_str(), L"", folder.empty() ? nullptr : where.c_str(), SW_SHOWNORMAL));
    if (opened > 32)
        return true;
    // A text file with no program to open it (Wine's default): Notepad, which Windows
    // always has, by its full path and the file quoted.
    if (opened != SE_ERR_NOASSOC || address.rfind("mailto:", 0) == 0)
        return false;
    wchar_t windows[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    return reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"Open", (std::wstring(windows) + L"\\notepad.exe").c_str(),
                                                     (L"\"" + Widen(address) + L"\"").c_str(),
                                                     folder.empty() ? nullptr : where.c_str(), SW_SHOWNORMAL)) > 32;
}

} // namespace zarnex
