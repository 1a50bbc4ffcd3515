#pragma once
// A program's folder known to be gone. Folders are never judged on their own: a value
// naming a folder that is not there may name one that is made later. But when the scan
// has evidence that a folder held a program (an uninstall entry's InstallLocation, the
// folder of a missing program that a startup entry, a verb, an App Paths entry, a class
// server or an uninstaller names) and that folder itself is gone, a value that names
// exactly that folder is a leftover of the program too, and a key whose every value
// names it goes whole.

#include "entries/ResultRow.h"
#include "readings/PathLookup.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zarnex {

// The folder a reported value names, when it is one folder on a local fixed drive that
// is not there, in a place read as any other value or whose name says folder: kept
// aside by the scan, listed only with evidence (AddGoneProgramFolders). Nothing else.
[[nodiscard]] std::optional<ResultRow> MissingFolderRow(const std::string& sRootKey, const std::string& sKey,
                                                        const std::string& sValueN, const std::string& sValue,
                                                        long lFound, PathLookup& lookup);

// The program folders the rows show to be gone (lower case, no trailing backslash).
[[nodiscard]] std::set<std::string> GoneProgramFolders(const std::vector<ResultRow>& rows);

// Adds the kept-aside rows whose folder is one of the rows' gone program folders, each
// value once, after the leftovers are folded (their keys are evidence too); a key
// whose every value is such a row, and whose sub keys all go, becomes one key row.
void AddGoneProgramFolders(std::vector<ResultRow>& rows, const std::vector<ResultRow>& folderRows);

// The gone folder a row names (a value, or every value of a key whose sub keys are all
// among `goingKeys`, "root\path" in lower case), when it is one of `folders`; nothing
// otherwise. Asked again before the row's entry is removed.
[[nodiscard]] std::optional<std::string> GoneFolderOf(const ResultRow& row, const std::set<std::string>& folders,
                                                      const std::set<std::string>& goingKeys = {});

// "root\path" in lower case, as goingKeys holds keys.
[[nodiscard]] std::string KeyName(const std::string& rootName, const std::string& keyPath);

// The one folder the text names, written the usual way, when nothing is there.
[[nodiscard]] std::optional<std::string> MissingFolderIn(const std::string& rootName, const std::string& keyPath,
                                                         const std::string& text);

} // namespace zarnex
