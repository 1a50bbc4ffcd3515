// zarnex.com: Zarnex's console companion. A console waits for a console program and
// keeps its exit code; it does neither for a window program such as zarnex.exe. The
// command processor finds "zarnex.com" before "zarnex.exe", so "zarnex /scan" typed in
// a console runs this, which runs the same command-line code. Without arguments it
// starts the window, zarnex.exe beside it, and does not wait.

#include "console/CommandLine.h"
#include "program/ProgramInfo.h"
#include "win/Text.h"
#include "win/UniqueHandle.h"

#include <windows.h>

namespace {

int StartWindow(const std::wstring& arguments)
{
    const std::wstring program = zarnex::Widen(zarnex::ProgramFolder()) + L"\\zarnex.exe";
    std::wstring commandLine = L"\"" + program + L"\"" + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started))
        return zarnex::kFailed;
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return zarnex::kNothingFound;
}

} // namespace

int main()
{
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const std::wstring arguments = zarnex::ProgramArguments();
    const zarnex::CommandLineAction action = zarnex::ParseCommandLine(arguments);
    if (action == zarnex::CommandLineAction::Window)
        return StartWindow(arguments);
    return zarnex::RunFromConsole(action, arguments);
}
