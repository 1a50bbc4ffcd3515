#include "scan/MissingFileRule.h"

#include "win/Text.h"
#include "win/UniqueHandle.h"

namespace zarnex {

namespace {

bool IsPlainMissing(DWORD error) noexcept
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_NO_MORE_FILES;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() &&
           ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.data(), static_cast<int>(prefix.size()),
                            prefix.data(), static_cast<int>(prefix.size())) == CSTR_EQUAL;
}

// Where a 32-bit program finds what it names in "%windir%\System32".
std::string Wow64Path(const std::string& path)
{
    char windows[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryA(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    const std::string system32 = std::string(windows) + "\\System32\\";
    if (!StartsWithNoCase(path, system32))
        return {};
    return std::string(windows) + "\\SysWOW64\\" + path.substr(system32.size());
}

// The whole text, then each part that ends just before a space, as a command line
// without quotes is read.
PathState LookUpCommandLine(const std::string& text, bool wow64)
{
    PathState whole = LookUpPath(text);
    if (whole == PathState::Missing && wow64)
        if (const std::string other = Wow64Path(text); !other.empty())
            whole = LookUpPath(other);
    if (whole != PathState::Missing)
        return whole;

    for (size_t space = text.find(' '); space != std::string::npos; space = text.find(' ', space + 1)) {
        const std::string program = text.substr(0, space);
        if (program.find_first_of("*?") != std::string::npos)
            continue;
        const DWORD attributes = ::GetFileAttributesA(program.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
                return PathState::Exists;
        } else if (!IsPlainMissing(::GetLastError())) {
            return PathState::Unknown;
        }
    }
    return PathState::Missing;
}

} // namespace

PathState LookUpPath(const std::string& sPath)
{
    if (sPath.find_first_of("*?") == std::string::npos) {
        // Without wildcards, one attribute query answers whether anything is there.
        if (::GetFileAttributesA(sPath.c_str()) != INVALID_FILE_ATTRIBUTES)
            return PathState::Exists;
        return IsPlainMissing(::GetLastError()) ? PathState::Missing : PathState::Unknown;
    }

    WIN32_FIND_DATAA found;
    const UniqueFindHandle search(::FindFirstFileA(sPath.c_str(), &found));
    if (!search)
        return IsPlainMissing(::GetLastError()) ? PathState::Missing : PathState::Unknown;
    do {
        const std::string_view name = found.cFileName;
        if (name != "." && name != "..")
            return PathState::Exists;
    } while (::FindNextFileA(search.get(), &found));
    return PathState::Missing;
}

bool NamesMissingFile(const std::string& T, bool wow64)
{
    // Characters, not bytes: the text is UTF-8.
    const std::wstring text = Widen(T);
    if (text.empty())
        return false;
    const size_t n = text.size();
    if (text[n >= 4 ? n - 4 : 0] != L'.')
        return false;
    if (text[n >= 2 ? 1 : 0] != L':')
        return false;
    if (text.find(L":\\", 3) != std::wstring::npos)
        return false;
    return LookUpCommandLine(T, wow64) == PathState::Missing;
}

} // namespace zarnex
