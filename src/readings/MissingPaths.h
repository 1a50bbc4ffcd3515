#pragma once
// Where the program that reads a value looks for what it names, and the checks built
// on that: a path missing in every view its reader has (the other view of a 32-bit
// program, an old program's virtual store), a program missing wherever Windows looks
// for one, a needed file missing where its reader looks for a bare name. The rules
// that read whole texts (MissingFileRule.h, CommandLines.h, ValueReadings.h) ask these.

#include "readings/PathLookup.h"
#include "readings/VariableExpansion.h"

#include <windows.h> // first: SearchPath is one of its macros, and a name of BareIn

#include <string>
#include <string_view>
#include <vector>

namespace zarnex {

// Where else the program that reads the value may find what the path names.
[[nodiscard]] std::vector<std::string> OtherViews(std::string_view path, const ValueScope& scope);

// True when a part of a command line names a program that exists: as it stands, or
// with ".exe" added, as Windows tries it. A look-up the platform cannot answer counts.
[[nodiscard]] bool IsExistingProgram(std::string_view part, PathLookup& lookup);

// True for a file name without a folder, a drive, quotes or wildcards.
[[nodiscard]] bool IsBareName(std::string_view text) noexcept;

// True when the path names nothing there, nor in any view its reader has (a 32-bit
// program's System32 is SysWOW64, where the machine has a 32-bit side). A path on a
// drive that cannot be seen, or that the platform cannot answer for, is not missing.
[[nodiscard]] bool PathMissing(std::string_view path, const ValueScope& scope, PathLookup& lookup);

// True when a program, named by its path or bare, is nowhere Windows looks for it
// (App Paths, System32, the Windows folder, the search path); without an extension
// Windows tries the program kinds. The program goes to *missing when it is empty.
[[nodiscard]] bool ProgramMissing(std::string_view program, const ValueScope& scope, PathLookup& lookup,
                                  std::string* missing);

// The file a text names when its place says it is a file: what stands around it goes
// (quotes, "@", switches before it, an icon index, a help topic, "|vstolocal", a type
// library's "\N"); the rest may be bare.
[[nodiscard]] std::string_view FileOfText(std::string_view text) noexcept;

// Where a bare file name lies for the program that reads it.
enum class BareIn { Nowhere, Fonts, System, Media, Templates, SearchPath };

// A file its reader needs: missing when nothing is at its path, or, named bare, in the
// folders its reader looks in (Windows' own raster fonts are never). Any extension
// counts: the place says it is a file. Where it was looked for first goes to *missing.
[[nodiscard]] bool NeededFileMissing(std::string_view text, BareIn bare, const ValueScope& scope,
                                     PathLookup& lookup, std::string* missing);

} // namespace zarnex
