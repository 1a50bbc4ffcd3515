#pragma once
// Chosen entries of an undo file written back exactly as the file holds them: each value
// with its own type and bytes (names of any form), a key that went whole with every value
// and sub key it had. Nothing is written through the registry editor, which cannot give
// every value back byte for byte. What is there again is overwritten only when asked,
// and then saved first to an undo file of the restore's own, so that a restore can be
// undone too.

#include "backup/UndoEntries.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace zarnex {

struct RestoreResult {
    std::vector<std::string> Restored;    // the entries written back (or there as the file holds them), by UndoEntryName
    std::vector<std::string> NotRestored; // "entry: why"
    std::vector<std::string> Kept;        // entries there again, kept as they are (not asked to overwrite)
    std::vector<const UndoEntry*> ThereAgain; // the same entries, for a caller that asks and comes back
    std::string UndoFile;                 // what the restore overwrote, saved; empty when nothing was
    std::string Error;                    // that file could not be written: nothing more was restored
    bool Stopped = false;                 // stopped between two entries: those not reached are as they were
};

// Told between two entries how many of how many are done; false stops the restore there.
using RestoreProgress = std::function<bool(size_t done, size_t total)>;

// Writes back the chosen entries in one pass, each looked at right before it is written:
// what is not there is written and read back through the same handle; what is there as
// the file holds it needs nothing; what is there again is kept, or, when `overwrite`,
// saved first to the restore's own undo file in `backupsFolder` (no trailing "\"), named
// for `now`, and then written back.
[[nodiscard]] RestoreResult RestoreEntries(const std::vector<const UndoEntry*>& chosen, bool overwrite,
                                           const std::string& backupsFolder, const SYSTEMTIME& now,
                                           const RestoreProgress& between = {});

} // namespace zarnex
