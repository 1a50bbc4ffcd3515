#pragma once
// What a key's place in the registry tells the scan about the values it holds.
// Roots are given by name ("HKEY_LOCAL_MACHINE"), key paths below them.

#include "scan/VariableExpansion.h"

#include <string>
#include <string_view>

namespace zarnex {

// Windows Installer's own bookkeeping (its products, components and patches). A
// product the Installer still holds is removed by uninstalling it; editing this data
// breaks its repair and uninstall, so nothing here is ever listed.
[[nodiscard]] bool IsInstallerData(std::string_view rootName, std::string_view keyPath) noexcept;

// The lists where Windows keeps files by name: each value's name is a path (shared
// DLLs, compatibility settings, the shell's cache of program names).
[[nodiscard]] bool KeepsFilesByName(std::string_view keyPath) noexcept;

// The path a value name in such a list stands for: the shell's cache adds the
// property to the path ("C:\App\app.exe.FriendlyAppName").
[[nodiscard]] std::string FileOfValueName(std::string_view valueName);

// True when a path in a value under this key belongs to a 32-bit program.
[[nodiscard]] bool IsWow64KeyPath(std::string_view keyPath) noexcept;

// True for the current user's own keys: HKEY_CURRENT_USER, and their keys under
// HKEY_USERS.
[[nodiscard]] bool IsCurrentUserKey(std::string_view rootName, std::string_view keyPath);

// Where a value under this key was found, for expanding its variables.
[[nodiscard]] ValueScope ScopeOf(std::string_view rootName, std::string_view keyPath);

} // namespace zarnex
