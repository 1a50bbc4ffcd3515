#include "readings/FileKinds.h"

#include "win/Text.h"

#include <array>

namespace zarnex {

namespace {

// Files a program must find to work; any other kind may be created when it is needed.
constexpr std::array<std::string_view, 29> kNeededFiles = {
    // programs, libraries, drivers and controls
    "exe", "dll", "sys", "ocx", "cpl", "scr", "com", "ax", "drv", "tlb", "olb",
    // scripts
    "bat", "cmd", "ps1", "vbs", "js", "wsf", "msc",
    // shortcuts, icons and cursors
    "lnk", "ico", "cur", "ani",
    // help files
    "chm", "hlp",
    // fonts
    "ttf", "otf", "ttc", "fon",
    // sounds
    "wav",
};

// Files a program writes as it runs: logs, traces, dumps, locks, caches.
constexpr std::array<std::string_view, 15> kWrittenFiles = {
    "log", "etl", "trace", "dmp", "mdmp", "hdmp", "tmp", "temp", "lock", "pid", "out", "err", "cache", "journal", "bak",
};

// Files Windows runs as programs.
constexpr std::array<std::string_view, 6> kProgramFiles = {"exe", "com", "bat", "cmd", "scr", "pif"};

// Programs and the libraries, drivers and controls they load.
constexpr std::array<std::string_view, 12> kProgramsAndLibraries = {"exe", "com", "bat", "cmd", "scr", "pif",
                                                                    "dll", "sys", "ocx", "cpl", "ax",  "drv"};

std::string_view ExtensionOf(std::string_view path) noexcept
{
    const std::string_view name = path.substr(path.find_last_of("\\/") + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

} // namespace

bool IsNeededFile(std::string_view path) noexcept
{
    return IsAmongIgnoringAsciiCase(ExtensionOf(path), kNeededFiles);
}

bool IsWrittenFile(std::string_view path) noexcept
{
    return IsAmongIgnoringAsciiCase(ExtensionOf(path), kWrittenFiles);
}

bool IsProgramFile(std::string_view path) noexcept
{
    return IsAmongIgnoringAsciiCase(ExtensionOf(path), kProgramFiles);
}

bool IsProgramOrLibrary(std::string_view path) noexcept
{
    return IsAmongIgnoringAsciiCase(ExtensionOf(path), kProgramsAndLibraries);
}

} // namespace zarnex
