// Zarnex: finds invalid entries in the Windows registry and removes them.

#include "app/frmMain.h"
#include "win/MessagePump.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int nCmdShow)
{
    zarnex::frmMain window;
    if (!window.Create(nCmdShow))
        return 1;
    return zarnex::RunMessageLoop();
}
