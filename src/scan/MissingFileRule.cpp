#include "scan/MissingFileRule.h"

#include "scan/FileKinds.h"
#include "scan/SharedFolders.h"
#include "scan/FileReference.h"
#include "scan/HostPrograms.h"
#include "scan/KnownKeys.h"
#include "scan/PathForms.h"
#include "registry/RegKey.h"
#include "win/Text.h"

#include <windows.h>

#include <array>

namespace zarnex {

namespace {

// The folders a path may mean something else in, for the program that reads it.
struct ViewFolders {
    std::string windows;         // C:\windows
    std::string system32;        // C:\windows\system32
    std::string sysWow64;        // what a 32-bit program finds there
    std::string programFiles;    // C:\Program Files
    std::string programFilesX86; // C:\Program Files (x86)
    std::string virtualStore;    // %LOCALAPPDATA%\VirtualStore
    std::string wineFonts;       // under Wine, its own fonts' folder
    std::vector<std::string> searchPath; // the folders of PATH
};

// A variable of the environment, whatever its length (PATH is often long).
std::string Environment(const char* name)
{
    std::string value(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = ::GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);
    }
}

const ViewFolders& Folders()
{
    static const ViewFolders folders = [] {
        ViewFolders found;
        char windows[MAX_PATH] = {};
        const UINT length = ::GetWindowsDirectoryA(windows, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            found.windows = windows;
            found.system32 = std::string(windows) + "\\System32";
            found.sysWow64 = std::string(windows) + "\\SysWOW64";
        }
        found.programFiles = Environment("ProgramW6432");
        if (found.programFiles.empty())
            found.programFiles = Environment("ProgramFiles");
        found.programFilesX86 = Environment("ProgramFiles(x86)");
        if (const std::string local = Environment("LOCALAPPDATA"); !local.empty())
            found.virtualStore = local + "\\VirtualStore";
        if (const std::string data = Environment("WINEDATADIR"); !data.empty())
            found.wineFonts = (data.rfind("\\??\\", 0) == 0 ? data.substr(4) : data) + "\\fonts";
        const std::string path = Environment("PATH");
        for (size_t start = 0; start <= path.size();) {
            const size_t end = std::min(path.find(';', start), path.size());
            const std::string_view folder = Trimmed(std::string_view(path).substr(start, end - start), " \t\"");
            if (IsDrivePath(folder))
                found.searchPath.emplace_back(folder.substr(0, folder.find_last_not_of('\\') + 1));
            start = end + 1;
        }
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
        // A log, dump or cache: the program makes its folder as well, below its own,
        // so the program's own folder must be gone too.
        if (IsWrittenFile(reference.File) && !IsOwnFolderGone(folder, lookup))
            return false;
    }
    return true;
}

// The host a command line runs is there: by its path; named bare, Windows' own hosts
// are on every Windows, any other is looked for where Windows looks.
bool HostExists(const HostedFile& hosted, const ValueScope& scope, PathLookup& lookup);

bool HostedFileMissing(const HostedFile& hosted, const ValueScope& scope, PathLookup& lookup, std::string* missing,
                       int depth);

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
    if (const std::optional<HostedFile> hosted = ReadHostedFile(text); hosted && HostExists(*hosted, scope, lookup))
        return HostedFileMissing(*hosted, scope, lookup, missing, 0);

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

// --- Readings by place ------------------------------------------------------------------

bool IsBareName(std::string_view text) noexcept
{
    return !text.empty() && text.find_first_of("\\/:\"<>|*?%") == std::string_view::npos;
}

// Where a bare file name lies for the program that reads it.
enum class BareIn { Nowhere, Fonts, System, Media, SearchPath };

// The folders a bare name is looked for in, the way its reader looks.
std::vector<std::string> BareFolders(BareIn where, const ValueScope& scope)
{
    const ViewFolders& folders = Folders();
    std::vector<std::string> found;
    if (folders.windows.empty())
        return found;
    switch (where) {
    case BareIn::Nowhere:
        break;
    case BareIn::Fonts:
        found.push_back(folders.windows + "\\Fonts");
        // Wine's own fonts lie in its data folder, where its font engine finds them too.
        if (!folders.wineFonts.empty())
            found.push_back(folders.wineFonts);
        break;
    case BareIn::Media:
        found.push_back(folders.windows + "\\Media");
        break;
    case BareIn::System:
    case BareIn::SearchPath:
        // As CreateProcess looks for a program: System32, the Windows folder, then PATH.
        found.push_back(folders.system32);
        if (scope.Wow64 || scope.SharedViews)
            found.push_back(folders.sysWow64);
        found.push_back(folders.windows);
        if (where == BareIn::SearchPath) {
            found.push_back(folders.system32 + "\\Wbem");
            found.push_back(folders.system32 + "\\WindowsPowerShell\\v1.0");
            found.insert(found.end(), folders.searchPath.begin(), folders.searchPath.end());
        }
        break;
    }
    return found;
}

// True when the path names nothing there, nor in any view its reader has. A path on a
// drive that cannot be seen, or that the platform cannot answer for, is not missing.
bool PathMissing(std::string_view path, const ValueScope& scope, PathLookup& lookup)
{
    if (!IsDrivePath(path) || path.find_first_of("*?\"<>|") != std::string_view::npos ||
        !lookup.OnLocalFixedDrive(path) || lookup.StateOf(path) != PathState::Missing)
        return false;
    for (const std::string& other : OtherViews(path, scope))
        if (lookup.StateOf(other) != PathState::Missing)
            return false;
    return true;
}

// App Paths names the program: Windows starts what it says (its own entry is judged
// where it lies).
bool InAppPaths(std::string_view program)
{
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + std::string(program);
    return OpenKey(HKEY_LOCAL_MACHINE, key, KEY_QUERY_VALUE) || OpenKey(HKEY_CURRENT_USER, key, KEY_QUERY_VALUE);
}

// True when a bare name is found in none of the folders; *where gets the first folder's path.
bool BareNameMissing(std::string_view name, BareIn in, const ValueScope& scope, PathLookup& lookup, std::string* where)
{
    const std::vector<std::string> folders = BareFolders(in, scope);
    if (folders.empty())
        return false;
    for (const std::string& folder : folders)
        if (lookup.StateOf(folder + "\\" + std::string(name)) != PathState::Missing)
            return false;
    if (where != nullptr)
        *where = folders.front() + "\\" + std::string(name);
    return true;
}

constexpr std::array<std::string_view, 4> kProgramExtensions = {".exe", ".com", ".bat", ".cmd"};

// True when a program, named by its path or bare, is nowhere Windows looks for it.
// Without an extension Windows tries the program kinds.
bool ProgramMissing(std::string_view program, const ValueScope& scope, PathLookup& lookup, std::string* missing)
{
    program = Trimmed(program);
    const std::string_view name = program.substr(program.find_last_of('\\') + 1);
    const bool extension = name.find('.') != std::string_view::npos;
    if (IsDrivePath(program)) {
        if (!PathMissing(program, scope, lookup))
            return false;
        if (!extension)
            for (const std::string_view added : kProgramExtensions)
                if (!PathMissing(std::string(program) + std::string(added), scope, lookup))
                    return false;
        if (missing != nullptr && missing->empty())
            missing->assign(program);
        return true;
    }
    if (!IsBareName(program))
        return false; // a relative path: where it starts from is not known here
    std::vector<std::string> tried{std::string(program)};
    if (!extension)
        for (const std::string_view added : kProgramExtensions)
            tried.push_back(std::string(program) + std::string(added));
    std::string where;
    for (const std::string& candidate : tried)
        if (InAppPaths(candidate) || !BareNameMissing(candidate, BareIn::SearchPath, scope, lookup, &where))
            return false;
    if (missing != nullptr && missing->empty())
        missing->assign(program);
    return true;
}

// The file a text names when its place says it is a file: what stands around it goes
// (quotes, "@", switches before it, an icon index, a help topic, "|vstolocal", a type
// library's "\N"); the rest may be bare.
std::string_view FileOfText(std::string_view text) noexcept
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '@')
        text = Trimmed(text.substr(1));
    // Switches before the path: /R "C:\App\add.xll"
    while (!text.empty() && (text.front() == '/' || text.front() == '-')) {
        const size_t space = text.find_first_of(" \t");
        if (space == std::string_view::npos)
            return {};
        text = Trimmed(text.substr(space));
    }
    if (!text.empty() && text.front() == '"') {
        const size_t close = text.find('"', 1);
        if (close == std::string_view::npos)
            return {};
        text = text.substr(1, close - 1);
    }
    for (const std::string_view end : {"::", "|"})
        if (const size_t at = text.find(end); at != std::string_view::npos)
            text = text.substr(0, at);
    if (const size_t comma = text.rfind(','); comma != std::string_view::npos) {
        const std::string_view index = Trimmed(text.substr(comma + 1));
        if (!index.empty() && index.find_first_not_of("-0123456789") == std::string_view::npos)
            text = Trimmed(text.substr(0, comma));
    }
    const size_t slash = text.rfind('\\');
    if (slash != std::string_view::npos && slash + 1 < text.size() &&
        text.find_first_not_of("0123456789", slash + 1) == std::string_view::npos &&
        text.substr(0, slash).rfind('.') != std::string_view::npos)
        text = text.substr(0, slash);
    return Trimmed(text, " \t.;");
}

// Windows' own bitmap fonts, named bare: Windows (and Wine, which writes their names at
// every prefix update whether it ships them or not) registers them; programs install
// outline fonts.
bool IsRasterFont(std::string_view file) noexcept
{
    return file.size() > 4 && EqualIgnoringAsciiCase(file.substr(file.size() - 4), ".fon");
}

// A file its reader needs: missing when nothing is at its path, or, named bare, in the
// folders its reader looks in. Any extension counts: the place says it is a file.
bool NeededFileMissing(std::string_view text, BareIn bare, const ValueScope& scope, PathLookup& lookup,
                       std::string* missing)
{
    const std::string_view file = FileOfText(text);
    std::string where;
    if (IsDrivePath(file)) {
        if (!PathMissing(file, scope, lookup))
            return false;
        where = file;
    } else if (bare == BareIn::Nowhere || !IsBareName(file) || (bare == BareIn::Fonts && IsRasterFont(file)) ||
               !BareNameMissing(file, bare, scope, lookup, &where)) {
        return false;
    }
    if (missing != nullptr && missing->empty())
        *missing = where;
    return true;
}

// The items of a list: a multi-string's strings, each split at commas, semicolons and
// blanks outside quotes (a drive path with blanks in it stays whole).
std::vector<std::string_view> ListItems(std::string_view text)
{
    std::vector<std::string_view> items;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\0', start), text.size());
        const std::string_view string = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (string.empty())
            continue;
        const std::vector<std::string_view> paths = DrivePathItems(string);
        if (paths.size() > 1 || IsDrivePath(Trimmed(string, " \t\""))) {
            for (const std::string_view path : paths)
                items.push_back(Trimmed(path, " \t,;"));
            continue;
        }
        size_t at = 0;
        while (at < string.size()) {
            at = string.find_first_not_of(" \t,;", at);
            if (at == std::string_view::npos)
                break;
            size_t stop = at;
            if (string[at] == '"') {
                stop = string.find('"', at + 1);
                stop = stop == std::string_view::npos ? string.size() : stop + 1;
            } else {
                stop = std::min(string.find_first_of(" \t,;", at), string.size());
            }
            items.push_back(string.substr(at, stop - at));
            at = stop;
        }
    }
    return items;
}

// Every file of the list is missing: removing the value drops them all.
bool FileListMissing(std::string_view text, const ValueScope& scope, PathLookup& lookup, std::string* missing)
{
    const std::vector<std::string_view> items = ListItems(text);
    if (items.empty())
        return false;
    std::string first;
    for (const std::string_view item : items) {
        std::string where;
        const std::string_view file = FileOfText(item);
        const bool gone = IsBareName(file) && !IsNeededFile(file) && file.find('.') == std::string_view::npos
                              ? ProgramMissing(file, scope, lookup, &where)
                              : NeededFileMissing(item, BareIn::System, scope, lookup, &where);
        if (!gone)
            return false;
        if (first.empty())
            first = where;
    }
    if (missing != nullptr && missing->empty())
        *missing = first;
    return true;
}

bool CommandLineMissing(std::string_view text, const ValueScope& scope, PathLookup& lookup, std::string* missing,
                        int depth);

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

// The text's meanings once its variables are expanded, each judged by `judge`: true
// when every meaning names something missing. A variable not known here keeps it.
template <typename Judge>
bool EveryMeaningMissing(const std::string& text, const ValueScope& scope, Judge judge)
{
    if (text.find('%') == std::string::npos) {
        const std::optional<std::string> spelt = UsualPathSpelling(text);
        return judge(spelt ? std::string_view(*spelt) : std::string_view(text));
    }
    const std::optional<std::vector<std::string>> expanded = ExpandVariables(text, scope);
    if (!expanded)
        return false;
    for (const std::string& meaning : *expanded) {
        const std::optional<std::string> spelt = UsualPathSpelling(meaning);
        if (!judge(spelt ? std::string_view(*spelt) : std::string_view(meaning)))
            return false;
    }
    return true;
}

// Every string of a multi-string names something missing (one string: the text).
template <typename Judge>
bool EveryStringMissing(std::string_view text, Judge judge)
{
    bool named = false;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\0', start), text.size());
        const std::string_view item = text.substr(start, end - start);
        start = end + 1;
        if (Trimmed(item).empty())
            continue;
        if (!judge(item))
            return false;
        named = true;
    }
    return named;
}

// A name that says folder: judged only when the data plainly names a program or a
// library ("ExePath"), read then as any value.
bool PlainlyNamesProgram(const std::string& text)
{
    const std::string_view first = Trimmed(std::string_view(text).substr(0, text.find('\0')));
    const std::optional<FileReference> reference = ReadFileReference(DrivePathItems(first).front());
    const std::string_view file = reference ? reference->File : FileOfText(first);
    const std::string_view name = file.substr(file.find_last_of('\\') + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    for (const std::string_view kind : {"exe", "dll", "sys", "ocx", "cpl", "scr", "com", "ax", "drv"})
        if (EqualIgnoringAsciiCase(name.substr(dot + 1), kind))
            return true;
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

namespace zarnex {

bool ValueNamesMissingFile(Reading reading, std::string_view valueName, const std::string& text,
                           const ValueScope& scope, PathLookup& lookup, std::string* missing)
{
    const auto bareIn = [](Reading r) {
        return r == Reading::FontFile ? BareIn::Fonts : r == Reading::SystemFile ? BareIn::System
                                                    : r == Reading::SoundFile   ? BareIn::Media
                                                                                : BareIn::Nowhere;
    };
    switch (reading) {
    case Reading::OtherValue:
        return NamesMissingFile(text, scope, lookup, missing);
    case Reading::FolderByName:
        return PlainlyNamesProgram(text) && NamesMissingFile(text, scope, lookup, missing);
    case Reading::NameIsFile:
        return NamesMissingFile(FileOfValueName(valueName), scope, lookup, missing);
    case Reading::CommandLine:
        return EveryStringMissing(text, [&](std::string_view item) {
            return EveryMeaningMissing(std::string(item), scope, [&](std::string_view meaning) {
                return CommandLineMissing(meaning, scope, lookup, missing, 0);
            });
        });
    case Reading::FileList:
        return EveryMeaningMissing(text, scope, [&](std::string_view meaning) {
            return FileListMissing(meaning, scope, lookup, missing);
        });
    case Reading::NeededFile:
    case Reading::FontFile:
    case Reading::SystemFile:
    case Reading::SoundFile:
        return EveryStringMissing(text, [&](std::string_view item) {
            return EveryMeaningMissing(std::string(item), scope, [&](std::string_view meaning) {
                return NeededFileMissing(meaning, bareIn(reading), scope, lookup, missing);
            });
        });
    case Reading::HelpIndex: {
        // The name is the help file, the data the folder it lies in.
        const std::string_view folder = Trimmed(std::string_view(text).substr(0, text.find('\0')), " \t\"");
        if (folder.empty() || !IsBareName(valueName))
            return false;
        const std::string file = std::string(folder.substr(0, folder.find_last_not_of('\\') + 1)) + "\\" +
                                 std::string(valueName);
        return EveryMeaningMissing(file, scope, [&](std::string_view meaning) {
            return NeededFileMissing(meaning, BareIn::Nowhere, scope, lookup, missing);
        });
    }
    default:
        return false; // folders, rules, policy, Windows' own: never listed
    }
}

} // namespace zarnex
