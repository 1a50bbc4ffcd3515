#include "scan/MissingFileRule.h"

#include "win/UniqueHandle.h"

#include <windows.h>

namespace zarnex {

namespace {

constexpr size_t kRememberedPaths = 20000;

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

// The text is UTF-8: characters are counted by the bytes that start them.
bool StartsCharacter(char c) noexcept
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// Byte offset of character n (from 0), or the text's size when it has fewer.
size_t OffsetOfCharacter(const std::string& text, size_t n) noexcept
{
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (StartsCharacter(text[i]) && seen++ == n)
            return i;
    return text.size();
}

// The first byte of the character n places from the end (1 = the last one), or of
// the first character when the text has fewer.
size_t OffsetFromEnd(const std::string& text, size_t n) noexcept
{
    size_t seen = 0;
    for (size_t i = text.size(); i-- > 0;)
        if (StartsCharacter(text[i]) && ++seen == n)
            return i;
    return 0;
}

} // namespace

const PathLookup::Answer& PathLookup::Find(const std::string& sPath)
{
    if (const auto found = answers_.find(sPath); found != answers_.end())
        return found->second;
    if (answers_.size() >= kRememberedPaths)
        answers_.clear();

    Answer answer{PathState::Missing, false};
    if (sPath.find_first_of("*?") == std::string::npos) {
        // Without wildcards, one attribute query answers whether anything is there.
        const DWORD attributes = ::GetFileAttributesA(sPath.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            answer = {PathState::Exists, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
        else if (!IsPlainMissing(::GetLastError()))
            answer.state = PathState::Unknown;
    } else {
        WIN32_FIND_DATAA found;
        const UniqueFindHandle search(::FindFirstFileA(sPath.c_str(), &found));
        if (!search) {
            if (!IsPlainMissing(::GetLastError()))
                answer.state = PathState::Unknown;
        } else {
            do {
                const std::string_view name = found.cFileName;
                if (name != "." && name != "..") {
                    answer.state = PathState::Exists;
                    break;
                }
            } while (::FindNextFileA(search.get(), &found));
        }
    }
    return answers_.emplace(sPath, answer).first->second;
}

PathState PathLookup::StateOf(const std::string& sPath)
{
    return Find(sPath).state;
}

bool PathLookup::IsFile(const std::string& sPath)
{
    const Answer& answer = Find(sPath);
    return answer.state == PathState::Exists && !answer.folder;
}

bool PathLookup::Failed(const std::string& sPath)
{
    return Find(sPath).state == PathState::Unknown;
}

bool NamesMissingFile(const std::string& T, bool wow64, PathLookup& lookup)
{
    if (T.empty())
        return false;
    if (T[OffsetFromEnd(T, 4)] != '.')
        return false;
    if (T[OffsetOfCharacter(T, 1) < T.size() ? OffsetOfCharacter(T, 1) : 0] != ':')
        return false;
    if (T.find(":\\", OffsetOfCharacter(T, 3)) != std::string::npos)
        return false;

    // The whole text, then each part that ends just before a space, as a command
    // line without quotes is read.
    PathState whole = lookup.StateOf(T);
    if (whole == PathState::Missing && wow64)
        if (const std::string other = Wow64Path(T); !other.empty())
            whole = lookup.StateOf(other);
    if (whole != PathState::Missing)
        return false;
    for (size_t space = T.find(' '); space != std::string::npos; space = T.find(' ', space + 1)) {
        const std::string program = T.substr(0, space);
        if (program.find_first_of("*?") != std::string::npos)
            continue;
        if (lookup.IsFile(program) || lookup.Failed(program))
            return false;
    }
    return true;
}

bool NamesMissingFile(const std::string& T, bool wow64)
{
    PathLookup once;
    return NamesMissingFile(T, wow64, once);
}

} // namespace zarnex
