#include "readings/MissingPaths.h"

#include "readings/FileReference.h"
#include "readings/PathForms.h"
#include "registry/RegKey.h"
#include "win/Text.h"

#include <windows.h>

#include <algorithm>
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
    std::vector<std::string> templates;  // the user's and everyone's Templates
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
        // Where Windows keeps them; asked of the environment, not of the shell, which
        // writes the user's shell folders into the registry the scan is walking.
        for (const char* base : {"APPDATA", "ProgramData"})
            if (const std::string folder = Environment(base); !folder.empty())
                found.templates.push_back(folder + "\\Microsoft\\Windows\\Templates");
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

bool HasExtension(std::string_view path) noexcept
{
    const std::string_view name = path.substr(path.rfind('\\') + 1);
    return name.find('.') != std::string_view::npos;
}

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
    case BareIn::Templates:
        // The New menu's templates: Windows' own, then the user's and everyone's.
        found.push_back(folders.windows + "\\ShellNew");
        found.insert(found.end(), folders.templates.begin(), folders.templates.end());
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

// App Paths names the program: Windows starts what it says (its own entry is judged
// where it lies).
bool InAppPaths(std::string_view program)
{
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + std::string(program);
    return OpenKey(HKEY_LOCAL_MACHINE, key, KEY_QUERY_VALUE) || OpenKey(HKEY_CURRENT_USER, key, KEY_QUERY_VALUE);
}

// True when a 32-bit program reads the key and Windows redirects its System32 to SysWOW64:
// the machine has a 32-bit side (a 64-bit Wine without one keeps SysWOW64 empty).
bool RedirectedToSysWow64(const ValueScope& scope, PathLookup& lookup)
{
    return scope.Wow64 && !scope.SharedViews && !Folders().sysWow64.empty() &&
           lookup.IsFile(Folders().sysWow64 + "\\kernel32.dll");
}

// The path as the program that reads the key opens it.
std::string Redirected(std::string_view path, const ValueScope& scope, PathLookup& lookup)
{
    if (RedirectedToSysWow64(scope, lookup))
        if (std::string moved = Moved(path, Folders().system32, Folders().sysWow64); !moved.empty())
            return moved;
    return std::string(path);
}

// True when a bare name is found in none of the folders; *where gets the first folder's path.
bool BareNameMissing(std::string_view name, BareIn in, const ValueScope& scope, PathLookup& lookup, std::string* where)
{
    std::vector<std::string> folders = BareFolders(in, scope);
    // A 32-bit program's System32 is SysWOW64.
    if (RedirectedToSysWow64(scope, lookup))
        folders.erase(std::remove(folders.begin(), folders.end(), Folders().system32), folders.end());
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

// outline fonts.
bool IsRasterFont(std::string_view file) noexcept
{
    return file.size() > 4 && EqualIgnoringAsciiCase(file.substr(file.size() - 4), ".fon");
}

// A file its reader needs: missing when nothing is at its path, or, named bare, in the

} // namespace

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

bool IsBareName(std::string_view text) noexcept
{
    return !text.empty() && text.find_first_of("\\/:\"<>|*?%") == std::string_view::npos;
}

// True when the path names nothing there, nor in any view its reader has. A path on a
// drive that cannot be seen, or that the platform cannot answer for, is not missing.
bool PathMissing(std::string_view path, const ValueScope& scope, PathLookup& lookup)
{
    if (!IsDrivePath(path) || path.find_first_of("*?\"<>|") != std::string_view::npos ||
        !lookup.OnLocalFixedDrive(path))
        return false;
    const std::string seen = Redirected(path, scope, lookup);
    if (lookup.StateOf(seen) != PathState::Missing)
        return false;
    for (const std::string& other : OtherViews(path, scope))
        if (other != seen && lookup.StateOf(other) != PathState::Missing)
            return false;
    return true;
}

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

} // namespace zarnex
