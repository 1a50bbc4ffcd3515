// frmMain: the scan, its results and their removal.

#include "window/frmMain.h"

#include "window/ListColumns.h"
#include "window/MaxMinClose.h"
#include "program/Settings.h"
#include "leftovers/LeftoverRecheck.h"
#include "removal/EntryRemoval.h"
#include "removal/InterruptedRemovals.h"
#include "removal/RemovalLock.h"
#include "registry/RootKeys.h"
#include "results/mAVI.h"
#include "scan/InvalidEntries.h"
#include "scan/Scan.h"
#include "win/MessagePump.h"
#include "win/ScopedFlag.h"
#include "win/Text.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <set>
#include <cstdlib>

namespace zarnex {

namespace {

// Seconds with one decimal.
std::string Seconds(unsigned long long milliseconds)
{
    return std::to_string(milliseconds / 1000) + "." + std::to_string(milliseconds % 1000 / 100);
}

} // namespace

void frmMain::RunScan()
{
    // A stopped search may still be winding up on the stack below this click; the
    // engine must never run twice at once, so the click is ignored until it has. A
    // removal or a Backup command runs to its end (or its Stop) first.
    if (searchRunning_ || removing_ || backupBusy_)
        return;

    GiveBackWhatARemovalLeft();
    cList_.Clear();
    scanStopped_ = false;
    scanCaption_ = LangText("22");
    scanStatus_ = LangText("48", "Scanning (%1 keys so far): %2");
    keysWalked_ = 0;
    walkedKey_.clear();
    scanStartedAt_ = ::GetTickCount64();
    progressShownAt_ = 0;
    ShowStatus({});
    SetWindowTextUtf8(Control(ControlId::kLblCount), "0");
    bScanning_ = true;
    SetWindowTextUtf8(Control(ControlId::kCmdClean + 0), LangText("26"));
    OpenAnimation(Control(ControlId::kPicture1), "", BusyAnimation(Control(ControlId::kPicture1)), true, true);
    UpdateListButtons();

    ::SetTimer(hwnd_, kShowRowsTimer, kShowRowsEvery, nullptr);
    {
        const ScopedFlag running(searchRunning_);
        scan_->Run();
    }
    ::KillTimer(hwnd_, kShowRowsTimer);
    UpdateListButtons();

    // The user chose the automatic cleanup for a scan that ends, not for one stopped; it
    // runs at once, and the end of the scan is told with what it removed.
    if (!exiting_ && AutomaticCleanupFollows()) {
        AutomaticCleanup();
        if (!exiting_)
            MessageBox(LangText("27") + "\n" + statusText_, MB_ICONINFORMATION | MB_OK);
    }
}

bool frmMain::AutomaticCleanupFollows() const
{
    return !scanStopped_ && ::SendMessageA(Control(ControlId::kChAutoClean), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void frmMain::RowFound(ResultRow row)
{
    // The counter's caption, read from the language file when the scan began (a read
    // costs about as much as a whole registry key); the label is written only when
    // its text changes.
    if (scanCaption_ != lblieText_) {
        lblieText_ = scanCaption_;
        SetWindowTextUtf8(Control(ControlId::kLblie), scanCaption_);
    }
    cList_.Append(std::move(row));
}

std::vector<ResultRow> frmMain::TakeRowsFound()
{
    return cList_.TakeRows();
}

void frmMain::ShowResults()
{
    // The rows and the count a few times a second during a scan, and how far the walk
    // has come at the first showing and once a second after.
    const unsigned long long now = ::GetTickCount64();
    if (searchRunning_ && bScanning_ && keysWalked_ > 0 &&
        (progressShownAt_ == 0 || now - progressShownAt_ >= kShowProgressEvery)) {
        progressShownAt_ = now;
        ShowStatus(FillPlaceholders(scanStatus_, {std::to_string(keysWalked_), walkedKey_}));
    }
    if (searchRunning_ && bScanning_)
        cList_.ShowArrivals();
    else
        cList_.Flush();
    const std::string count = std::to_string(cList_.Count());
    const HWND counter = Control(ControlId::kLblCount);
    if (WindowText(counter) != count)
        SetWindowTextUtf8(counter, count);
}

void frmMain::KeyReached(const std::string& fullKeyName)
{
    ++keysWalked_;
    walkedKey_ = fullKeyName; // shown by the next ShowResults
}

void frmMain::ShowStatus(const std::string& text)
{
    statusShowsRow_ = false; // the caller that shows a row's reason says so after
    statusText_ = text;
    // A text wider than the bar (a long key path) ends in an ellipsis.
    const HWND bar = Control(ControlId::kStatusBar);
    const std::wstring shown = FittedText(bar, Widen(text));
    ::SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    ::SendMessageW(bar, SB_SETTIPTEXTW, 0, reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

void frmMain::ScanFinished(std::vector<ResultRow> rows, const ScanSummary& summary)
{
    bScanning_ = false;
    scanStopped_ = summary.Reason != cRegSearch::kRunning;
    cList_.SetRows(std::move(rows));
    ShowResults();
    FitColumnsToRows(cList_);
    const std::string found = std::to_string(cList_.Count());
    const std::string took = Seconds(::GetTickCount64() - scanStartedAt_);
    std::string status =
        summary.Reason == cRegSearch::kRunning
            ? FillPlaceholders(LangText("49", "Scan finished in %2 s. Invalid entries found: %1."), {found, took})
            : FillPlaceholders(LangText("51", "Scan stopped after %2 s. Invalid entries found: %1."), {found, took});
    if (summary.Ignored > 0)
        status.append(" ").append(CountText("79", summary.Ignored, "%1 ignored entry was not listed.",
                                            "%1 ignored entries were not listed."));
    if (summary.NotRead > 0)
        status.append(" ").append(CountText("57", static_cast<size_t>(summary.NotRead),
                                            "%1 entry could not be read or shown.",
                                            "%1 entries could not be read or shown."));
    if (!summary.FoldError.empty())
        status.append(" ").append(FillPlaceholders(
            LangText("99", "A deleted program's keys could not be listed whole (%1): its values are listed one by one."),
            {summary.FoldError}));
    ShowStatus(status);
    if (exiting_)
        return;
    // The scan is over when the message says so: the button is Start again already.
    SetWindowTextUtf8(Control(ControlId::kCmdClean + 0), LangText("0"));
    UpdateListButtons();
    CloseAnimation();
    ShowIdleAnimation();
    if (!AutomaticCleanupFollows())
        MessageBox(scanStopped_ ? LangText("86", "The scan was stopped. Nothing was removed.") : LangText("27"),
                   MB_ICONINFORMATION | MB_OK);
}

void frmMain::UpdateListButtons()
{
    // The rows' commands wait for the scan to end, and for rows to act on.
    const bool enabled = !bScanning_ && !searchRunning_ && !removing_ && cList_.Count() > 0;
    for (const int command : {ControlId::kCmdClean + 4, ControlId::kCmdClean + 5, ControlId::kCmdClean + 6})
        if (xpcmdbutton* button = Button(command))
            button->Enabled(enabled);
}

void frmMain::TickRowsNeededBy(size_t index)
{
    std::vector<size_t> waiting{index};
    while (!waiting.empty()) {
        const size_t next = waiting.back();
        waiting.pop_back();
        std::vector<ResultRow> ticked;
        std::vector<ResultRow> unticked;
        std::vector<size_t> untickedAt;
        for (size_t i = 0; i < cList_.Count(); ++i) {
            if (cList_.Row(i).Ticked) {
                ticked.push_back(cList_.Row(i));
            } else {
                unticked.push_back(cList_.Row(i));
                untickedAt.push_back(i);
            }
        }
        // What it needs to go, and what goes only with it: from either side.
        std::vector<size_t> together = RowsNeededBy(cList_.Row(next), ticked, unticked);
        for (const size_t with : RowsGoingWith(cList_.Row(next), ticked, unticked))
            if (std::find(together.begin(), together.end(), with) == together.end())
                together.push_back(with);
        for (const size_t other : together) {
            cList_.SetTicked(untickedAt[other], true);
            waiting.push_back(untickedAt[other]);
        }
    }
}

void frmMain::TickProgramWith(ResultsList& list, size_t index)
{
    // With Ctrl held, a program's rows tick and untick together, in one action.
    const std::string program = list.Row(index).Program;
    if (::GetKeyState(VK_CONTROL) >= 0 || program.empty())
        return;
    const bool ticked = list.Row(index).Ticked;
    for (size_t i = 0; i < list.Count(); ++i)
        if (list.Row(i).Program == program)
            list.SetTicked(i, ticked);
}

void frmMain::RemoveSelected(bool ask)
{
    // Rows found while a scan runs are not final yet (a leftover's values fold into
    // its key at the end); one removal at a time.
    if (LongCommandRuns())
        return;
    ShowResults(); // the counter counts down from every row found so far
    std::vector<ResultRow> ticked;
    std::vector<size_t> listed; // the list's row of each entry the removal takes
    std::vector<ResultRow> unticked;
    for (size_t index = 0; index < cList_.Count(); ++index) {
        if (cList_.Row(index).Ticked) {
            ticked.push_back(cList_.Row(index));
            listed.push_back(index);
        } else {
            unticked.push_back(cList_.Row(index));
        }
    }
    // A row that goes only with a row left unticked (an extension without its file type)
    // would be kept as if it had changed: it stays out, and the user is told what it waits for.
    std::vector<std::string> notRemoved;
    const std::vector<WaitingRow> waiting = RowsWaiting(ticked, unticked);
    for (auto row = waiting.rbegin(); row != waiting.rend(); ++row) {
        std::string needs;
        for (const size_t other : row->needs)
            needs.append(needs.empty() ? "" : ", ").append(EntryName(unticked[other]));
        notRemoved.push_back(EntryName(ticked[row->index]) + ": " +
                             FillPlaceholders(LangText("107", "kept: it goes only with %1, which is not ticked"),
                                              {needs}));
        ticked.erase(ticked.begin() + static_cast<std::ptrdiff_t>(row->index));
        listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(row->index));
    }
    std::reverse(notRemoved.begin(), notRemoved.end());
    if (ticked.empty()) {
        if (!notRemoved.empty())
            MessageBox(NotRemovedText(notRemoved), MB_ICONWARNING | MB_OK);
        else if (ask) // the user's command, with nothing to act on: say why nothing happens
            ShowStatus(cList_.Count() == 0 ? LangText("123", "There are no entries to remove: start a scan first.")
                                           : LangText("124", "No entry is ticked: tick the entries to remove first."));
        return;
    }
    if (ask && MessageBox(RemovalQuestion(ticked), MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;

    // One removal at a time on the machine (a /clean may be running); held while
    // entries go, not while their outcome is shown.
    std::optional<RemovalLock> lock(std::in_place, 0);
    if (!lock->Held()) {
        MessageBox(LangText("95", "Another removal is running. Nothing was removed; try again when it has finished."),
                   MB_ICONWARNING | MB_OK);
        return;
    }

    // The window answers all along: while the undo file is written and read back, and
    // while the entries go, with progress in the status bar and Stop, which ends the
    // removal between two entries. The list and the commands that change it wait.
    std::optional<ScopedFlag> removing(std::in_place, removing_);
    stopRemoval_ = false;
    const HWND list = cList_.Handle();
    ::EnableWindow(list, FALSE);
    SetWindowTextUtf8(Control(ControlId::kCmdClean + 0), LangText("26"));
    UpdateListButtons();
    ShowStatus(LangText("103", "Saving the entries to an undo file..."));

    // Nothing is deleted that the undo file does not hold.
    EntryRemoval removal(std::move(ticked), SetAsideJournal(Settings::kKey));
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const std::string error =
        removal.WriteUndoFile(programFolder_ + Settings::kBackupsTail, now, [this] { YieldToWindow(); });

    const std::string progress = LangText("97", "Removing entries: %1 of %2...");
    const size_t total = removal.Count();
    unsigned long long shownAt = 0;
    size_t removed = 0;           // entries deleted
    std::vector<size_t> goneRows; // the list's rows whose entries are gone
    for (size_t next = 0; error.empty() && next < total; ++next) {
        if (const unsigned long long tick = ::GetTickCount64(); next == 0 || tick - shownAt >= kYieldEvery * 5) {
            shownAt = tick;
            ShowStatus(FillPlaceholders(progress, {std::to_string(next), std::to_string(total)}));
            DoEvents();
            if (stopRemoval_)
                break;
        }
        const RemovalResult result = removal.Delete(next);
        if (result.Outcome == RemovalOutcome::Removed)
            ++removed;
        else
            notRemoved.push_back(EntryName(cList_.Row(listed[next])) + ": " + ReasonText(result));
        if (result.IsGone())
            goneRows.push_back(listed[next]);
    }
    // The undo file holds what went, and no more: a stopped removal's too.
    const std::string undoError = error.empty() ? removal.KeepOnlyWhatWent([this] { YieldToWindow(); }) : std::string();
    lock.reset();

    // The rows whose entries are gone leave the list at once.
    cList_.Remove(goneRows);
    FitColumnsToRows(cList_);
    SetWindowTextUtf8(Control(ControlId::kLblCount), std::to_string(cList_.Count()));
    ::EnableWindow(list, TRUE);
    removing.reset();
    SetWindowTextUtf8(Control(ControlId::kCmdClean + 0), LangText("0"));
    UpdateListButtons();
    if (!error.empty()) {
        ShowStatus(LangText("82", "Ready"));
        if (!exiting_)
            MessageBox(LangText("41") + "\n" + error, MB_ICONERROR | MB_OK);
        return;
    }
    const std::string& undoFile = removal.UndoFile();
    const std::string undoName = undoFile.substr(undoFile.rfind('\\') + 1);
    const std::string count = std::to_string(removed);
    if (undoFile.empty() && stopRemoval_)
        ShowStatus(LangText("120", "Removal stopped. Nothing was removed, so no undo file was kept."));
    else if (undoFile.empty())
        ShowStatus(FillPlaceholders(LangText("104", "Entries removed: %1. No undo file was written: none of the "
                                                    "entries was left as it was listed."),
                                    {count}));
    else if (stopRemoval_)
        ShowStatus(FillPlaceholders(LangText("98", "Removal stopped. Entries removed: %1. Undo file: %2"),
                                    {count, undoName}));
    else
        ShowStatus(FillPlaceholders(LangText("50", "Entries removed: %1. Undo file: %2"), {count, undoName}));
    if (exitAfterRemoval_) {
        ::PostMessageA(hwnd_, WM_CLOSE, 0, 0); // asked for during the removal
        return;
    }
    if (!undoError.empty() && !exiting_)
        MessageBox(FillPlaceholders(LangText("121", "The undo file %1 still holds the entries that stayed too: it "
                                                    "could not be written anew with only those removed (%2)."),
                                    {undoName, undoError}),
                   MB_ICONWARNING | MB_OK);
    if (!notRemoved.empty() && !exiting_)
        MessageBox(NotRemovedText(notRemoved), MB_ICONWARNING | MB_OK);
}

void frmMain::GiveBackWhatARemovalLeft()
{
    const std::vector<std::string> keys =
        FinishInterruptedRemovals(programFolder_ + Settings::kBackupsTail, SetAsideJournal(Settings::kKey));
    if (keys.empty() || exiting_)
        return;
    std::string text = LangText("100", "A removal that was cut short left these keys set aside, and they could not "
                                       "be given back their names:");
    for (const std::string& key : keys)
        text.append("\n").append(key);
    MessageBox(text, MB_ICONWARNING | MB_OK);
}

std::string frmMain::ReasonText(const RemovalResult& result) const
{
    const std::optional<RemovalReason> reason = ReasonNotRemoved(result.Outcome);
    if (!reason)
        return {};
    if (result.Outcome == RemovalOutcome::Failed)
        return SystemErrorText(static_cast<unsigned long>(result.Error));
    return LangText(reason->LanguageKey, reason->English);
}

// The entries that stayed, one a line, as many as a message box shows well.
std::string frmMain::NotRemovedText(const std::vector<std::string>& lines) const
{
    constexpr size_t kShown = 15;
    std::string text = LangText("52", "These entries could not be removed:");
    for (size_t i = 0; i < lines.size() && i < kShown; ++i)
        text.append("\n").append(lines[i]);
    if (lines.size() > kShown)
        text.append("\n").append(
            FillPlaceholders(LangText("58", "and %1 more"), {std::to_string(lines.size() - kShown)}));
    return text;
}

std::string frmMain::Why(const ResultRow& row) const
{
    return WhyListed(row, [this](const char* key, std::string_view english) { return LangText(key, english); });
}

void frmMain::IgnoreSelected()
{
    CloseTip();
    if (removing_)
        return;
    const std::optional<size_t> selected = cList_.Selected();
    if (!selected)
        return;
    ignored_->Add(cList_.Row(*selected));
    cList_.Remove(*selected);
    SetWindowTextUtf8(Control(ControlId::kLblCount), std::to_string(cList_.Count()));
    // The status bar follows the selection, which moved on to the next row, if any.
    const std::optional<size_t> next = cList_.Selected();
    ShowStatus(next ? Why(cList_.Row(*next)) : LangText("82", "Ready"));
    UpdateListButtons();
}

void frmMain::YieldToWindow() noexcept
{
    // The walk offers a yield before every sub key, thousands a second; the window
    // needs one every few milliseconds to stay responsive. Asking the clock is
    // cheap, asking the message queue is not.
    const unsigned long long now = ::GetTickCount64();
    if (now - yieldedAt_ < kYieldEvery)
        return;
    yieldedAt_ = now;
    DoEvents();
}

void frmMain::AutomaticCleanup()
{
    // What the user chose to keep must be known before anything goes unasked.
    if (const std::string& error = ignored_->ReadError(); !error.empty()) {
        MessageBox(FillPlaceholders(LangText("101", "The list of entries you keep could not be read (%1), so "
                                                    "nothing was removed automatically."),
                                    {error}),
                   MB_ICONWARNING | MB_OK);
        return;
    }
    // Chosen in advance: no question.
    cList_.SetAllTicked(true);
    RemoveSelected(false);
    bScanning_ = false;
}

std::string frmMain::RemovalQuestion(const std::vector<ResultRow>& ticked) const
{
    // Counted by program, as a user thinks of them: "Remove 11 entries of Fenwick Studio 7
    // and 3 other entries?"
    std::map<std::string, size_t> byProgram;
    size_t others = 0;
    for (const ResultRow& row : ticked)
        row.Program.empty() ? ++others : ++byProgram[row.Program];
    if (byProgram.empty())
        return CountText("85", ticked.size(),
                         "Remove the ticked entry? An undo file is saved first, and the Backup panel can restore it.",
                         "Remove %1 ticked entries? An undo file is saved first, and the Backup panel can restore it.");
    std::vector<std::string> parts;
    for (const auto& [program, count] : byProgram)
        parts.push_back(FillPlaceholders(CountText("136", count, "%1 entry of %2", "%1 entries of %2"),
                                         {std::to_string(count), program}));
    if (others > 0)
        parts.push_back(CountText("137", others, "%1 other entry", "%1 other entries"));
    std::string listed = parts.front();
    for (size_t i = 1; i < parts.size(); ++i)
        listed += (i + 1 == parts.size() ? LangText("138", " and ") : std::string(", ")) + parts[i];
    return FillPlaceholders(LangText("139", "Remove %1? An undo file is saved first, and the Backup panel can "
                                            "restore it."),
                            {listed});
}

void frmMain::FitColumnsToRows(ResultsList& rows)
{
    // Each column's longest texts measured, not every row: the width of a text follows
    // its length closely enough to pick the one to measure.
    const HWND list = rows.Handle();
    std::array<std::string, 6> longest;
    std::string longestShortRoot;
    std::set<EntryKind> kinds;
    std::set<std::string> roots;
    for (size_t i = 0; i < rows.Count(); ++i) {
        const ResultRow& row = rows.Row(i);
        if (roots.insert(row.RootName).second) {
            if (row.RootName.size() > longest[0].size())
                longest[0] = row.RootName;
            if (const std::string_view name = ShortRootName(row.RootName); name.size() > longestShortRoot.size())
                longestShortRoot = name;
        }
        if (kinds.insert(row.Type).second)
            if (std::string kind = rows.CellTextOf(row, 4); kind.size() > longest[4].size())
                longest[4] = std::move(kind);
        for (const int column : {1, 2, 3, 5})
            if (row.Column(column).size() > longest[static_cast<size_t>(column)].size())
                longest[static_cast<size_t>(column)] = rows.CellTextOf(row, column);
    }
    const auto width = [&](const std::string& text, int margin) {
        return text.empty() ? 0
                            : static_cast<int>(::SendMessageW(list, LVM_GETSTRINGWIDTHW, 0,
                                                              reinterpret_cast<LPARAM>(Widen(text).c_str()))) +
                                  margin;
    };
    // A cell's own padding, and in the first column the tick's box before its text.
    const int padding = 4 * ::GetSystemMetrics(SM_CXEDGE) + 8;
    const int box = padding + ::GetSystemMetrics(SM_CXSMICON) + 4;
    ColumnNeeds needs;
    for (size_t column = 0; column < longest.size(); ++column)
        needs.widths[column] = width(longest[column], column == 0 ? box : padding);
    needs.shortRoot = width(longestShortRoot, box);
    RememberColumnNeeds(list, needs);
    SetColumnWidths(list, &rows == &cList_ && WideColumns());
}

} // namespace zarnex
