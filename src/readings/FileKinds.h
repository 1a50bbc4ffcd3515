#pragma once
// Which files a value may name that are not there yet. A program writes its log,
// dump, trace, database or settings file when it needs one, so such a file missing
// from a folder that exists is no fault. The kinds below are different: a program,
// a library, a script, a shortcut, an icon, a help file, a font or a sound that is
// missing makes the entry that names it fail.

#include <string_view>

namespace zarnex {

// True for the files a program must find to work (".exe", ".dll", ".lnk", ...), by
// the extension of the path's last part, letter case ignored.
[[nodiscard]] bool IsNeededFile(std::string_view path) noexcept;

// True for the files a program writes as it runs (".log", ".dmp", ".tmp", ...): it makes
// the folder for them too, below its own, the first time it writes one.
[[nodiscard]] bool IsWrittenFile(std::string_view path) noexcept;

// True for the files Windows runs as programs (".exe", ".com", ".bat", ".cmd", ...):
// the rest of a command line that starts with one is its arguments.
[[nodiscard]] bool IsProgramFile(std::string_view path) noexcept;

// True for programs and the libraries, drivers and controls they load (".exe", ".dll",
// ".sys", ".ocx", ...): what a value in a place no table names must find to work.
[[nodiscard]] bool IsProgramOrLibrary(std::string_view path) noexcept;

} // namespace zarnex
