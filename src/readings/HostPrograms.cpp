#include "readings/HostPrograms.h"

#include "readings/FileReference.h"
#include "win/Text.h"

#include <algorithm>
#include <array>

namespace zarnex {

namespace {

enum class Takes {
    FirstPlain,      // the first argument that is no switch
    AfterSwitch,     // the argument after one of `switches`
    Library,         // "library,Entry arguments": the library, or a file after the entry point
    CommandLine,     // the rest after one of `switches` is a command line of its own
    StartedProgram,  // start: a quoted title, switches (/d takes a folder), then the program
    ShellScript,     // PowerShell: the file after -File, or the script a command string runs first
    Console,         // the console host: its switches (`switches` take a value), then a command line
};

struct HostProgram {
    std::string_view name;      // its file name without ".exe"
    Takes takes;
    // For FirstPlain: characters that start a switch. For AfterSwitch and CommandLine:
    // the switches, separated by spaces, lower case.
    std::string_view switches;
    bool windowsOwn;            // shipped with every Windows
    std::string_view folder;    // where it lies below the Windows folder, when it does
};

// A newcomer adds a line.
constexpr std::array<HostProgram, 21> kHostPrograms = {{
    {"rundll32", Takes::Library, "", true, "System32"},
    {"regsvr32", Takes::FirstPlain, "/-", true, "System32"},
    {"cmd", Takes::CommandLine, "/c /k /r", true, "System32"},
    {"start", Takes::StartedProgram, "", true, ""},
    {"wscript", Takes::FirstPlain, "/", true, "System32"},
    {"cscript", Takes::FirstPlain, "/", true, "System32"},
    {"mshta", Takes::FirstPlain, "/-", true, "System32"},
    {"powershell", Takes::ShellScript, "-file -f /file", true, "System32\\WindowsPowerShell\\v1.0"},
    {"pwsh", Takes::ShellScript, "-file -f /file", true, ""},
    {"hh", Takes::FirstPlain, "-", true, ""},
    {"winhlp32", Takes::FirstPlain, "-/", true, ""},
    {"mmc", Takes::FirstPlain, "/-", true, "System32"},
    {"control", Takes::FirstPlain, "/", true, "System32"},
    {"regedit", Takes::FirstPlain, "/-", true, ""},
    {"msiexec", Takes::AfterSwitch, "/i /package /a /j /p /update /x /uninstall /f*", true, "System32"},
    {"javaw", Takes::AfterSwitch, "-jar", false, ""},
    {"java", Takes::AfterSwitch, "-jar", false, ""},
    {"dotnet", Takes::FirstPlain, "-", false, ""},
    {"wsl", Takes::FirstPlain, "-", true, "System32"},
    {"conhost", Takes::Console, "--width --height --signal --server --feature --vtmode", true, "System32"},
    {"pcalua", Takes::AfterSwitch, "-a", true, "System32"},
}};

// True when the argument is one of the switches ("/f*" any switch starting "/f": msiexec
// /fa, /fvomus).
bool SwitchNamed(std::string_view argument, std::string_view switches) noexcept
{
    size_t at = 0;
    while (at < switches.size()) {
        const size_t end = std::min(switches.find(' ', at), switches.size());
        const std::string_view known = switches.substr(at, end - at);
        if (EqualIgnoringAsciiCase(argument, known) ||
            (known.size() > 1 && known.back() == '*' && argument.size() >= known.size() &&
             EqualIgnoringAsciiCase(argument.substr(0, known.size() - 1), known.substr(0, known.size() - 1))))
            return true;
        at = end + 1;
    }
    return false;
}

const HostProgram* FindHost(std::string_view host) noexcept
{
    std::string_view name = host.substr(host.find_last_of("\\/") + 1);
    if (name.size() > 4 && EqualIgnoringAsciiCase(name.substr(name.size() - 4), ".exe"))
        name.remove_suffix(4);
    for (const HostProgram& known : kHostPrograms)
        if (EqualIgnoringAsciiCase(name, known.name))
            return &known;
    return nullptr;
}

// PowerShell's switches that take the argument after them (a policy, a style, a folder).
constexpr std::string_view kShellSwitchesWithValue =
    "-executionpolicy -ep -ex -windowstyle -w -version -v -psconsolefile -inputformat -if -outputformat -of "
    "-configurationname -workingdirectory -wd -settingsfile";
constexpr std::string_view kShellCommandSwitches = "-command -c /command";

// The script a PowerShell command string runs first: "& 'C:\App\run.ps1' -x",
// ". \"C:\App\run.ps1\"" or "C:\App\run.ps1"; nothing when it starts with anything else.
std::string_view ScriptOfCommand(std::string_view command) noexcept
{
    command = Trimmed(command);
    if (command.size() >= 2 && command.front() == '"' && command.back() == '"' &&
        std::count(command.begin(), command.end(), '"') == 2)
        command = Trimmed(command.substr(1, command.size() - 2));
    if (!command.empty() && (command.front() == '&' || command.front() == '.'))
        command = Trimmed(command.substr(1));
    std::string_view script;
    if (!command.empty() && (command.front() == '\'' || command.front() == '"')) {
        const size_t close = command.find(command.front(), 1);
        if (close == std::string_view::npos)
            return {};
        script = command.substr(1, close - 1);
    } else {
        script = command.substr(0, std::min(command.find_first_of(" \t;"), command.size()));
    }
    const bool ps1 = script.size() > 4 && EqualIgnoringAsciiCase(script.substr(script.size() - 4), ".ps1");
    return ps1 && IsDrivePath(script) ? script : std::string_view();
}

// The rest of the text from *at on, blanks before it skipped.
std::string_view Rest(std::string_view text, size_t at) noexcept
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    return text.substr(std::min(at, text.size()));
}

} // namespace

std::string_view NextArgument(std::string_view text, size_t* at) noexcept
{
    while (*at < text.size() && (text[*at] == ' ' || text[*at] == '\t'))
        ++*at;
    if (*at >= text.size())
        return {};
    if (text[*at] == '"') {
        const size_t close = text.find('"', *at + 1);
        const size_t end = close == std::string_view::npos ? text.size() : close;
        const std::string_view argument = text.substr(*at + 1, end - *at - 1);
        *at = end == text.size() ? end : end + 1;
        return argument;
    }
    size_t end = *at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t')
        ++end;
    const std::string_view argument = text.substr(*at, end - *at);
    *at = end;
    return argument;
}

std::optional<HostedFile> ReadHostedFile(std::string_view commandLine)
{
    size_t at = 0;
    const std::string_view host = NextArgument(commandLine, &at);
    const HostProgram* program = FindHost(host);
    if (program == nullptr)
        return std::nullopt;
    HostedFile hosted{host, {}, {}, {}, program->windowsOwn, program->folder, {}};

    switch (program->takes) {
    case Takes::FirstPlain:
        for (std::string_view argument = NextArgument(commandLine, &at); !argument.empty();
             argument = NextArgument(commandLine, &at))
            if (program->switches.find(argument.front()) == std::string_view::npos) {
                hosted.File = argument;
                break;
            }
        break;
    case Takes::AfterSwitch:
        for (std::string_view argument = NextArgument(commandLine, &at); !argument.empty();
             argument = NextArgument(commandLine, &at))
            if (SwitchNamed(argument, program->switches)) {
                hosted.File = NextArgument(commandLine, &at);
                break;
            }
        break;
    case Takes::ShellScript:
        for (size_t before = at;; before = at) {
            const std::string_view argument = NextArgument(commandLine, &at);
            if (argument.empty())
                break;
            if (SwitchNamed(argument, program->switches)) {
                hosted.File = NextArgument(commandLine, &at);
                break;
            }
            if (SwitchNamed(argument, kShellSwitchesWithValue)) {
                static_cast<void>(NextArgument(commandLine, &at));
                continue;
            }
            // A command string, after -Command or standing first without a switch (an
            // encoded command is read no further).
            const bool command = SwitchNamed(argument, kShellCommandSwitches);
            if (command || (argument.front() != '-' && argument.front() != '/')) {
                hosted.File = ScriptOfCommand(Rest(commandLine, command ? at : before));
                break;
            }
        }
        break;
    case Takes::CommandLine:
        for (std::string_view argument = NextArgument(commandLine, &at); !argument.empty();
             argument = NextArgument(commandLine, &at)) {
            if (SwitchNamed(argument, program->switches)) {
                hosted.CommandLine = Rest(commandLine, at);
                break;
            }
            if (argument.front() != '/') // cmd's other switches (/s /q /d /e:on) come first
                break;
        }
        // cmd /c ""C:\App\a b.exe" "x"": more than two quotes, and the outer two go.
        if (const std::string_view rest = hosted.CommandLine;
            rest.size() >= 2 && rest.front() == '"' && rest.back() == '"' &&
            std::count(rest.begin(), rest.end(), '"') > 2)
            hosted.CommandLine = rest.substr(1, rest.size() - 2);
        break;
    case Takes::Console:
        // conhost --headless --width 80 -- "C:\App\app.exe" /x   (and the old "0xffffffff -ForceV1")
        for (size_t before = at;; before = at) {
            const std::string_view argument = NextArgument(commandLine, &at);
            if (argument == "--") {
                hosted.CommandLine = Rest(commandLine, at);
                break;
            }
            if (argument.empty() || (argument.front() != '-' && argument.rfind("0x", 0) != 0)) {
                hosted.CommandLine = Rest(commandLine, before);
                break;
            }
            if (SwitchNamed(argument, program->switches))
                static_cast<void>(NextArgument(commandLine, &at));
        }
        break;
    case Takes::StartedProgram: {
        // start ["title"] [/d folder] [/min /b /wait ...] program [arguments]
        size_t next = at;
        while (next < commandLine.size() && (commandLine[next] == ' ' || commandLine[next] == '\t'))
            ++next;
        if (next < commandLine.size() && commandLine[next] == '"') {
            const size_t afterTitle = next;
            size_t probe = afterTitle;
            static_cast<void>(NextArgument(commandLine, &probe));
            // A quoted first argument is the title when something follows it.
            if (!Rest(commandLine, probe).empty())
                at = probe;
        }
        for (;;) {
            size_t probe = at;
            const std::string_view argument = NextArgument(commandLine, &probe);
            if (argument.empty() || argument.front() != '/')
                break;
            at = probe;
            if (EqualIgnoringAsciiCase(argument, "/d"))
                static_cast<void>(NextArgument(commandLine, &at));
        }
        hosted.CommandLine = Rest(commandLine, at);
        break;
    }
    case Takes::Library: {
        // rundll32 "library",Entry arguments   or   rundll32 library,Entry arguments
        const std::string_view first = NextArgument(commandLine, &at);
        hosted.File = first.substr(0, first.find(','));
        hosted.DefaultExtension = ".dll";
        // The entry point may stand apart: rundll32 "C:\x.dll",Entry
        if (first.find(',') == std::string_view::npos && at < commandLine.size() && commandLine[at] == ',')
            static_cast<void>(NextArgument(commandLine, &at));
        // A file handed to the library after its entry point decides instead.
        for (std::string_view argument = NextArgument(commandLine, &at); !argument.empty();
             argument = NextArgument(commandLine, &at)) {
            const std::string_view file = argument.substr(0, argument.find(','));
            if (IsDrivePath(file) && file.find_first_of("*?") == std::string_view::npos) {
                hosted.HandedFile = file;
                break;
            }
        }
        break;
    }
    }
    return hosted;
}

} // namespace zarnex
