#pragma once
// Where the program lives and what it is called.

#include <string>
#include <string_view>

namespace zarnex {

inline constexpr std::string_view kAppTitle = "Zarnex";

// The folder of a program file: no trailing separator, except that a drive's root
// folder keeps its "\" (C:\zarnex.exe gives C:\).
[[nodiscard]] std::string FolderOfProgramFile(std::string_view sProgramFile);

// The folder that holds this program's .exe.
[[nodiscard]] std::string ProgramFolder();

struct ProgramVersion {
    unsigned Major = 0;
    unsigned Minor = 0;
    unsigned Revision = 0;
};

// The version of the running program, from its version resource (0.0.0 without one).
[[nodiscard]] ProgramVersion CurrentVersion();

// The title line of the About panel: "Zarnex 1.2.0".
[[nodiscard]] std::string AboutTitle(const ProgramVersion& version);

} // namespace zarnex
