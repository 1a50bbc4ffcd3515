#include "readings/PathLookup.h"

#include <windows.h>

namespace zarnex {

namespace {

constexpr size_t kRememberedPaths = 20000;

// Only "not there" is missing: an invalid name, a refusal or a drive that is not
// ready says nothing about the file.
bool IsPlainMissing(DWORD error) noexcept
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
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
    if (sPath.find_first_of("*?") != std::string::npos) {
        answer.state = PathState::Unknown; // a pattern names no one file
    } else {
        // One attribute query answers whether anything is there.
        const DWORD attributes = ::GetFileAttributesA(sPath.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            answer = {PathState::Exists, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
        else if (!IsPlainMissing(::GetLastError()))
            answer.state = PathState::Unknown;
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
    const char letter = static_cast<char>(sPath[0] & ~0x20); // upper case
    if (letter < 'A' || letter > 'Z')
        return false;
    signed char& known = fixedDrives_[letter - 'A'];
    if (known == 0) {
        const char root[] = {letter, ':', '\\', '\0'};
        known = ::GetDriveTypeA(root) == DRIVE_FIXED ? 1 : -1;
    }
    return known == 1;
}

} // namespace zarnex
