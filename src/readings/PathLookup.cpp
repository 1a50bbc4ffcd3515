#include "readings/PathLookup.h"

#include <windows.h>

#include <optional>

namespace zarnex {

namespace {

constexpr size_t kRememberedPaths = 20000;

// Only "not there" is missing: an invalid name, a refusal or a drive that is not
// ready says nothing about the file.
bool IsPlainMissing(DWORD error) noexcept
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The folder a drive path lies in, where Windows would look for the path's last name in
// it as it stands: "C:\App\app.exe" lies in "C:\App". Nothing for a path in a drive's
// root, one ending in a backslash, or one with a "." or ".." step or a forward slash,
// which Windows resolves otherwise.
std::optional<std::string_view> FolderOf(std::string_view path) noexcept
{
    if (path.size() < 4 || path[1] != ':' || path[2] != '\\' || path.find('/') != std::string_view::npos)
        return std::nullopt;
    const size_t slash = path.rfind('\\');
    if (slash <= 2 || slash + 1 == path.size())
        return std::nullopt;
    for (size_t at = 2; at != std::string_view::npos; at = path.find('\\', at + 1)) {
        const std::string_view step = path.substr(at + 1, path.find('\\', at + 1) - at - 1);
        if (step == "." || step == "..")
            return std::nullopt;
    }
    return path.substr(0, slash);
}

} // namespace

const PathLookup::Answer& PathLookup::Find(std::string_view view)
{
    if (const auto found = answers_.find(view); found != answers_.end())
        return found->second;

    std::string sPath(view);
    Answer answer{PathState::Missing, false};
    const std::optional<std::string_view> folder = FolderOf(view);
    if (view.find_first_of("*?") != std::string_view::npos) {
        answer.state = PathState::Unknown; // a pattern names no one file
    } else if (folder && notFolders_.find(*folder) != notFolders_.end()) {
        // Nothing lies in it: a deleted program's folder answers for all its files.
    } else {
        // One attribute query answers whether anything is there.
        const DWORD attributes = ::GetFileAttributesA(sPath.c_str());
        const DWORD error = attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_SUCCESS;
        if (attributes != INVALID_FILE_ATTRIBUTES)
            answer = {PathState::Exists, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
        else if (!IsPlainMissing(error))
            answer.state = PathState::Unknown;
        // Windows tells when the path's folder is not one: no folder there, or a file.
        if (error == ERROR_PATH_NOT_FOUND && folder)
            notFolders_.emplace(*folder);
    }
    if (answers_.size() >= kRememberedPaths) {
        answers_.clear();
        notFolders_.clear();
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
