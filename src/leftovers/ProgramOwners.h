#pragma once
// Each row with the program that left it, when the scan can tell: a user thinks in
// programs ("Fenwick Studio 7, deleted: 11 entries"), not in registry paths. A program is
// one of the folders the scan knows are gone (ProgramFolders.h), the highest of them
// below a folder that is there; it is named as Apps & features names it (the DisplayName
// of an uninstall entry that names the same folder: its InstallLocation, or its
// uninstaller's or icon's folder), else by the folder's own name ("C:\Program Files
// (x86)\Orrin Notes" is "Orrin Notes"). A row whose entry names a file or folder there
// is that program's; a row tied to one through a reference (a registration through its
// class, an extension through its file type, a startup state through its Run value)
// takes the same program. Rows with no gone program have none.

#include "entries/ResultRow.h"
#include "readings/PathLookup.h"

#include <set>
#include <string>

#include <vector>

namespace zarnex {

// Sets each row's Program from what the scan found: the gone program folders
// (GoneProgramFolders) and what it learnt of the files (`lookup`); reads the rows' entries
// and the uninstall entries, nothing else.
void NameOwners(std::vector<ResultRow>& rows, const std::set<std::string>& goneFolders, PathLookup& lookup);

} // namespace zarnex
