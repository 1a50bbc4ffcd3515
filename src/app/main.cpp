// Zarnex: finds invalid entries in the Windows registry and removes them.

#include "console/CommandLine.h"
#include "window/frmMain.h"
#include "win/MessagePump.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int nCmdShow)
{
    // A scan looks at paths on every drive: a drive that is not ready answers with
    // an error, never with a dialog.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    const std::wstring arguments = zarnex::ProgramArguments();
    const zarnex::CommandLineAction action = zarnex::ParseCommandLine(arguments);
    if (action != zarnex::CommandLineAction::Window)
        return zarnex::RunFromConsole(action, arguments);

    zarnex::frmMain window;
    if (!window.Create(nCmdShow))
        return 1;
    return zarnex::RunMessageLoop();
}
