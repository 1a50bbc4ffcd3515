#pragma once
// Command lines that run a file through a program of Windows' own: the host is there
// on every machine, so the entry works only while the file handed to it does.
//   rundll32.exe C:\App\app.dll,Entry      regsvr32 /s C:\App\app.ocx
//   cmd /c "C:\App\start.bat"              wscript //B C:\App\run.vbs
//   powershell -NoProfile -File C:\App\run.ps1

#include <optional>
#include <string_view>

namespace zarnex {

struct HostedFile {
    std::string_view Host; // as the command line names it: "rundll32", or a path
    std::string_view File; // the argument handed to it, without quotes
};

// The host and the file, when the command line starts with one of the hosts and
// hands it a file; nothing for any other text. Parts of the text, which must
// outlive them.
[[nodiscard]] std::optional<HostedFile> ReadHostedFile(std::string_view commandLine);

} // namespace zarnex
