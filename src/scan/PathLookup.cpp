/*
 * Answers whether anything exists at a path and whether a path's drive is a local fixed one,
 * remembering each path's answer by its exact text and each drive letter's type. Find does the
 * look-up, and StateOf and IsFile read its answer. A failure other than plain absence becomes
 * Unknown rather than Missing.
 */
#include "scan/PathLookup.h"

#include "win/UniqueHandle.h"

#include <windows.h>

namespace zarnex {

namespace {

// When this many answers are held, the next new path clears them all, so a reference from an
// earlier Find does not outlive that call.
constexpr size_t kRememberedPaths = 20000;

bool IsPlainMissing(DWORD error) noexcept
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_NO_MORE_FILES;
}

} // namespace

const PathLookup::Answer& PathLookup::Find(std::string_view view)
{
    if (const auto found = answers_.find(view); found != answers_.end())
        return found->second;
    if (answers_.size() >= kRememberedPaths)
        answers_.clear();
    std::string sPath(view);

    Answer answer{PathState::Missing, false};
    if (sPath.find_first_of("*?") == std::string::npos) {
        // Without wildcards, one attribute query answers whether anything is there.
        const DWORD attributes = ::GetFileAttributesA(sPath.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            answer = {PathState::Exists, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
        else if (!IsPlainMissing(::GetLastError()))
            answer.state = PathState::Unknown;
    } else {
        // A wildcard pattern counts as existing only if it matches an entry other than "." and
        // "..", so "dir\*" on an empty folder stays Missing, and the folder flag stays false.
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
    return answers_.emplace(std::move(sPath), answer).first->second;
}

PathState PathLookup::StateOf(std::string_view sPath)
{
    return Find(sPath).state;
}

bool PathLookup::IsFile(std::string_view sPath)
{
    const Answer& answer = Find(sPath);
    return answer.state == PathState::Exists && !answer.folder;
}

bool PathLookup::OnLocalFixedDrive(std::string_view sPath)
{
    if (sPath.size() < 3 || sPath[1] != ':' || sPath[2] != '\\')
        return false;
    // Clearing bit 0x20 upper-cases a letter, so 'd' becomes 'D' and indexes slot 3.
    const char letter = static_cast<char>(sPath[0] & ~0x20); // upper case
    if (letter < 'A' || letter > 'Z')
        return false;
    // 0 means the drive has not been queried yet, 1 means fixed, and -1 means any other drive
    // type.
    signed char& known = fixedDrives_[letter - 'A'];
    if (known == 0) {
        const char root[] = {letter, ':', '\\', '\0'};
        known = ::GetDriveTypeA(root) == DRIVE_FIXED ? 1 : -1;
    }
    return known == 1;
}

} // namespace zarnex
