#pragma once
// Removal that can be undone. Before anything is deleted, every entry still invalid
// is read as it stands and written to an undo file; each is then deleted only if it
// is still exactly what the undo file holds. Entries that changed since the scan,
// or became valid, stay in the registry.

#include "registry/EntrySnapshot.h"
#include "registry/RegistryRoutines.h"
#include "scan/ResultsList.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace zarnex {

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

    // Deletes the entry of row i when the undo file holds it and it is unchanged.
    // True when it was deleted.
    bool Delete(size_t i, RegistryRoutines& registry);

private:
    std::vector<ResultRow> rows_;
    std::vector<std::optional<EntrySnapshot>> saved_; // what the undo file holds, by row
    std::string undoFile_;
};

// The snapshot of a row's entry when it is still invalid as listed, else nothing.
[[nodiscard]] std::optional<EntrySnapshot> SnapshotIfStillInvalid(const ResultRow& row, RegistryRoutines& registry);

} // namespace zarnex
