#include "scan/HostPrograms.h"

#include "win/Text.h"

#include <array>

namespace zarnex {

namespace {

struct HostProgram {
    std::string_view name; // its file name without ".exe"
    // The switches after which the file comes ("/c", "-File"); when none, the file is
    // the first argument that is no switch.
    std::array<std::string_view, 2> fileAfter;
    // Characters that start a switch to pass over, when fileAfter is empty.
    std::string_view switches;
    // A character that ends the file inside its argument (rundll32's ",Entry").
    char fileEnd;
};

constexpr std::array<HostProgram, 7> kHostPrograms = {{
    {"rundll32", {}, "", ','},
    {"regsvr32", {}, "/-", '\0'},
    {"cmd", {"/c", "/k"}, "", '\0'},
    {"wscript", {}, "/", '\0'},
    {"cscript", {}, "/", '\0'},
    {"powershell", {"-file", "-f"}, "", '\0'},
    {"pwsh", {"-file", "-f"}, "", '\0'},
}};

// The command line's next argument from *at on, without its quotes; *at moves past it.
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

} // namespace

std::optional<HostedFile> ReadHostedFile(std::string_view commandLine)
{
    size_t at = 0;
    const std::string_view host = NextArgument(commandLine, &at);
    const HostProgram* program = FindHost(host);
    if (program == nullptr)
        return std::nullopt;

    std::string_view file;
    const bool afterSwitch = !program->fileAfter[0].empty();
    for (bool next = !afterSwitch;;) {
        const std::string_view argument = NextArgument(commandLine, &at);
        if (argument.empty())
            return std::nullopt;
        if (next && (afterSwitch || program->switches.find(argument.front()) == std::string_view::npos)) {
            file = argument;
            break;
        }
        if (afterSwitch)
            for (const std::string_view name : program->fileAfter)
                if (!name.empty() && EqualIgnoringAsciiCase(argument, name))
                    next = true;
    }
    if (program->fileEnd != '\0')
        file = file.substr(0, file.find(program->fileEnd));
    return HostedFile{host, file};
}

} // namespace zarnex
