#include "readings/SharedFolders.h"

#include "win/Text.h"

#include <array>

namespace zarnex {

namespace {

// The names such folders go by, on every Windows since XP and under Wine.
constexpr std::array<std::string_view, 27> kSharedNames = {
    "windows", "system32", "syswow64",
    "program files", "program files (x86)", "common files",
    "programdata", "users", "documents and settings", "all users", "public", "default",
    "appdata", "roaming", "local", "locallow", "programs", "application data", "local settings",
    "temp", "tmp",
    "documents", "my documents", "desktop", "downloads", "music", "pictures",
};

// The folders that hold the users' profiles.
constexpr std::array<std::string_view, 2> kProfileHolders = {"users", "documents and settings"};

} // namespace

bool IsSharedFolder(std::string_view folder) noexcept
{
    while (!folder.empty() && folder.back() == '\\')
        folder.remove_suffix(1);
    const size_t slash = folder.rfind('\\');
    if (slash == std::string_view::npos)
        return folder.size() == 2 && folder[1] == ':'; // a drive's root
    const std::string_view name = folder.substr(slash + 1);
    const std::string_view parent = folder.substr(0, slash);
    const std::string_view parentName = parent.substr(parent.rfind('\\') == std::string_view::npos ? 0 : parent.rfind('\\') + 1);
    // A profile: C:\Users\<name>.
    return IsAmongIgnoringAsciiCase(name, kSharedNames) || IsAmongIgnoringAsciiCase(parentName, kProfileHolders);
}

} // namespace zarnex
