#pragma once
// Folders that many programs keep their own folders in: a drive's root, Windows,
// Program Files, ProgramData, the users' profiles, AppData and its parts, Temp, the
// user's documents. A program's own folder below one of them that is gone means the
// program is gone; a folder missing below a program's own folder that is there may
// simply not be made yet.

#include <string_view>

namespace zarnex {

// True for such a folder, by its path ("C:\Program Files", "C:\users\ann\AppData\Local"),
// letter case ignored.
[[nodiscard]] bool IsSharedFolder(std::string_view folder) noexcept;

} // namespace zarnex
