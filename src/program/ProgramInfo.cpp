/*
 * Finds the running program's folder and version through the Win32 module-path and
 * version-resource calls, and builds the About title from them. ProgramFolder passes the module
 * path to FolderOfProgramFile, which cuts at the last "\" or "/".
 */
#include "program/ProgramInfo.h"

#include <windows.h>

#include <vector>

namespace zarnex {

std::string FolderOfProgramFile(std::string_view sProgramFile)
{
    const size_t separator = sProgramFile.find_last_of("\\/");
    if (separator == std::string_view::npos)
        return {};
    std::string folder(sProgramFile.substr(0, separator));
    // A bare "C:" would mean the drive's current folder, not its root, hence the added separator.
    if (folder.size() == 2 && folder[1] == ':')
        folder += '\\';
    return folder;
}

std::string ProgramFolder()
{
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer size means the path was cut short, so the buffer doubles
        // (260, 520, ...) and the call repeats.
        if (length < path.size())
            return FolderOfProgramFile(std::string_view(path.data(), length));
        path.resize(path.size() * 2);
    }
}

ProgramVersion CurrentVersion()
{
    wchar_t path[MAX_PATH] = {};
    if (::GetModuleFileNameW(nullptr, path, MAX_PATH) == 0)
        return {};
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0)
        return {};
    std::vector<unsigned char> data(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!::GetFileVersionInfoW(path, 0, size, data.data()) ||
        !::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || info == nullptr)
        return {};
    // Revision is the third field, the high word of the low half; the fourth field is dropped.
    return {HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS)};
}

std::string AboutTitle(const ProgramVersion& version)
{
    return std::string(kAppTitle) + " " + std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
           std::to_string(version.Revision);
}

} // namespace zarnex
