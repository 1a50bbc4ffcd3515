#include "readings/CommandLines.h"

#include "readings/FileReference.h"
#include "readings/MissingPaths.h"
#include "win/Text.h"

namespace zarnex {

// The host a command line runs is there: by its path; named bare, Windows' own hosts
// are on every Windows, any other is looked for where Windows looks.
bool HostExists(const HostedFile& hosted, const ValueScope& scope, PathLookup& lookup)
{
    return (hosted.WindowsOwn && !IsDrivePath(hosted.Host)) || !ProgramMissing(hosted.Host, scope, lookup, nullptr);
}

// The host is there: what it runs decides.
bool HostedFileMissing(const HostedFile& hosted, const ValueScope& scope, PathLookup& lookup, std::string* missing,
                       int depth)
{
    if (!hosted.CommandLine.empty())
        return depth < 4 && CommandLineMissing(hosted.CommandLine, scope, lookup, missing, depth + 1);
    const std::string_view file = Trimmed(hosted.File);
    if (file.empty())
        return false;
    if (!hosted.DefaultExtension.empty()) {
        // A library and its entry point: the library, then a file handed to it.
        std::string library(file);
        if (library.substr(library.find_last_of('\\') + 1).find('.') == std::string::npos)
            library += hosted.DefaultExtension;
        if (NeededFileMissing(library, BareIn::System, scope, lookup, missing))
            return true;
        return !hosted.HandedFile.empty() && NeededFileMissing(hosted.HandedFile, BareIn::Nowhere, scope, lookup, missing);
    }
    return NeededFileMissing(file, BareIn::Nowhere, scope, lookup, missing);
}

// A command line, as Windows starts it: the program (quoted, a drive path with blanks
// tried part by part, or bare and looked for), or the file a host runs.
bool CommandLineMissing(std::string_view text, const ValueScope& scope, PathLookup& lookup, std::string* missing,
                        int depth)
{
    text = Trimmed(text);
    // RunOnce's "!" (kept until it succeeds) and "*" (safe mode too) before the command.
    while (!text.empty() && (text.front() == '!' || text.front() == '*' || text.front() == '@'))
        text = Trimmed(text.substr(1));
    // RunOnceEx: "||command", or "library|entry|arguments".
    if (text.substr(0, 2) == "||")
        text = Trimmed(text.substr(2));
    else if (const size_t bar = text.find('|'); bar != std::string_view::npos && bar > 0 && text.front() != '"') {
        const std::string_view library = Trimmed(text.substr(0, bar));
        if (IsFilePath(library) || (IsBareName(library) && library.find('.') != std::string_view::npos))
            return NeededFileMissing(library, BareIn::System, scope, lookup, missing);
    }
    if (text.empty())
        return false;
    if (const std::optional<HostedFile> hosted = ReadHostedFile(text)) {
        if (!HostExists(*hosted, scope, lookup)) {
            // A host by its path that is gone: nothing runs.
            return IsDrivePath(hosted->Host) && ProgramMissing(hosted->Host, scope, lookup, missing);
        }
        return HostedFileMissing(*hosted, scope, lookup, missing, depth);
    }
    if (text.front() == '"') {
        size_t at = 0;
        const std::string_view program = NextArgument(text, &at);
        return ProgramMissing(program, scope, lookup, missing);
    }
    if (IsDrivePath(text)) {
        // Without quotes: each part before a blank may be the program, then the whole.
        const std::optional<FileReference> reference = ReadFileReference(text);
        if (!reference)
            return ProgramMissing(text.substr(0, text.find_first_of(" \t")), scope, lookup, missing);
        if (!PathMissing(reference->File, scope, lookup))
            return false;
        for (const std::string_view program : reference->Programs)
            if (IsExistingProgram(program, lookup))
                return false;
        if (!reference->Whole.empty() && lookup.StateOf(reference->Whole) != PathState::Missing)
            return false;
        if (missing != nullptr && missing->empty())
            missing->assign(reference->File);
        return true;
    }
    // A bare first word after cmd /c or start may be one of cmd's own commands (echo,
    // copy, if ...) or a document: only a program named at the top is looked for.
    if (depth > 0)
        return false;
    size_t at = 0;
    const std::string_view program = NextArgument(text, &at);
    return ProgramMissing(program, scope, lookup, missing);
}

} // namespace zarnex
