#include "readings/MissingFileRule.h"

#include "readings/CommandLines.h"
#include "readings/FileKinds.h"
#include "readings/FileReference.h"
#include "readings/HostPrograms.h"
#include "readings/MissingPaths.h"
#include "readings/PathForms.h"
#include "readings/SharedFolders.h"
#include "win/Text.h"

namespace zarnex {

namespace {

// True when the missing folder's program folder is gone as well: the first folder above
// it that is there is one that programs share (a drive, Program Files, AppData, ...).
bool IsOwnFolderGone(std::string_view folder, PathLookup& lookup)
{
    for (size_t slash = folder.rfind('\\'); slash != std::string_view::npos; slash = folder.rfind('\\')) {
        folder = folder.substr(0, slash);
        const PathState state = lookup.StateOf(folder.size() == 2 ? std::string(folder) + "\\" : std::string(folder));
        if (state == PathState::Unknown)
            return false;
        if (state != PathState::Missing)
            return IsSharedFolder(folder);
    }
    return false;
}

// True when the reference names a file that is surely missing.
bool NamesMissing(const FileReference& reference, const ValueScope& scope, PathLookup& lookup, FileRule rule)
{
    if (!PathMissing(reference.File, scope, lookup))
        return false;
    for (const std::string_view program : reference.Programs)
        if (IsExistingProgram(program, lookup))
            return false;
    if (!reference.Whole.empty() && lookup.StateOf(reference.Whole) != PathState::Missing)
        return false;
    // A place no table names: a program or a library decides; any other file a program
    // ships is missing with its folder; a document, a database, a key file or a log is
    // not judged here (the scan lists one only when it knows its program's folder is gone).
    if (rule == FileRule::ProgramsOnly && !IsProgramOrLibrary(reference.File)) {
        const std::string_view folder = reference.File.substr(0, reference.File.rfind('\\'));
        return IsNeededFile(reference.File) && folder.size() > 2 && lookup.StateOf(folder) == PathState::Missing;
    }
    // A file that may be written when it is needed is missing only with its folder.
    if (!IsNeededFile(reference.File)) {
        const std::string_view folder = reference.File.substr(0, reference.File.rfind('\\'));
        if (lookup.StateOf(folder.size() == 2 ? reference.File.substr(0, 3) : folder) != PathState::Missing)
            return false;
        // A log, dump or cache: the program makes its folder as well, below its own,
        // so the program's own folder must be gone too.
        if (IsWrittenFile(reference.File) && !IsOwnFolderGone(folder, lookup))
            return false;
    }
    return true;
}

// One string, spelt the usual way. The missing file named first goes to *missing.
bool StringNamesMissingFile(std::string_view text, const ValueScope& scope, PathLookup& lookup,
                            std::string* missing, FileRule rule)
{
    const auto found = [&](std::string_view file) {
        if (missing != nullptr && missing->empty())
            missing->assign(file);
        return true;
    };
    // A host of Windows' own is there: the entry works while the file handed to it does.
    if (const std::optional<HostedFile> hosted = ReadHostedFile(text); hosted && HostExists(*hosted, scope, lookup))
        return HostedFileMissing(*hosted, scope, lookup, missing, 0);

    const std::vector<std::string_view> items = DrivePathItems(text);
    const std::optional<FileReference> first = ReadFileReference(items.front());
    if (!first)
        return false;
    // A program followed by its arguments: the program decides.
    if (items.size() == 1 || IsProgramFile(first->File))
        return NamesMissing(*first, scope, lookup, rule) && found(first->File);
    // A list of paths: removing the value drops them all, so every one must be missing.
    for (const std::string_view item : items) {
        const std::optional<FileReference> reference = ReadFileReference(item);
        if (!reference || !NamesMissing(*reference, scope, lookup, rule))
            return false;
    }
    return found(first->File);
}

// A text once its variables are expanded: a multi-string's strings, or one string.
bool TextNamesMissingFile(std::string_view text, const ValueScope& scope, PathLookup& lookup, std::string* missing,
                          FileRule rule)
{
    bool named = false;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\0', start), text.size());
        const std::string_view item = text.substr(start, end - start);
        start = end + 1;
        if (item.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        const std::optional<std::string> spelt = UsualPathSpelling(item);
        if (!StringNamesMissingFile(spelt ? std::string_view(*spelt) : item, scope, lookup, missing, rule))
            return false;
        named = true;
    }
    return named;
}

// True when some reading of the reference may name a file that is there: it
// exists, in any view its reader has, or the platform cannot tell.
bool MayNameExistingFile(const FileReference& reference, const ValueScope& scope, PathLookup& lookup)
{
    const auto there = [&](std::string_view path) {
        return lookup.IsFile(path) || lookup.StateOf(path) == PathState::Unknown;
    };
    if (there(reference.File))
        return true;
    for (const std::string& other : OtherViews(reference.File, scope))
        if (there(other))
            return true;
    for (const std::string_view program : reference.Programs)
        if (IsExistingProgram(program, lookup))
            return true;
    return !reference.Whole.empty() && there(reference.Whole);
}

bool TextMayNameExistingFile(std::string_view text, const ValueScope& scope, PathLookup& lookup)
{
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\0', start), text.size());
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        const std::optional<std::string> spelt = UsualPathSpelling(raw);
        const std::string_view item = spelt ? std::string_view(*spelt) : raw;
        if (const std::optional<HostedFile> hosted = ReadHostedFile(item);
            hosted && IsFilePath(hosted->File) && MayNameExistingFile(FileReference{hosted->File, {}, {}}, scope, lookup))
            return true;
        for (const std::string_view part : DrivePathItems(item))
            if (const std::optional<FileReference> reference = ReadFileReference(part);
                reference && MayNameExistingFile(*reference, scope, lookup))
                return true;
    }
    return false;
}

} // namespace

bool MayNameExistingFile(const std::string& text, const ValueScope& scope, PathLookup& lookup)
{
    if (text.find_first_of("\\:") == std::string::npos)
        return false;
    if (text.find('%') == std::string::npos)
        return TextMayNameExistingFile(text, scope, lookup);
    const std::optional<std::vector<std::string>> expanded = ExpandVariables(text, scope);
    if (!expanded)
        return true; // what it stands for is not known here
    for (const std::string& meaning : *expanded)
        if (TextMayNameExistingFile(meaning, scope, lookup))
            return true;
    return false;
}

bool NamesMissingFile(const std::string& text, const ValueScope& scope, PathLookup& lookup, std::string* missing,
                      FileRule rule)
{
    // Every text that names a drive path holds a backslash or a drive's colon; most
    // texts hold neither.
    if (text.find_first_of("\\:") == std::string::npos)
        return false;
    if (text.find('%') == std::string::npos)
        return TextNamesMissingFile(text, scope, lookup, missing, rule);
    const std::optional<std::vector<std::string>> expanded = ExpandVariables(text, scope);
    if (!expanded)
        return false;
    for (const std::string& meaning : *expanded)
        if (!TextNamesMissingFile(meaning, scope, lookup, missing, rule))
            return false;
    return true;
}

} // namespace zarnex
