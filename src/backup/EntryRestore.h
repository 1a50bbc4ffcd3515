#pragma once
// Chosen entries of an undo file written back exactly as the file holds them: each value
// with its own type and bytes (names of any form), a key that went whole with every value
// and sub key it had. Nothing is written through the registry editor, which cannot give
// every value back byte for byte. What is there again is overwritten only when asked,
// and then saved first to an undo file of the restore's own, so that a restore can be
// undone too.

#include "backup/UndoEntries.h"

#include <windows.h>

#include <string>
#include <vector>

namespace zarnex {

struct RestoreResult {
    std::vector<std::string> Restored;    // the entries written back, by UndoEntryName
    std::vector<std::string> NotRestored; // "entry: why"
    std::vector<std::string> Kept;        // entries there again, kept as they are (not asked to overwrite)
    std::string UndoFile;                 // what the restore overwrote, saved; empty when nothing was
    std::string Error;                    // that file could not be written: nothing was restored
};

// Writes back the chosen entries; those there again only when `overwrite`. The restore's
// own undo file goes to `backupsFolder` (no trailing "\"), named for `now`.
[[nodiscard]] RestoreResult RestoreEntries(const std::vector<const UndoEntry*>& chosen, bool overwrite,
                                           const std::string& backupsFolder, const SYSTEMTIME& now);

} // namespace zarnex
