/*
 * Expands the %NAME% references in a value's text into the paths it may stand for, using only
 * variables whose value is fixed for the value's scope: the machine ones always, the profile ones
 * only when the scope is the current user. Any other reference, or a variable that is unset or too
 * long, makes the whole text unknown (nullopt), never half expanded. A 32-bit view's text that
 * names ProgramFiles or CommonProgramFiles gets a second expansion through the (x86) folders, so
 * the caller receives every path the value may name.
 */
#include "scan/VariableExpansion.h"

#include "win/Text.h"

#include <windows.h>

#include <array>

namespace zarnex {

namespace {

// The same for every account on the machine.
constexpr std::array<std::string_view, 12> kMachineVariables = {
    "SystemRoot",   "windir",  "SystemDrive", "ProgramFiles",       "ProgramFiles(x86)",       "ProgramW6432",
    "ProgramData", "PUBLIC", "ALLUSERSPROFILE", "CommonProgramFiles", "CommonProgramFiles(x86)", "CommonProgramW6432",
};

// The current user's profile.
constexpr std::array<std::string_view, 7> kUserVariables = {
    "USERPROFILE", "APPDATA", "LOCALAPPDATA", "TEMP", "TMP", "HOMEDRIVE", "HOMEPATH",
};

// What a 32-bit program reads for these.
struct Wow64Variable {
    std::string_view name;
    std::string_view wow64Name;
};
constexpr std::array<Wow64Variable, 2> kWow64Variables = {{
    {"ProgramFiles", "ProgramFiles(x86)"},
    {"CommonProgramFiles", "CommonProgramFiles(x86)"},
}};

template <size_t N>
bool Among(std::string_view name, const std::array<std::string_view, N>& names) noexcept
{
    for (const std::string_view known : names)
        if (EqualIgnoringAsciiCase(name, known))
            return true;
    return false;
}

bool IsNameCharacter(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '(' ||
           c == ')';
}

// The length of the variable name that starts at text[from] and is closed by "%", or 0
// when text[from - 1] is a plain percent sign ("%1", "100%").
size_t VariableNameLength(std::string_view text, size_t from) noexcept
{
    size_t end = from;
    while (end < text.size() && IsNameCharacter(text[end]))
        ++end;
    if (end == from || end >= text.size() || text[end] != '%')
        return 0;
    const char first = text[from];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '_'))
        return 0;
    return end - from;
}

std::optional<std::string> EnvironmentValue(std::string_view name)
{
    const std::string key(name);
    char value[MAX_PATH];
    // The call returns the needed size, terminator included, when the buffer is too small, so a
    // length of MAX_PATH or more means the value did not fit; 0 means it is unset or empty.
    const DWORD length = ::GetEnvironmentVariableA(key.c_str(), value, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::nullopt;
    return std::string(value, length);
}

// One expansion; wow64 reads the program folders as a 32-bit program does.
std::optional<std::string> Expand(std::string_view text, const ValueScope& scope, bool wow64)
{
    std::string expanded;
    expanded.reserve(text.size() + 32);
    for (size_t i = 0; i < text.size(); ++i) {
        // A percent sign that opens no name is copied as a plain character.
        const size_t length = text[i] == '%' ? VariableNameLength(text, i + 1) : 0;
        if (length == 0) {
            expanded += text[i];
            continue;
        }
        std::string_view name = text.substr(i + 1, length);
        // A variable that may differ from what the owning program read, such as a profile one
        // outside the current user's scope, makes the text unknowable.
        if (!Among(name, kMachineVariables) && !(scope.CurrentUser && Among(name, kUserVariables)))
            return std::nullopt;
        // The name is swapped before the lookup: "%ProgramFiles%\a" then reads ProgramFiles(x86).
        if (wow64)
            for (const Wow64Variable& variable : kWow64Variables)
                if (EqualIgnoringAsciiCase(name, variable.name))
                    name = variable.wow64Name;
        const std::optional<std::string> value = EnvironmentValue(name);
        if (!value)
            return std::nullopt;
        expanded += *value;
        // For "%TEMP%\a", i goes from 0 to 5, the closing "%", and the loop's ++i moves on to "\".
        i += length + 1;
    }
    return expanded;
}

bool NamesWow64Variable(std::string_view text) noexcept
{
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '%')
            if (const size_t length = VariableNameLength(text, i + 1); length > 0) {
                for (const Wow64Variable& variable : kWow64Variables)
                    if (EqualIgnoringAsciiCase(text.substr(i + 1, length), variable.name))
                        return true;
                // Skips past the closing "%" so that it is not read as the start of another name.
                i += length + 1;
            }
    return false;
}

} // namespace

std::optional<std::vector<std::string>> ExpandVariables(std::string_view text, const ValueScope& scope)
{
    // No percent sign: the text is its own single expansion.
    if (text.find('%') == std::string_view::npos)
        return std::vector<std::string>{std::string(text)};
    std::optional<std::string> native = Expand(text, scope, false);
    if (!native)
        return std::nullopt;
    std::vector<std::string> texts{std::move(*native)};
    if (scope.Wow64 && NamesWow64Variable(text)) {
        std::optional<std::string> wow64 = Expand(text, scope, true);
        // Unlike a missing native expansion, this drops the native one too: the caller gets both
        // views or none.
        if (!wow64)
            return std::nullopt; // what the 32-bit program reads is not known
        texts.push_back(std::move(*wow64));
    }
    return texts;
}

} // namespace zarnex
