#pragma once
// A program's folder known to be gone. Folders are never judged on their own: a value
// naming a folder that is not there may name one that is made later. But when the scan
// has evidence that a folder held a program (an uninstall entry's InstallLocation, the
// folder of a missing program that a startup entry, a verb, an App Paths entry, a class
// server or an uninstaller names) and that folder itself is gone, a value that names
// exactly that folder is a leftover of the program too, and a key whose every value
// names it goes whole. A program's own settings key (Software\<Vendor>\<Program>) goes
// whole when nothing is left in it but what names the gone folder, what holds nothing
// (an installer's empty markers) and what the removal takes; so does its vendor's key
// when that leaves it empty.

#include "entries/ResultRow.h"
#include "leftovers/KeySet.h"
#include "leftovers/LeftoverShapes.h"
#include "readings/PathLookup.h"
#include "readings/Places.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zarnex {

// The row of a reported value, kept aside by the scan and listed only with evidence
// (AddGoneProgramFolders): a value naming one folder on a local fixed drive that is not
// there, in a place read as any other value or whose name says folder; or, at a place no
// table names, a value naming a document, a database, a key file or a log whose folder
// is not there. Nothing else. `reading` is the value's place's (ReadingOf).
[[nodiscard]] std::optional<ResultRow> MissingFolderRow(Reading reading, const std::string& sRootKey,
                                                        const std::string& sKey, const std::string& sValueN,
                                                        const std::string& sValue, long lFound, PathLookup& lookup);

// The program folders the rows show to be gone (lower case, no trailing backslash).
[[nodiscard]] std::set<std::string> GoneProgramFolders(const std::vector<ResultRow>& rows);
// The same, asking `lookup` (what the scan already learnt of the files).
[[nodiscard]] std::set<std::string> GoneProgramFolders(const std::vector<ResultRow>& rows, PathLookup& lookup);

// Adds the kept-aside rows whose folder is one of the rows' gone program folders, each
// value once, after the leftovers are folded (their keys are evidence too); a key
// whose every value is such a row, and whose sub keys all go, becomes one key row, and
// a program's own key left a husk goes whole with what is in it.
// The gone program folders it went by; `lookup` is what the scan already learnt of the files,
// `holdingMore` keys the walk saw holding a value with no path in it, or one naming
// nothing missing (none is a husk, nor a key whose every value names the folder).
std::set<std::string> AddGoneProgramFolders(std::vector<ResultRow>& rows, const std::vector<ResultRow>& folderRows,
                                            PathLookup& lookup, const KeySet& holdingMore = {});

// The gone folder a row names (a value; every value of a key whose sub keys all go; a
// program's own key left a husk), when it is one of `folders`; nothing otherwise. Asked
// again before the row's entry is removed.
[[nodiscard]] std::optional<std::string> GoneFolderOf(const ResultRow& row, const std::set<std::string>& folders,
                                                      const GoingEntries& going = {});

// The gone folder a key's tree names first: a value naming it, or a missing file in it.
[[nodiscard]] std::optional<std::string> FolderNamedIn(const std::string& rootName, const EntrySnapshot& tree);

// "root\path" in lower case, as GoingEntries holds keys.
[[nodiscard]] std::string KeyName(const std::string& rootName, const std::string& keyPath);

// The one folder the text names, written the usual way, when nothing is there.
[[nodiscard]] std::optional<std::string> MissingFolderIn(const std::string& rootName, const std::string& keyPath,
                                                         const std::string& text);

} // namespace zarnex
