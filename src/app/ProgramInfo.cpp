/*
 * Finds the folder holding the running program: ProgramFolder asks Windows for the module's path,
 * growing its buffer until the whole name fits, and FolderOfProgramFile cuts it at the last
 * separator.
 */
#include "app/ProgramInfo.h"

#include <windows.h>

#include <vector>

namespace zarnex {

std::string FolderOfProgramFile(std::string_view sProgramFile)
{
    const size_t separator = sProgramFile.find_last_of("\\/");
    if (separator == std::string_view::npos)
        return {};
    std::string folder(sProgramFile.substr(0, separator));
    // A drive root keeps its backslash: "C:\zarnex.exe" gives "C:\", not "C:".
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
        // A length equal to the buffer's size means the name was cut, so the buffer doubles (260,
        // 520, ...) and the call repeats.
        if (length < path.size())
            return FolderOfProgramFile(std::string_view(path.data(), length));
        path.resize(path.size() * 2);
    }
}

} // namespace zarnex
