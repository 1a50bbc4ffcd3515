#pragma once
// Removal that can be undone. Before anything is deleted, every entry still invalid
// is read as it stands and written to an undo file, which is then read back and
// compared, entry by entry, with what is about to go; each entry is then deleted
// only if it is still exactly what the undo file holds, and what each deletion did
// is told as it is.

#include "entries/ResultRow.h"
#include "leftovers/LeftoverRecheck.h"
#include "registry/EntrySnapshot.h"
#include "registry/RegistryRoutines.h"

#include <windows.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zarnex {

// What became of one entry.
enum class RemovalOutcome {
    Removed,  // deleted now
    Gone,     // no longer there: deleted by someone else since the scan
    Changed,  // changed since the scan, or valid again: kept
    NotSaved, // could not be read whole for the undo file: kept
    Denied,   // the registry refused: access denied
    Failed,   // the registry refused for another reason (see Error)
};

struct RemovalResult {
    RemovalOutcome Outcome = RemovalOutcome::Failed;
    LONG Error = ERROR_SUCCESS; // the platform's answer, for Failed

    // True when the entry is no longer in the registry.
    [[nodiscard]] bool IsGone() const noexcept
    {
        return Outcome == RemovalOutcome::Removed || Outcome == RemovalOutcome::Gone;
    }
};

// Why an entry was not removed, as the language files say it (key) and in English.
struct RemovalReason {
    const char* LanguageKey;
    const char* English;
};
// Nothing for Removed; for Failed the platform's own text belongs after it.
[[nodiscard]] std::optional<RemovalReason> ReasonNotRemoved(RemovalOutcome outcome) noexcept;

class EntryRemoval {
public:
    // The rows about to be removed, in list order.
    explicit EntryRemoval(std::vector<ResultRow> rows);

    // Writes the undo file into backupsFolder, named for the time of removal
    // ("Removed(12-31-2026)'9-5-7.reg"); the folder is created when missing. The empty
    // text on success, or when nothing is left to delete; otherwise why it failed,
    // and then nothing may be deleted.
    [[nodiscard]] std::string WriteUndoFile(const std::string& backupsFolder, const SYSTEMTIME& now);

    // The undo file's path; empty when none was written.
    [[nodiscard]] const std::string& UndoFile() const noexcept { return undoFile_; }
    // How many rows it removes.
    [[nodiscard]] size_t Count() const noexcept { return rows_.size(); }

    // Deletes the entry of row i when the undo file holds it and it is unchanged.
    RemovalResult Delete(size_t i, RegistryRoutines& registry);

private:
    std::vector<ResultRow> rows_;
    std::vector<std::optional<EntrySnapshot>> saved_; // what the undo file holds, by row
    std::vector<RemovalOutcome> unsaved_;             // why a row's entry is not in it (Gone, Changed, NotSaved)
    std::string undoFile_;
    RemovalContext context_; // what the removal takes with it, read before any deletion
    std::vector<const ResultRow*> removedKeys_;          // the keys this removal has taken whole
};

} // namespace zarnex
