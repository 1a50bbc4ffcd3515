/*
 * Runs Zarnex without its window. ParseCommandLine turns the text after the program's name (from
 * ProgramArguments) into one action, and RunCommandLine carries it out, writing through two
 * callbacks so that RunFromConsole can point them at the console. A scan runs ConsoleScan, which
 * collects empty extension keys and values naming missing files, drops the entries the user keeps,
 * folds leftovers, adds the folders of gone programs and prints each row. A clean runs the same
 * scan silently, takes the removal lock, writes an undo file, and only then deletes the rows one
 * by one, reporting each outcome. Every path returns one of kNothingFound, kEntriesListed, kFailed
 * and kNotAllRemoved.
 */
#include "app/CommandLine.h"

#include "win/ConsoleOutput.h"

#include "app/ProgramInfo.h"

#include "app/Settings.h"
#include "registry/cRegSearch.h"
#include "scan/EntryRemoval.h"
#include "scan/ProgramFolders.h"
#include "scan/RemovalLock.h"
#include "scan/IgnoredEntries.h"
#include "scan/InvalidEntries.h"
#include "scan/Leftovers.h"
#include "win/Text.h"

#include <windows.h>

#include <vector>

namespace zarnex {

namespace {

// The four columns and the kind's English name, tab-separated; the /scan listing and the "Removed"
// and "Not removed" lines of /clean all use this layout.
std::string Line(const ResultRow& row)
{
    return row.Column(0) + "\t" + row.Column(1) + "\t" + row.Column(2) + "\t" + row.Column(3) + "\t" +
           NameOf(row.Type).English;
}

// The scan as the window runs it, without a window: empty extension keys first,
// then the values whose text names a missing file.
class ConsoleScan : private cRegSearchEvents {
public:
    // registry_ is declared before ignored_, so it is built first and is ready when ignored_ reads
    // the Ignored value under the settings key through it.
    explicit ConsoleScan(std::function<void(const std::string&)> out)
        : out_(std::move(out)), ignored_(registry_, Settings::kKey, Settings::kIgnored)
    {
    }

    // How many entries the scan found and left out, since the user keeps them.
    [[nodiscard]] size_t Ignored() const noexcept { return ignoredCount_; }

    // The rows found; reason is the search's end code (0 when it ran to its end),
    // notRead how many entries it could not read or show.
    std::vector<ResultRow> Run(long& reason, long& notRead)
    {
        // Empty extension keys go through Add like every other row, so a kept one is counted
        // rather than listed.
        for (ResultRow& row : FindEmptyExtensionRows())
            Add(std::move(row));
        // While DoSearch runs, the search calls this object back through SearchFound,
        // SearchSkipsKey and SearchFinished.
        cRegSearch search(*this, nullptr);
        SetUpScanSearch(search);
        search.DoSearch();
        // reason_ stays 0 unless SearchFinished reported another code.
        reason = reason_;
        notRead = search.EntriesNotRead();
        // What a deleted program left is listed by its keys, whole, with the values that
        // name its folder.
        std::vector<ResultRow> folders;
        // Folder rows skip Add, so an ignored one is dropped here without adding to ignoredCount_.
        for (ResultRow& row : folderRows_)
            if (!ignored_.Contains(row))
                folders.push_back(std::move(row));
        // Leftovers are folded before the folder rows join, so the folders are added to the
        // already folded list.
        FoldLeftovers(rows_);
        AddGoneProgramFolders(rows_, folders);
        // Printing comes after folding and grouping, so the listing is the same list that Run
        // returns and a clean removes.
        for (const ResultRow& row : rows_)
            out_(Line(row));
        return std::move(rows_);
    }

private:
    // An ignored row is counted and discarded; this count is what Ignored() reports.
    void Add(ResultRow row)
    {
        if (ignored_.Contains(row)) {
            ++ignoredCount_;
            return;
        }
        rows_.push_back(std::move(row));
    }
    void SearchFound(const std::string& sRootKey, const std::string& sKey, const std::string& sValueN,
                     const std::string& sValue, long lFound) override
    {
        // A value naming a missing file becomes a row at once; otherwise one naming a missing
        // folder is held in folderRows_ until the search ends.
        if (std::optional<ResultRow> row = MissingFileRow(sRootKey, sKey, sValueN, sValue, lFound, paths_))
            Add(std::move(*row));
        else if (std::optional<ResultRow> folder = MissingFolderRow(sRootKey, sKey, sValueN, sValue, lFound, paths_))
            folderRows_.push_back(std::move(*folder));
    }
    void SearchFinished(long lReason) override { reason_ = lReason; }
    bool SearchSkipsKey(const std::string& sRootKey, const std::string& sKey) override
    {
        return IsSkippedByScan(sRootKey, sKey);
    }

    std::function<void(const std::string&)> out_;
    RegistryRoutines registry_;
    IgnoredEntries ignored_;
    size_t ignoredCount_ = 0;
    std::vector<ResultRow> rows_;
    std::vector<ResultRow> folderRows_; // values naming a missing folder, listed with evidence
    PathLookup paths_;
    long reason_ = 0;
};

// Equal length is checked first; the invariant-locale, case-insensitive comparison then makes
// "/SCAN" match "/scan" whatever the user's language.
bool Is(std::wstring_view argument, std::wstring_view option)
{
    return argument.size() == option.size() &&
           ::CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, argument.data(), static_cast<int>(argument.size()),
                            option.data(), static_cast<int>(option.size())) == CSTR_EQUAL;
}

} // namespace

// Only a single option is recognized: the text trimmed of spaces and tabs at both ends must equal
// it whole. "  /Scan " gives Scan; "/scan /clean" gives Unknown; blank text gives Window.
CommandLineAction ParseCommandLine(std::wstring_view arguments)
{
    const size_t first = arguments.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return CommandLineAction::Window;
    const size_t last = arguments.find_last_not_of(L" \t");
    // last cannot be npos here, since first already found a character that is not blank.
    const std::wstring_view argument = arguments.substr(first, last - first + 1);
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
    return "Usage: zarnex [/scan | /clean | /?]\n"
           "  (no argument)  open the Zarnex window\n"
           "  /scan          list the invalid registry entries, one a line, tab-separated:\n"
           "                 root, key, value name, data, kind of entry; changes nothing\n"
           "  /clean         the same scan, then remove what it lists, each entry saved\n"
           "                 first to an undo file in the Backups folder\n"
           "  /?             this text\n"
           "Exit codes: 0 nothing found (/scan) or all removed (/clean); 1 entries listed;\n"
           "2 an error (nothing was removed without an undo file); 3 some entries stayed.";
}

int RunCommandLine(CommandLineAction action, const std::string& programFolder,
                   const std::function<void(const std::string&)>& out,
                   const std::function<void(const std::string&)>& err, std::string_view arguments)
{
    switch (action) {
    case CommandLineAction::Usage:
        out(UsageText());
        return kNothingFound;
    case CommandLineAction::Unknown:
        err("zarnex: unknown argument: " + std::string(arguments));
        err(UsageText());
        return kFailed;
    case CommandLineAction::Window:
        // Opening the window is not done here, so this path reports kFailed.
        return kFailed;
    case CommandLineAction::Scan:
    case CommandLineAction::Clean:
        break;
    }

    long reason = 0;
    long notRead = 0;
    const auto quiet = [](const std::string&) {};
    // For /clean the scan's rows are not printed; only the removal outcomes below are.
    ConsoleScan scan(action == CommandLineAction::Scan ? out : quiet);
    std::vector<ResultRow> rows = scan.Run(reason, notRead);
    // A search that ended with a nonzero code gives no usable list, and nothing is removed.
    if (reason != 0) {
        err("zarnex: the scan failed (code " + std::to_string(reason) + ")");
        return kFailed;
    }
    if (notRead > 0)
        err("zarnex: " + std::to_string(notRead) + " entries could not be read or shown");
    if (scan.Ignored() > 0)
        err("zarnex: " + std::to_string(scan.Ignored()) + " ignored entries were not listed");
    // /scan stops here: no rows give kNothingFound, any row gives kEntriesListed.
    if (action == CommandLineAction::Scan)
        return rows.empty() ? kNothingFound : kEntriesListed;

    // One removal at a time: another one (the window's, a second /clean) is waited for.
    const RemovalLock lock(INFINITE);
    // With INFINITE the lock waits for another removal to finish; it is missing only when the wait
    // itself failed.
    if (!lock.Held()) {
        err("zarnex: nothing was removed: " + SystemErrorText(::GetLastError()));
        return kFailed;
    }
    EntryRemoval removal(rows);
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // Every row is saved before any deletion; if the file cannot be written the function returns
    // before the loop, so nothing is touched.
    if (const std::string error = removal.WriteUndoFile(programFolder + Settings::kBackupsTail, now);
        !error.empty()) {
        err("zarnex: nothing was removed: the undo file could not be written: " + error);
        return kFailed;
    }
    RegistryRoutines registry;
    bool allRemoved = true;
    // i indexes rows and the removal in step, since EntryRemoval was built from this same vector.
    for (size_t i = 0; i < rows.size(); ++i) {
        const RemovalResult result = removal.Delete(i, registry);
        if (result.Outcome == RemovalOutcome::Removed) {
            out("Removed\t" + Line(rows[i]));
            continue;
        }
        // A row that was not removed leaves the run successful only when IsGone holds for its
        // result.
        allRemoved = allRemoved && result.IsGone();
        const std::optional<RemovalReason> known = ReasonNotRemoved(result.Outcome);
        // A Failed outcome carries a system error code; any other reason uses ReasonNotRemoved's
        // English text, or nothing when it has none.
        const std::string why = result.Outcome == RemovalOutcome::Failed
                                    ? SystemErrorText(static_cast<unsigned long>(result.Error))
                                    : std::string(known ? known->English : "");
        err("Not removed\t" + Line(rows[i]) + "\t" + why);
    }
    if (!removal.UndoFile().empty())
        out("Undo file\t" + removal.UndoFile());
    return allRemoved ? kNothingFound : kNotAllRemoved;
}

// Skips the program's name, honouring quotes: for "C:\A B\zarnex.exe" /scan the space inside the
// quotes is passed and the loop stops at the space before /scan, returning " /scan" with its
// blank, which ParseCommandLine trims.
std::wstring ProgramArguments()
{
    const wchar_t* line = ::GetCommandLineW();
    bool quoted = false;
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
    // Only leading blanks are cut from the text echoed in an unknown-argument message; trailing
    // ones stay.
    const size_t first = arguments.find_first_not_of(L" \t");
    return RunCommandLine(
        action, ProgramFolder(), [&](const std::string& line) { out.WriteLine(line); },
        [&](const std::string& line) { err.WriteLine(line); },
        Narrow(first == std::wstring_view::npos ? std::wstring_view() : arguments.substr(first)));
}

} // namespace zarnex
