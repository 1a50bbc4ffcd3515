#include "scan/MissingFileRule.h"

#include "scan/FileKinds.h"
#include "scan/FileReference.h"
#include "scan/HostPrograms.h"
#include "scan/PathForms.h"
#include "win/Text.h"

#include <windows.h>

#include <array>

namespace zarnex {

namespace {

// The folders a path may mean something else in, for the program that reads it.
struct ViewFolders {
    std::string system32;        // C:\windows\system32
    std::string sysWow64;        // what a 32-bit program finds there
    std::string programFiles;    // C:\Program Files
    std::string programFilesX86; // C:\Program Files (x86)
    std::string virtualStore;    // %LOCALAPPDATA%\VirtualStore
};

std::string Environment(const char* name)
{
    char value[MAX_PATH];
    const DWORD length = ::GetEnvironmentVariableA(name, value, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::string() : std::string(value, length);
}

const ViewFolders& Folders()
{
    static const ViewFolders folders = [] {
        ViewFolders found;
        char windows[MAX_PATH] = {};
        const UINT length = ::GetWindowsDirectoryA(windows, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            found.system32 = std::string(windows) + "\\System32";
            found.sysWow64 = std::string(windows) + "\\SysWOW64";
        }
        found.programFiles = Environment("ProgramW6432");
        if (found.programFiles.empty())
            found.programFiles = Environment("ProgramFiles");
        found.programFilesX86 = Environment("ProgramFiles(x86)");
        if (const std::string local = Environment("LOCALAPPDATA"); !local.empty())
            found.virtualStore = local + "\\VirtualStore";
        return found;
    }();
    return folders;
}

// path with its leading folder `from` replaced by `to`; empty when it does not lie there.
std::string Moved(std::string_view path, const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty() || path.size() <= from.size() || path[from.size()] != '\\' ||
        !EqualIgnoringAsciiCase(path.substr(0, from.size()), from))
        return {};
    return to + std::string(path.substr(from.size()));
}

// Where else the program that reads the value may find what the path names.
std::vector<std::string> OtherViews(std::string_view path, const ValueScope& scope)
{
    const ViewFolders& folders = Folders();
    std::vector<std::string> others;
    const auto add = [&](std::string other) {
        if (!other.empty())
            others.push_back(std::move(other));
    };
    if (scope.Wow64 || scope.SharedViews)
        add(Moved(path, folders.system32, folders.sysWow64));
    if (scope.SharedViews) {
        add(Moved(path, folders.sysWow64, folders.system32));
        // "Program Files (x86)" starts like "Program Files": the longer name first.
        std::string x86 = Moved(path, folders.programFilesX86, folders.programFiles);
        if (x86.empty())
            x86 = Moved(path, folders.programFiles, folders.programFilesX86);
        add(std::move(x86));
    }
    if (scope.VirtualStore && !folders.virtualStore.empty() && path.size() > 2)
        add(folders.virtualStore + std::string(path.substr(2)));
    return others;
}

bool HasExtension(std::string_view path) noexcept
{
    const std::string_view name = path.substr(path.rfind('\\') + 1);
    return name.find('.') != std::string_view::npos;
}

// True when a part of a command line names a program that exists: as it stands,
// or with ".exe" added, as Windows tries it.
bool IsExistingProgram(std::string_view part, PathLookup& lookup)
{
    if (lookup.IsFile(part) || lookup.StateOf(part) == PathState::Unknown)
        return true;
    if (HasExtension(part))
        return false;
    const std::string program = std::string(part) + ".exe";
    return lookup.IsFile(program) || lookup.StateOf(program) == PathState::Unknown;
}

// True when the reference names a file that is surely missing.
bool NamesMissing(const FileReference& reference, const ValueScope& scope, PathLookup& lookup)
{
    if (!lookup.OnLocalFixedDrive(reference.File))
        return false;
    if (lookup.StateOf(reference.File) != PathState::Missing)
        return false;
    for (const std::string& other : OtherViews(reference.File, scope))
        if (lookup.StateOf(other) != PathState::Missing)
            return false;
    for (const std::string_view program : reference.Programs)
        if (IsExistingProgram(program, lookup))
            return false;
    if (!reference.Whole.empty() && lookup.StateOf(reference.Whole) != PathState::Missing)
        return false;
    // A file that may be written when it is needed is missing only with its folder.
    if (!IsNeededFile(reference.File)) {
        const std::string_view folder = reference.File.substr(0, reference.File.rfind('\\'));
        if (lookup.StateOf(folder.size() == 2 ? reference.File.substr(0, 3) : folder) != PathState::Missing)
            return false;
    }
    return true;
}

// The host a command line runs exists: by its path, or, named bare, in the system folder.
bool HostExists(std::string_view host, PathLookup& lookup)
{
    if (host.find('\\') != std::string_view::npos)
        return IsExistingProgram(host, lookup);
    const std::string& system32 = Folders().system32;
    return !system32.empty() && IsExistingProgram(system32 + "\\" + std::string(host), lookup);
}

// One string, spelt the usual way. The missing file named first goes to *missing.
bool StringNamesMissingFile(std::string_view text, const ValueScope& scope, PathLookup& lookup,
                            std::string* missing)
{
    const auto found = [&](std::string_view file) {
        if (missing != nullptr && missing->empty())
            missing->assign(file);
        return true;
    };
    // A host of Windows' own is there: the entry works while the file handed to it does.
    if (const std::optional<HostedFile> hosted = ReadHostedFile(text); hosted && HostExists(hosted->Host, lookup))
        return IsFilePath(hosted->File) && NamesMissing(FileReference{hosted->File, {}, {}}, scope, lookup) &&
               found(hosted->File);

    const std::vector<std::string_view> items = DrivePathItems(text);
    const std::optional<FileReference> first = ReadFileReference(items.front());
    if (!first)
        return false;
    // A program followed by its arguments: the program decides.
    if (items.size() == 1 || IsProgramFile(first->File))
        return NamesMissing(*first, scope, lookup) && found(first->File);
    // A list of paths: removing the value drops them all, so every one must be missing.
    for (const std::string_view item : items) {
        const std::optional<FileReference> reference = ReadFileReference(item);
        if (!reference || !NamesMissing(*reference, scope, lookup))
            return false;
    }
    return found(first->File);
}

// A text once its variables are expanded: a multi-string's strings, or one string.
bool TextNamesMissingFile(std::string_view text, const ValueScope& scope, PathLookup& lookup, std::string* missing)
{
    bool named = false;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\0', start), text.size());
        const std::string_view item = text.substr(start, end - start);
        start = end + 1;
        if (item.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        const std::optional<std::string> spelt = UsualPathSpelling(item);
        if (!StringNamesMissingFile(spelt ? std::string_view(*spelt) : item, scope, lookup, missing))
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

bool NamesMissingFile(const std::string& text, const ValueScope& scope, PathLookup& lookup, std::string* missing)
{
    // Every text that names a drive path holds a backslash or a drive's colon; most
    // texts hold neither.
    if (text.find_first_of("\\:") == std::string::npos)
        return false;
    if (text.find('%') == std::string::npos)
        return TextNamesMissingFile(text, scope, lookup, missing);
    const std::optional<std::vector<std::string>> expanded = ExpandVariables(text, scope);
    if (!expanded)
        return false;
    for (const std::string& meaning : *expanded)
        if (!TextNamesMissingFile(meaning, scope, lookup, missing))
            return false;
    return true;
}

} // namespace zarnex
