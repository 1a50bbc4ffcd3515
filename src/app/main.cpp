// Zarnex: finds invalid entries in the Windows registry and removes them.

#include "app/CommandLine.h"
#include "app/ProgramInfo.h"
#include "app/frmMain.h"
#include "win/ConsoleOutput.h"
#include "win/MessagePump.h"
#include "win/Text.h"

#include <windows.h>

namespace {

// The arguments after the program's own name.
std::wstring Arguments()
{
    const wchar_t* line = ::GetCommandLineW();
    bool quoted = false;
    while (*line && (quoted || (*line != L' ' && *line != L'\t'))) {
        if (*line == L'"')
            quoted = !quoted;
        ++line;
    }
    return line;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int nCmdShow)
{
    // A scan looks at paths on every drive: a drive that is not ready answers with
    // an error, never with a dialog.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    const std::wstring arguments = Arguments();
    const zarnex::CommandLineAction action = zarnex::ParseCommandLine(arguments);
    if (action != zarnex::CommandLineAction::Window) {
        zarnex::ConsoleOutput out(STD_OUTPUT_HANDLE);
        zarnex::ConsoleOutput err(STD_ERROR_HANDLE);
        const size_t first = arguments.find_first_not_of(L" \t");
        return zarnex::RunCommandLine(
            action, zarnex::ProgramFolder(), [&](const std::string& line) { out.WriteLine(line); },
            [&](const std::string& line) { err.WriteLine(line); },
            zarnex::Narrow(first == std::wstring::npos ? std::wstring() : arguments.substr(first)));
    }

    zarnex::frmMain window;
    if (!window.Create(nCmdShow))
        return 1;
    return zarnex::RunMessageLoop();
}
