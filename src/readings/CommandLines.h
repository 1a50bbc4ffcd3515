#pragma once
// A command line as Windows starts it: the program (quoted, a drive path with blanks
// tried part by part, or bare and looked for where Windows looks), RunOnce's and
// RunOnceEx's marks before it, or the file a host program runs (HostPrograms.h).

#include "readings/HostPrograms.h"
#include "readings/PathLookup.h"
#include "readings/VariableExpansion.h"

#include <string>
#include <string_view>

namespace zarnex {

// True when the host a command line runs is there: by its path; named bare, Windows'
// own hosts are on every Windows, any other is looked for where Windows looks.
[[nodiscard]] bool HostExists(const HostedFile& hosted, const ValueScope& scope, PathLookup& lookup);

// The host is there: true when what it runs is missing (a library and a file handed to
// it, a script, a command line it runs in turn, `depth` deep at most).
[[nodiscard]] bool HostedFileMissing(const HostedFile& hosted, const ValueScope& scope, PathLookup& lookup,
                                     std::string* missing, int depth);

// True when the command line's program, or the file its host runs, is missing; the
// missing file goes to *missing. `depth`: how many hosts deep this command line lies
// (a bare first word after cmd /c may be one of cmd's own commands).
[[nodiscard]] bool CommandLineMissing(std::string_view text, const ValueScope& scope, PathLookup& lookup,
                                      std::string* missing, int depth);

} // namespace zarnex
