// frmMain: an undo file's entries on the Backup panel, ticked and written back.

#include "window/frmMain.h"

#include "window/ListColumns.h"
#include "program/Settings.h"
#include "backup/EntryRestore.h"
#include "backup/RegistryBackup.h"
#include "entries/EntryKinds.h"
#include "leftovers/LeftoverShapes.h"
#include "removal/RemovalLock.h"
#include "win/MessagePump.h"
#include "win/ScopedFlag.h"
#include "win/Text.h"

#include <commctrl.h>

namespace zarnex {

namespace {

// The entry as the results list shows a row: root, key, value name, data, kind, program.
ResultRow RowOf(const UndoEntry& entry)
{
    // Root, RootName and KeyPath come from splitting the entry's full key name; when that split
    // fails, Root and KeyPath keep the row's defaults and the whole name stands as the root name.
    ResultRow row;
    if (std::optional<KeyPlace> place = PlaceOfKeyName(entry.Key)) {
        row.Root = place->root;
        row.RootName = std::move(place->rootName);
        row.KeyPath = std::move(place->path);
    } else {
        row.RootName = Narrow(entry.Key); // a root the registry lacks: shown, never written
    }
    // Worked out from root name and path before the key-only case below, which may override it for
    // a key of HKEY_CLASSES_ROOT.
    row.Type = KindOfValue(row.RootName, row.KeyPath);
    row.Program = entry.Program;
    // A non-null stored value makes the entry a single value; null means the entry is a whole key,
    // shown without value name or data.
    if (const StoredValue* value = entry.Value()) {
        row.Kind = RowKind::Value;
        row.ValueName = Narrow(value->Name);
        row.ValueText = TextOf(*value);
    } else {
        row.Kind = RowKind::Key;
        // As the scan showed it: a key of HKEY_CLASSES_ROOT is an empty extension key.
        if (row.Root == HKEY_CLASSES_ROOT)
            row.Type = EntryKind::EmptyExtension;
    }
    return row;
}

// Each step runs only if the one before succeeded: a file that is not a whole .reg file, cannot be
// read, or does not parse gives nullopt, which UndoFileEntries turns into nullptr.
std::optional<std::vector<UndoEntry>> EntriesOfFile(const std::string& path)
{
    const std::optional<std::wstring> text = IsWholeRegFile(path) ? ReadRegFile(path) : std::nullopt;
    std::optional<std::vector<RegFileSection>> sections = text ? ParseRegFileText(*text) : std::nullopt;
    if (!sections)
        return std::nullopt;
    return UndoEntriesOf(std::move(*sections));
}

// When the file was made: the time its name holds (a removal's and a backup's), else
// when it was last written.
std::wstring DateAndTime(const std::string& name, const FILETIME& written)
{
    // The time in the name wins; otherwise the last write time is turned into local time, and if
    // either conversion fails the result is empty, leaving the description ending in ", ".
    FILETIME local{};
    SYSTEMTIME time{};
    if (const std::optional<SYSTEMTIME> named = TimeOfBackupName(name))
        time = *named;
    else if (!::FileTimeToLocalFileTime(&written, &local) || !::FileTimeToSystemTime(&local, &time))
        return {};
    wchar_t date[80] = L"";
    wchar_t clock[80] = L"";
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, 80);
    ::GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock, 80);
    // Date and time in the user's short formats, joined by one space.
    return std::wstring(date) + L" " + clock;
}

} // namespace

// The kind comes from the name's start (rfind at 0 is a starts-with test): "Removed(" is a
// removal's undo file, the replaced prefix with "(" a restore's, and any other name a
// whole-registry backup.
std::wstring frmMain::DescribeBackup(const std::string& name, const FILETIME& written)
{
    const std::string kind = name.rfind("Removed(", 0) == 0    ? LangText("110", "Undo file of a removal")
                             : name.rfind(std::string(kReplacedPrefix) + "(", 0) == 0
                                 ? LangText("112", "Undo file of a restore")
                                                               : LangText("111", "Backup of the whole registry");
    std::wstring text = Widen(kind) + L", " + DateAndTime(name, written);
    // A whole-registry backup gets only its kind and date; only undo files show an entry count.
    if (!IsUndoFileName(name))
        return text;
    // Counted once a file: read again only when it is written anew.
    const unsigned long long stamp =
        (static_cast<unsigned long long>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    // A name met for the first time gets a zero pair here, so it is counted unless its write time
    // is exactly zero.
    auto& [countedAt, count] = undoCounts_[name];
    if (countedAt != stamp) {
        const std::vector<UndoEntry>* entries = UndoFileEntries(name, written);
        // An unreadable file shows 0 entries, and since its stamp is stored anyway it is not read
        // again until its write time changes.
        count = entries ? entries->size() : 0;
        countedAt = stamp;
    }
    return text + L", " + Widen(CountText("113", count, "%1 entry", "%1 entries"));
}

// A cache of one parsed file keyed by name and write time; the pointer stays valid until another
// file is asked for or ShowUndoEntries moves the vector out.
const std::vector<UndoEntry>* frmMain::UndoFileEntries(const std::string& name, const FILETIME& written)
{
    const std::string stamp = name + "|" +
                              std::to_string((static_cast<unsigned long long>(written.dwHighDateTime) << 32) |
                                             written.dwLowDateTime);
    if (parsedUndoFile_ != stamp) {
        // Cleared before parsing, so a failed read leaves no stale entries under the old stamp,
        // and the next call tries the file again.
        parsedUndoFile_.clear();
        parsedUndoEntries_.clear();
        std::optional<std::vector<UndoEntry>> entries = EntriesOfFile(programFolder_ + Settings::kBackupsTail + "\\" + name);
        if (!entries)
            return nullptr;
        parsedUndoEntries_ = std::move(*entries);
        parsedUndoFile_ = stamp;
    }
    return &parsedUndoEntries_;
}

// Memoized per entry name until ShowUndoEntries clears the cache, so ExistsNow is asked once per
// name; a row with no matching undo entry counts as not there.
bool frmMain::IsThereAgain(const ResultRow& row)
{
    const std::string name = EntryName(row);
    const auto known = thereAgain_.find(name);
    if (known != thereAgain_.end())
        return known->second;
    const auto entry = undoEntryOf_.find(name);
    const bool there = entry != undoEntryOf_.end() && ExistsNow(undoEntries_[entry->second]);
    thereAgain_[name] = there;
    return there;
}

// The background is painted even for item -1, which has no text to draw, so the empty combo is
// still cleared.
void frmMain::DrawBackupItem(const DRAWITEMSTRUCT& item)
{
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID == static_cast<UINT>(-1))
        return;
    // backupTexts_ holds each item's description by index; an index past its end, or an empty
    // description, falls back to the combo's own item text.
    std::wstring text = item.itemID < backupTexts_.size() ? backupTexts_[item.itemID] : std::wstring();
    if (text.empty())
        text = Widen(ComboText(item.hwndItem, static_cast<int>(item.itemID)));
    ::SetBkMode(item.hDC, TRANSPARENT);
    ::SetTextColor(item.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // Inset 2 pixels, on one line, with an ellipsis where a long description is cut.
    RECT area = item.rcItem;
    area.left += 2;
    ::DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &area,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if ((item.itemState & ODS_FOCUS) != 0)
        ::DrawFocusRect(item.hDC, &item.rcItem);
}

// All three lookups belong to one file, so they are cleared first; the list ends up empty when the
// chosen name is not an undo file, its attributes cannot be read, or it does not parse.
void frmMain::ShowUndoEntries()
{
    undoEntries_.clear();
    undoEntryOf_.clear();
    thereAgain_.clear();
    const std::string name = ChosenBackup();
    // The closed list is narrower than most of its lines: the chosen one shows whole in a tip.
    const LRESULT chosen = ::SendMessageW(Control(ControlId::kBackUpList), CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is chosen, which shows an empty tip.
    backupTip_.Show(Control(ControlId::kBackUpList),
                    chosen >= 0 && static_cast<size_t>(chosen) < backupTexts_.size() ? Narrow(backupTexts_[static_cast<size_t>(chosen)]) : std::string());
    // The last write time read here is the cache key UndoFileEntries compares.
    WIN32_FILE_ATTRIBUTE_DATA file{};
    if (IsUndoFileName(name) &&
        ::GetFileAttributesExW(Widen(programFolder_ + Settings::kBackupsTail + "\\" + name).c_str(),
                               GetFileExInfoStandard, &file))
        if (UndoFileEntries(name, file.ftLastWriteTime) != nullptr) {
            // Taken, not copied: its count is kept apart, and a file of 100,000 entries
            // is held once.
            undoEntries_ = std::move(parsedUndoEntries_);
            // The stamp is dropped because its vector was moved out; kept, it would make the next
            // UndoFileEntries call return the emptied vector as if it were the file's entries.
            parsedUndoFile_.clear();
        }
    std::vector<ResultRow> rows;
    rows.reserve(undoEntries_.size());
    // undoEntryOf_ maps each row's entry name to its index in undoEntries_; of two entries with
    // the same name, the later index wins.
    for (size_t i = 0; i < undoEntries_.size(); ++i) {
        rows.push_back(RowOf(undoEntries_[i]));
        undoEntryOf_[EntryName(rows.back())] = i;
    }
    undoList_.SetRows(std::move(rows));
    FitColumnsToRows(undoList_);
    // The button at kCmdBackup + 3 is enabled only when the file listed at least one entry.
    if (xpcmdbutton* button = Button(ControlId::kCmdBackup + 3))
        button->Enabled(!undoEntries_.empty());
}

// The probe lives only inside the if, so the lock is not held while the question is on screen;
// each restore pass takes it again.
bool frmMain::RestoreIsRefused()
{
    // Refused before any question is asked: one removal or restore at a time.
    if (const RemovalLock probe(0); probe.Held())
        return false;
    MessageBox(LangText("125", "Another removal is running. Nothing was restored; try again when it has finished."),
               MB_ICONWARNING | MB_OK);
    return true;
}

void frmMain::RestoreChosenEntries()
{
    // Pointers into undoEntries_, found by matching each ticked row's entry name; a ticked row
    // with no matching entry is skipped.
    std::vector<const UndoEntry*> chosen;
    for (size_t i = 0; i < undoList_.Count(); ++i) {
        const ResultRow& row = undoList_.Row(i);
        const auto entry = undoEntryOf_.find(EntryName(row));
        if (row.Ticked && entry != undoEntryOf_.end())
            chosen.push_back(&undoEntries_[entry->second]);
    }
    // Only the status bar says why nothing happens: no entries listed, or none ticked.
    if (chosen.empty()) {
        ShowStatus(undoList_.Count() == 0
                       ? LangText("126", "Choose an undo file first: its entries are listed here to be ticked.")
                       : LangText("127", "No entry is ticked: tick the entries to bring back first."));
        return;
    }
    // Asked as Restore asks.
    if (RestoreIsRefused() ||
        MessageBox(CountText("128", chosen.size(), "Bring back the ticked entry now?",
                             "Bring back the %1 ticked entries now?"),
                   MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    RestoreUndoEntries(chosen);
}

void frmMain::RestoreUndoEntries(const std::vector<const UndoEntry*>& chosen)
{
    if (chosen.empty())
        return;
    // One pass, a slice at a time between the window's messages, with progress in the
    // status bar and Stop (the Start button's): what is not there is written back as it
    // is met; what is there again waits for the question that follows.
    const ScopedFlag restoring(restoring_);
    // Reset so that a Stop pressed during an earlier restore does not end this one.
    stopRestore_ = false;
    SetWindowTextUtf8(Control(ControlId::kCmdClean + 0), LangText("26"));
    const std::string progress = LangText("132", "Restoring entries: %1 of %2...");
    unsigned long long shownAt = 0;
    // Progress shows at the first call and then at most once every kYieldEvery * 5 ms; it returns
    // false once Stop has been pressed.
    const RestoreProgress between = [&](size_t done, size_t total) {
        if (const unsigned long long tick = ::GetTickCount64(); done == 0 || tick - shownAt >= kYieldEvery * 5) {
            shownAt = tick;
            ShowStatus(FillPlaceholders(progress, {std::to_string(done), std::to_string(total)}));
            DoEvents();
        }
        return !stopRestore_;
    };
    // One time for both passes, the plain one and the overwrite one.
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    bool refused = false;
    // The lock is held only for one pass and released when the lambda returns, so it is not held
    // while the overwrite question waits; a refused pass returns an empty result and sets refused.
    const auto restore = [&](const std::vector<const UndoEntry*>& entries, bool overwrite) {
        // Not while a removal runs; what a removal cut short left set aside first gets its
        // name back.
        const RemovalLock lock(0);
        if (!lock.Held()) {
            refused = true;
            return RestoreResult{};
        }
        GiveBackWhatARemovalLeft();
        return RestoreEntries(entries, overwrite, programFolder_ + Settings::kBackupsTail, now, between);
    };
    // The first pass never overwrites: entries found there again come back in ThereAgain, with
    // their names in Kept.
    RestoreResult result = restore(chosen, false);
    // What is there again is never overwritten silently: the user sees it named.
    if (!refused && result.Error.empty() && !result.Stopped && !result.ThereAgain.empty()) {
        std::string text = LangText("114", "These entries are there again (a program wrote them since). Restoring "
                                           "overwrites them; what is there now is saved first to an undo file. "
                                           "Overwrite them? (No restores the others only.)");
        // At most 10 names are listed, then "..." marks the rest.
        for (size_t i = 0; i < result.Kept.size() && i < 10; ++i)
            text.append("\n").append(result.Kept[i]);
        if (result.Kept.size() > 10)
            text.append("\n...");
        if (MessageBox(text, MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) == IDYES) {
            // Merged: Kept becomes what the second pass kept, Restored and NotRestored grow, and
            // UndoFile, Error and Stopped are the second pass's.
            RestoreResult overwritten = restore(result.ThereAgain, true);
            result.Kept = std::move(overwritten.Kept);
            result.Restored.insert(result.Restored.end(), overwritten.Restored.begin(), overwritten.Restored.end());
            result.NotRestored.insert(result.NotRestored.end(), overwritten.NotRestored.begin(),
                                      overwritten.NotRestored.end());
            result.UndoFile = overwritten.UndoFile;
            result.Error = overwritten.Error;
            result.Stopped = overwritten.Stopped;
        }
    }
    SetWindowTextUtf8(Control(ControlId::kCmdClean + 0), LangText("0"));
    ShowStatus(LangText("82", "Ready"));
    // Refused with nothing restored gets its own message; if the first pass restored some, the
    // summary below is shown instead.
    if (refused && result.Restored.empty()) {
        MessageBox(LangText("125", "Another removal is running. Nothing was restored; try again when it has finished."),
                   MB_ICONWARNING | MB_OK);
        return;
    }
    // An error with nothing restored gets only the error box; with some restored, the error joins
    // the summary.
    if (!result.Error.empty() && result.Restored.empty()) {
        MessageBox(LangText("40") + "\n" + result.Error, MB_ICONERROR | MB_OK);
        return;
    }
    std::string text = FillPlaceholders(
        result.Stopped ? LangText("133", "Restore stopped. Entries restored: %1; the others are as they were.")
                       : LangText("116", "Entries restored: %1."),
        {std::to_string(result.Restored.size())});
    // Only the file name is shown: rfind gives npos without a backslash, and npos + 1 wraps to 0,
    // keeping the whole string.
    if (!result.UndoFile.empty())
        text.append("\n").append(FillPlaceholders(LangText("117", "What was overwritten was saved to %1."),
                                                  {result.UndoFile.substr(result.UndoFile.rfind('\\') + 1)}));
    if (!result.Error.empty())
        text.append("\n").append(LangText("40")).append("\n").append(result.Error);
    if (!result.Kept.empty() || !result.NotRestored.empty()) {
        text.append("\n\n").append(LangText("118", "These entries were not restored:"));
        for (const std::string& entry : result.Kept)
            text.append("\n").append(entry).append(": ").append(LangText("115", "there again"));
        for (const std::string& entry : result.NotRestored)
            text.append("\n").append(entry);
    }
    // The information icon only for a restore that brought back every entry and was neither
    // stopped nor in error.
    const bool all = result.Kept.empty() && result.NotRestored.empty() && result.Error.empty() && !result.Stopped;
    MessageBox(text, (all ? MB_ICONINFORMATION : MB_ICONWARNING) | MB_OK);

    // The restore's own undo file joins the list; the file restored from stays chosen.
    const std::string name = ChosenBackup();
    // The name was taken before the refill; it is chosen again by its exact text, searching the
    // whole list from -1, and if it is gone the selection is left as the refill set it.
    RefillBackupList();
    const std::wstring wide = Widen(name);
    const HWND list = Control(ControlId::kBackUpList);
    const LRESULT at = ::SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wide.c_str()));
    if (at != CB_ERR) {
        ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        // Lists the file again, clearing the there-again cache so restored entries are checked
        // anew.
        ShowUndoEntries();
    }
}

} // namespace zarnex
