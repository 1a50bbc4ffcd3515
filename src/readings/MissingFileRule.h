#pragma once
// The rule that reads a text by its shape: it names a file on a local fixed drive that
// a program needs, and nothing exists there. Values in no known place are read so;
// ValueReadings.h reads the others as their place says.

#include "readings/PathLookup.h"
#include "readings/VariableExpansion.h"

#include <string>

namespace zarnex {

// True when the text names a missing file. The text is read as Windows reads it (a
// quoted path, a command line, an icon reference, a file handed to a host program
// such as rundll32; see FileReference.h, HostPrograms.h, PathForms.h), after its
// %VARIABLE%s are expanded for the scope it was found in. It is listed only when
//  - the file it names lies on a local fixed drive and nothing (file or folder)
//    exists there, nor where the program that reads it may find it: the other view
//    of a 32-bit program (SysWOW64 for System32, the x86 program folders), an old
//    program's virtual store;
//  - the file is one a program must find (FileKinds.h), or its folder is gone too;
//  - no other reading of it names something that exists: no part of a command line
//    is an existing program, nothing exists at the whole text;
//  - every file a list names is missing: the strings of a multi-string, the paths
//    of a text that lists several;
//  - no look-up failed for another reason than "not there": the program cannot know
//    that it is invalid.
// When it does, the missing file it names (the first, for a list) goes to *missing.
// How much the text's place says of the files it names.
enum class FileRule {
    Kinds,        // a file a program must find by its kind (FileKinds.h) is missing in a folder that
                  // is there; any other file only with its folder
    ProgramsOnly, // a place no table names: only a program or a library is missing in a folder that
                  // is there; any other file a program ships (a script, an icon, a help file, a font,
                  // a sound) only with its folder; a document, a database, a key file or a log never,
                  // since it may be written later or be the user's (see ProgramFolders.h)
};
[[nodiscard]] bool NamesMissingFile(const std::string& text, const ValueScope& scope, PathLookup& lookup,
                                    std::string* missing = nullptr, FileRule rule = FileRule::Kinds);

// True when any reading of the text may name a file that is there (an existing file,
// in any view the reader has; a look-up the platform cannot answer; a variable whose
// meaning is not known here). Folders do not count: a program's folder left behind
// does not make its entries work.
[[nodiscard]] bool MayNameExistingFile(const std::string& text, const ValueScope& scope, PathLookup& lookup);

} // namespace zarnex
