#pragma once
// The rule that lists a value: its text names a file on a local fixed drive, and
// nothing exists there.

#include "scan/PathLookup.h"
#include "scan/VariableExpansion.h"

#include <string>

namespace zarnex {

// True when the text names a missing file. The text is read as Windows reads it
// (a quoted path, a command line, an icon reference; see FileReference.h), after its
// %VARIABLE%s are expanded for the scope it was found in. It is listed only when
//  - the file it names lies on a local fixed drive and nothing (file or folder)
//    exists there, nor, for a 32-bit program, at what its paths mean to it
//    (SysWOW64 for System32, the x86 program folders);
//  - no other reading of it names something that exists: no part of a command line
//    is an existing file, nothing exists at the whole text;
//  - no look-up failed for another reason than "not there": the program cannot know
//    that it is invalid.
[[nodiscard]] bool NamesMissingFile(const std::string& text, const ValueScope& scope, PathLookup& lookup);

} // namespace zarnex
