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

bool NamesMissingFile(const std::string& T)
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
    return LookUpPath(T) == PathState::Missing;
}

} // namespace zarnex
