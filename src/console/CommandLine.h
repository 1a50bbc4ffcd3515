#pragma once
// The scan without a window, for scripts and machines with no display:
//   zarnex /scan    lists what a scan would list, changes nothing
//   zarnex /clean   the same scan, then removes the entries, with an undo file
//   zarnex /restore FILE [/value "ROOT\KEY" "NAME"] [/key "ROOT\KEY"] [/overwrite]
//                   writes back an undo file's entries, all or those named
//   zarnex /?       the usage
// zarnex.exe runs them, and so does zarnex.com, its console companion: a console
// waits for it and keeps its exit code.
// Each entry is printed on a line of its own: root, key path, value name, data and
// the kind of entry, separated by tabs ("N/A" for name and data of a key row).

#include "console/ExitCodes.h"

#include <functional>
#include <string>
#include <string_view>

namespace zarnex {

enum class CommandLineAction { Window, Scan, Clean, Restore, Usage, Unknown };

// The action the arguments (without the program's name) ask for.
[[nodiscard]] CommandLineAction ParseCommandLine(std::wstring_view arguments);


// Runs an action other than Window. out and err receive UTF-8 lines; arguments are
// the command line's, named when they are not understood.
int RunCommandLine(CommandLineAction action, const std::string& programFolder,
                   const std::function<void(const std::string&)>& out,
                   const std::function<void(const std::string&)>& err, std::string_view arguments = {});

[[nodiscard]] std::string UsageText();

// The arguments of this process's command line, after the program's own name.
[[nodiscard]] std::wstring ProgramArguments();

// Runs an action other than Window for this process, with its console's standard
// output and error (of the console it was started from, for a window program).
int RunFromConsole(CommandLineAction action, std::wstring_view arguments);

} // namespace zarnex
