/*
 * Runs the program without its window: it reads the words after the program's name, chooses an
 * action, and carries out a scan, a cleaning or a restore, with lines written to standard output
 * and standard error. ParseCommandLine chooses the action, RunCommandLine carries it out with
 * output passed in as two callbacks, and RunFromConsole binds those callbacks to the console. A
 * cleaning runs the same scan without printing it, takes the removal lock, writes the undo file
 * before any deletion, then removes the rows one by one. The number returned becomes the exit code
 * that UsageText describes.
 */
#include "console/CommandLine.h"

#include "program/ProgramInfo.h"
#include "console/RestoreCommand.h"
#include "program/Settings.h"
#include "registry/cRegSearch.h"
#include "removal/EntryRemoval.h"
#include "removal/InterruptedRemovals.h"
#include "removal/RemovalLock.h"
#include "scan/IgnoredEntries.h"
#include "scan/Scan.h"
#include "win/ConsoleOutput.h"
#include "win/Text.h"

#include <windows.h>

#include <shellapi.h>

#include <vector>

namespace zarnex {

namespace {

// The five columns scripts read, then the program that left the entry (empty when none).
std::string Line(const ResultRow& row)
{
    // Tab-separated so scripts can split it; the kind is given by its English name whatever the
    // user's language.
    return row.Column(0) + "\t" + row.Column(1) + "\t" + row.Column(2) + "\t" + row.Column(3) + "\t" +
           NameOf(row.Type).English + "\t" + row.Program;
}

// The scan's face without a window: it keeps the rows and prints the final ones.
class ConsoleScan : private ScanEvents {
public:
    // Members are built in their declaration order, registry_ before ignored_ before scan_, so
    // each one is built before it is handed on; moving a field would hand over one not yet built.
    explicit ConsoleScan(std::function<void(const std::string&)> out)
        : out_(std::move(out)), ignored_(registry_, Settings::kKey, Settings::kIgnored), scan_(*this, ignored_)
    {
    }

    // Why the list of entries the user keeps could not be read; empty when it was.
    [[nodiscard]] const std::string& IgnoredListError() const noexcept { return ignored_.ReadError(); }

    // Runs the scan; the rows it lists, and how it ended.
    std::vector<ResultRow> Run(ScanSummary& summary)
    {
        // The rows and summary are the ones ScanFinished last stored; moving rows_ out leaves it
        // empty.
        scan_.Run();
        summary = summary_;
        return std::move(rows_);
    }

private:
    void RowFound(ResultRow row) override { rows_.push_back(std::move(row)); }
    // Hands over the rows gathered so far and keeps none.
    std::vector<ResultRow> TakeRowsFound() override { return std::move(rows_); }
    void ScanFinished(std::vector<ResultRow> rows, const ScanSummary& summary) override
    {
        rows_ = std::move(rows);
        summary_ = summary;
        // Only the final rows are printed, through out_, which /clean makes silent.
        for (const ResultRow& row : rows_)
            out_(Line(row));
    }

    std::function<void(const std::string&)> out_;
    RegistryRoutines registry_;
    IgnoredEntries ignored_;
    Scan scan_;
    std::vector<ResultRow> rows_;
    ScanSummary summary_;
};

bool Is(std::wstring_view argument, std::wstring_view option)
{
    // The lengths must match, and letter case is ignored under the invariant locale, so /SCAN and
    // -Scan both count.
    return argument.size() == option.size() &&
           ::CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, argument.data(), static_cast<int>(argument.size()),
                            option.data(), static_cast<int>(option.size())) == CSTR_EQUAL;
}

// The arguments split as the platform splits a command line: quotes hold blanks, and
// "" is an empty argument.
std::vector<std::wstring> SplitArguments(std::wstring_view arguments)
{
    // The first word of a command line is read by other rules: a program's name stands first.
    const std::wstring line = L"zarnex " + std::wstring(arguments);
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> split;
    // Index 0 is the program name added above and is skipped; a failed split gives no words.
    for (int i = 1; words != nullptr && i < count; ++i)
        split.emplace_back(words[i]);
    // The array from CommandLineToArgvW is a single block freed with LocalFree.
    if (words != nullptr)
        ::LocalFree(words);
    return split;
}

// The actions that stand alone, by the word that asks for each.
bool IsActionWord(std::wstring_view word)
{
    for (const std::wstring_view action : {L"/scan", L"-scan", L"/clean", L"-clean", L"/restore", L"-restore", L"/?",
                                           L"-?", L"/help", L"--help"})
        if (Is(word, action))
            return true;
    return false;
}

// The first argument not understood: the first of all, or one after an action that
// takes none.
std::string FirstNotUnderstood(std::string_view arguments)
{
    const std::vector<std::wstring> words = SplitArguments(Widen(arguments));
    if (words.empty())
        return {};
    // For /scan extra the answer is extra; for /foo bar it is /foo, because /foo is no action.
    return Narrow(words.size() > 1 && IsActionWord(words.front()) ? words[1] : words.front());
}

} // namespace

CommandLineAction ParseCommandLine(std::wstring_view arguments)
{
    // Empty or blank arguments open the window.
    const size_t first = arguments.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return CommandLineAction::Window;
    const size_t last = arguments.find_last_not_of(L" \t");
    const std::wstring_view argument = arguments.substr(first, last - first + 1);
    const std::vector<std::wstring> words = SplitArguments(argument);
    // Restore is recognised by its first word alone, since files and options follow it; the other
    // actions must be the whole trimmed argument, so /scan extra is Unknown.
    if (!words.empty() && (Is(words.front(), L"/restore") || Is(words.front(), L"-restore")))
        return CommandLineAction::Restore;
    if (Is(argument, L"/scan") || Is(argument, L"-scan"))
        return CommandLineAction::Scan;
    if (Is(argument, L"/clean") || Is(argument, L"-clean"))
        return CommandLineAction::Clean;
    if (Is(argument, L"/?") || Is(argument, L"-?") || Is(argument, L"/help") || Is(argument, L"--help"))
        return CommandLineAction::Usage;
    return CommandLineAction::Unknown;
}

std::string UsageText()
{
    return "Usage: zarnex [/scan | /clean | /restore FILE ... | /?]\n"
           "  (no argument)  open the Zarnex window\n"
           "  /scan          list the invalid registry entries, one a line, tab-separated:\n"
           "                 root, key, value name, data, kind of entry, and the program\n"
           "                 that left it (empty when none); changes nothing\n"
           "  /clean         the same scan, then remove what it lists, each entry saved\n"
           "                 first to an undo file in the Backups folder\n"
           "  /restore FILE  write back the entries of an undo file (a path, or a name\n"
           "                 in the Backups folder); with /value \"ROOT\\KEY\" \"NAME\"\n"
           "                 (\"\" for the default value) or /key \"ROOT\\KEY\", repeated,\n"
           "                 only those. An entry that is there again is kept unless\n"
           "                 /overwrite is given; what is overwritten is saved first to\n"
           "                 an undo file\n"
           "  /?             this text\n"
           "Exit codes: 0 nothing found (/scan), all removed (/clean) or all restored\n"
           "(/restore); 1 entries listed; 2 an error (nothing was removed without an undo\n"
           "file, nothing was restored); 3 some entries stayed or were not restored.";
}

int RunCommandLine(CommandLineAction action, const std::string& programFolder,
                   const std::function<void(const std::string&)>& out,
                   const std::function<void(const std::string&)>& err, std::string_view arguments)
{
    switch (action) {
    case CommandLineAction::Usage:
        out(UsageText());
        // Asking for help counts as success and returns the nothing-found code.
        return kNothingFound;
    case CommandLineAction::Unknown:
        err("zarnex: unknown argument: " + FirstNotUnderstood(arguments));
        err(UsageText());
        return kFailed;
    case CommandLineAction::Window:
        // The window is not opened from here; a caller that asks for it gets a failure.
        return kFailed;
    case CommandLineAction::Restore: {
        std::vector<std::wstring> words = SplitArguments(Widen(arguments));
        if (!words.empty())
            words.erase(words.begin()); // "/restore"
        return RunRestoreCommand(words, programFolder, out, err);
    }
    case CommandLineAction::Scan:
    case CommandLineAction::Clean:
        break;
    }

    // What a removal cut short left set aside gets its name back first.
    for (const std::string& key :
         FinishInterruptedRemovals(programFolder + Settings::kBackupsTail, SetAsideJournal(Settings::kKey)))
        err("zarnex: a key left set aside by a removal cut short could not be given back its name: " + key);

    const auto quiet = [](const std::string&) {};
    // Only /scan prints rows as the scan ends; /clean prints each removal instead.
    ConsoleScan scan(action == CommandLineAction::Scan ? out : quiet);
    ScanSummary summary;
    std::vector<ResultRow> rows = scan.Run(summary);
    // Any reason other than kRunning counts as a failed scan, and nothing is removed.
    if (summary.Reason != cRegSearch::kRunning) {
        err("zarnex: the scan failed (code " + std::to_string(summary.Reason) + ")");
        return kFailed;
    }
    if (summary.NotRead > 0)
        err("zarnex: " + std::to_string(summary.NotRead) +
            (summary.NotRead == 1 ? " entry could not be read or shown" : " entries could not be read or shown"));
    if (summary.Ignored > 0)
        err("zarnex: " + std::to_string(summary.Ignored) +
            (summary.Ignored == 1 ? " ignored entry was not listed" : " ignored entries were not listed"));
    if (!summary.FoldError.empty())
        err("zarnex: a deleted program's keys could not be listed whole (" + summary.FoldError +
            "): its values are listed one by one");
    if (const std::string& error = scan.IgnoredListError(); !error.empty()) {
        const std::string what = "the list of entries you keep (HKLM\\" + std::string(Settings::kKey) + " \"" +
                                 Settings::kIgnored + "\") could not be read: " + error;
        // /clean stops here because, without the list, it could remove entries the user chose to
        // keep; /scan only warns.
        if (action == CommandLineAction::Clean) {
            err("zarnex: nothing was removed: " + what);
            return kFailed;
        }
        err("zarnex: " + what + "; entries you keep may be listed");
    }
    if (action == CommandLineAction::Scan)
        return rows.empty() ? kNothingFound : kEntriesListed;

    // One removal at a time: another one (the window's, a second /clean) is waited for.
    const RemovalLock lock(INFINITE);
    // When the lock is not held nothing is removed, and GetLastError gives the reason.
    if (!lock.Held()) {
        err("zarnex: nothing was removed: " + SystemErrorText(::GetLastError()));
        return kFailed;
    }
    // The rows are handed over, not copied: a large value's text is held once.
    EntryRemoval removal(std::move(rows), SetAsideJournal(Settings::kKey));
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // The undo file is written before any deletion so that every removed entry can be written
    // back; if it cannot be written, nothing is touched.
    if (const std::string error = removal.WriteUndoFile(programFolder + Settings::kBackupsTail, now);
        !error.empty()) {
        err("zarnex: nothing was removed: the undo file could not be written: " + error);
        return kFailed;
    }
    bool allRemoved = true;
    for (size_t i = 0; i < removal.Count(); ++i) {
        const RemovalResult result = removal.Delete(i);
        if (result.Outcome == RemovalOutcome::Removed) {
            out("Removed\t" + Line(removal.Row(i)));
            continue;
        }
        // An entry whose result reports IsGone still counts as removed for the exit code; any
        // other outcome leads to kNotAllRemoved.
        allRemoved = allRemoved && result.IsGone();
        const std::optional<RemovalReason> known = ReasonNotRemoved(result.Outcome);
        // A failure gives the system's text for its error code; other outcomes give the reason
        // ReasonNotRemoved names, or an empty text.
        const std::string why = result.Outcome == RemovalOutcome::Failed
                                    ? SystemErrorText(static_cast<unsigned long>(result.Error))
                                    : std::string(known ? known->English : "");
        err("Not removed\t" + Line(removal.Row(i)) + "\t" + why);
    }
    // The undo file holds what went, and no more.
    if (const std::string error = removal.KeepOnlyWhatWent(); !error.empty())
        err("zarnex: the undo file still holds the entries that stayed too: it could not be written anew (" +
            error + ")");
    // When UndoFile names a file, that name is printed for a later /restore.
    if (!removal.UndoFile().empty())
        out("Undo file\t" + removal.UndoFile());
    return allRemoved ? kNothingFound : kNotAllRemoved;
}

std::wstring ProgramArguments()
{
    const wchar_t* line = ::GetCommandLineW();
    bool quoted = false;
    // Skips the program's name, which may be quoted and hold blanks: "C:\Program Files\z.exe"
    // /scan leaves " /scan", leading blank included.
    while (*line && (quoted || (*line != L' ' && *line != L'\t'))) {
        if (*line == L'"')
            quoted = !quoted;
        ++line;
    }
    return line;
}

int RunFromConsole(CommandLineAction action, std::wstring_view arguments)
{
    ConsoleOutput out(STD_OUTPUT_HANDLE);
    ConsoleOutput err(STD_ERROR_HANDLE);
    const size_t first = arguments.find_first_not_of(L" \t");
    // Only leading blanks are cut here, since ParseCommandLine trims on its own; both console
    // outputs live until RunCommandLine returns, so the lambdas may hold them by reference.
    return RunCommandLine(
        action, ProgramFolder(), [&](const std::string& line) { out.WriteLine(line); },
        [&](const std::string& line) { err.WriteLine(line); },
        Narrow(first == std::wstring_view::npos ? std::wstring_view() : arguments.substr(first)));
}

} // namespace zarnex
