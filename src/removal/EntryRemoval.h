#pragma once
// Removal that can be undone. Before anything is deleted, every entry still invalid
// is read as it stands and written to an undo file, which is then read back and
// compared, entry by entry, with what is about to go; each entry is then deleted
// only if it is still exactly what the undo file holds, and what each deletion did
// is told as it is.

#include "entries/ResultRow.h"
#include "leftovers/LeftoverRecheck.h"
#include "readings/PathLookup.h"
#include "registry/EntrySnapshot.h"
#include "removal/RemovalOutcome.h"
#include "removal/SetAsideJournal.h"
#include "removal/WholeKeyRemoval.h"

#include "win/UniqueHandle.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zarnex {

class EntryRemoval {
public:
    // The rows about to be removed, in list order; the journal of the keys set aside.
    explicit EntryRemoval(std::vector<ResultRow> rows, SetAsideJournal journal = SetAsideJournal());

    // Writes the undo file into backupsFolder, named for the time of removal
    // ("Removed(12-31-2026)'9-5-7.reg"); the folder is created when missing. The empty
    // text on success, or when nothing is left to delete; otherwise why it failed,
    // and then nothing may be deleted.
    // `yield` is called often meanwhile: a window asks the clock and runs its messages.
    [[nodiscard]] std::string WriteUndoFile(const std::string& backupsFolder, const SYSTEMTIME& now,
                                            const std::function<void()>& yield = {});

    // The undo file's path; empty when none was written.
    [[nodiscard]] const std::string& UndoFile() const noexcept { return undoFile_; }
    // How many rows it removes.
    [[nodiscard]] size_t Count() const noexcept { return rows_.size(); }
    // Row i, as it was handed over.
    [[nodiscard]] const ResultRow& Row(size_t i) const { return rows_.at(i); }

    // Deletes the entry of row i when the undo file holds it and it is unchanged.
    RemovalResult Delete(size_t i);

    // Once the removal ends (run through, stopped, or with entries that stayed): the undo
    // file is made to hold exactly the entries that went, written anew and proven as
    // before, or deleted when none went. The empty text when it holds what went (or
    // there is none); otherwise why it could not be made so, and it still holds every
    // entry it held (nothing is lost).
    [[nodiscard]] std::string KeepOnlyWhatWent(const std::function<void()>& yield = {});

    // Another program's stand-in, called at the steps of a key's removal (tests).
    void SetStepHook(RemovalStepHook hook) { stepHook_ = std::move(hook); }

private:
    // The key of a value row, opened to read and delete values; nullptr and *error when
    // it cannot be. The keys of the last few rows stay open.
    HKEY KeyOf(const ResultRow& row, LONG* error);
    // Why the value row's entry may not be saved for removal; nothing when it may: it is
    // still there and still what the scan saw (read into `now`). Whether it is still
    // invalid is asked once, right before it goes: a file that appeared by then keeps it,
    // and the undo file is made to hold only what went.
    std::optional<RemovalOutcome> RecheckValue(const ResultRow& row, StoredValue& now);
    RemovalResult DeleteValueIfUnchanged(const ResultRow& row, const StoredValue& saved);
    RemovalResult DeleteEntry(size_t i);

    struct OpenedKey {
        HKEY root;
        std::string path;
        UniqueHKey key;
    };

    std::vector<ResultRow> rows_;
    std::vector<std::optional<EntrySnapshot>> saved_; // what the undo file holds, by row
    std::vector<RemovalOutcome> unsaved_;             // why a row's entry is not in it (Gone, Changed, NotSaved)
    std::vector<bool> went_;                          // the rows whose entries this removal deleted
    std::string undoFile_;
    RemovalContext context_; // what the removal takes with it, read before any deletion
    std::vector<const ResultRow*> removedKeys_;          // the keys this removal has taken whole
    SetAsideJournal journal_;
    RemovalStepHook stepHook_;
    std::vector<OpenedKey> openKeys_;
    PathLookup paths_; // its drives are asked once; its files anew for every entry
};

} // namespace zarnex
