#pragma once
// Command lines that run a file through a host program: the entry works only while the
// file handed to the host does. Each host reads its arguments its own way; the table in
// HostPrograms.cpp says how:
//   rundll32.exe C:\App\app.dll,Entry             the library before the entry point's comma
//   rundll32 shell32.dll,Control_RunDLL C:\x.cpl  a file after the entry point
//   regsvr32 /s /i:user C:\App\app.ocx            the first argument that is no switch
//   cmd /c start "" /min "C:\App\app.exe"         a command line after /c; start's title first
//   wscript //B //Nologo C:\App\run.vbs           a script after the interpreter's switches
//   powershell -ExecutionPolicy Bypass -File C:\App\run.ps1
//   javaw -Xmx1g -jar C:\App\app.jar              a file after the switch that names it
//   conhost --headless C:\App\app.exe             a command line after the console host's switches

#include <optional>
#include <string_view>

namespace zarnex {

struct HostedFile {
    std::string_view Host; // as the command line names it: "rundll32", or a path
    // The file handed to it, without quotes; empty when the command hands it none that
    // can be judged (a script given as a command, a product code, an address).
    std::string_view File;
    // A file handed to a library after its entry point: it decides while the library is there.
    std::string_view HandedFile;
    // The rest of the command line when the host runs another command line (cmd /c).
    std::string_view CommandLine;
    // True for Windows' own hosts, found on every Windows when named bare.
    bool WindowsOwn = false;
    // The folder below the Windows folder where a bare name of it lies ("System32").
    std::string_view Folder;
    // Added to a bare file without an extension (rundll32 adds ".dll").
    std::string_view DefaultExtension;
};

// The host and what it runs, when the command line starts with a host; nothing for
// any other text. Parts of the text, which must outlive it.
[[nodiscard]] std::optional<HostedFile> ReadHostedFile(std::string_view commandLine);

// The command line's next argument from *at on, without its quotes; *at moves past it.
[[nodiscard]] std::string_view NextArgument(std::string_view text, size_t* at) noexcept;

} // namespace zarnex
