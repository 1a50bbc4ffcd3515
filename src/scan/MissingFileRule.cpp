#include "scan/MissingFileRule.h"

#include "scan/FileReference.h"

#include <windows.h>

namespace zarnex {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.data(), static_cast<int>(prefix.size()),
                            prefix.data(), static_cast<int>(prefix.size())) == CSTR_EQUAL;
}

// Where a 32-bit program finds what it names in "%windir%\System32"; empty for
// other paths.
std::string Wow64Path(std::string_view path)
{
    char windows[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryA(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    const std::string system32 = std::string(windows) + "\\System32\\";
    if (!StartsWithNoCase(path, system32))
        return {};
    return std::string(windows) + "\\SysWOW64\\" + std::string(path.substr(system32.size()));
}

// True when the reference names a file that is surely missing.
bool NamesMissing(const FileReference& reference, const ValueScope& scope, PathLookup& lookup)
{
    if (!lookup.OnLocalFixedDrive(reference.File))
        return false;
    if (lookup.StateOf(reference.File) != PathState::Missing)
        return false;
    if (scope.Wow64)
        if (const std::string other = Wow64Path(reference.File); !other.empty())
            if (lookup.StateOf(other) != PathState::Missing)
                return false;
    for (const std::string_view program : reference.Programs)
        if (lookup.IsFile(program) || lookup.StateOf(program) == PathState::Unknown)
            return false;
    return reference.Whole.empty() || lookup.StateOf(reference.Whole) == PathState::Missing;
}

} // namespace

bool NamesMissingFile(const std::string& text, const ValueScope& scope, PathLookup& lookup)
{
    // Every text that names a drive path holds a backslash; most texts hold none.
    if (text.find('\\') == std::string::npos)
        return false;
    if (text.find('%') == std::string::npos) {
        const std::optional<FileReference> reference = ReadFileReference(text);
        return reference && NamesMissing(*reference, scope, lookup);
    }
    const std::optional<std::vector<std::string>> expanded = ExpandVariables(text, scope);
    if (!expanded)
        return false;
    for (const std::string& meaning : *expanded) {
        const std::optional<FileReference> reference = ReadFileReference(meaning);
        if (!reference || !NamesMissing(*reference, scope, lookup))
            return false;
    }
    return true;
}

} // namespace zarnex
