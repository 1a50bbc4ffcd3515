#pragma once
// What a key's place in the registry tells the scan about the values it holds.
// Roots are given by name ("HKEY_LOCAL_MACHINE"), key paths below them.

#include "readings/VariableExpansion.h"

#include <optional>
#include <string>
#include <string_view>

namespace zarnex {

// The path a value name in a list kept by file name stands for (see Places.h): the shell's cache adds the
// property to the path ("C:\App\app.exe.FriendlyAppName"), Explorer's usage lists start it with a known
// folder's id ("{6D809377-...}\App\app.exe" is in Program Files). Empty for a known folder this
// machine does not have.
[[nodiscard]] std::string FileOfValueName(std::string_view valueName);

// The value that holds Windows Installer's descriptor when the key is one the
// Installer may advertise (a verb's "command", a class's "InprocServer32" or
// "LocalServer32"): the key's own name. Empty for any other key.
[[nodiscard]] std::string_view AdvertisedValueName(std::string_view keyPath) noexcept;

// True when a path in a value under this key belongs to a 32-bit program.
[[nodiscard]] bool IsWow64KeyPath(std::string_view keyPath) noexcept;

// The path of a key below the classes it lies in (HKEY_CLASSES_ROOT, the machine's and
// the users' Software\Classes, an account's "<SID>_Classes"): ".txt", "CLSID\{...}".
// Nothing for a key outside the classes.
[[nodiscard]] std::optional<std::string_view> ClassesPath(std::string_view rootName, std::string_view keyPath) noexcept;

// True for keys outside Wow6432Node that 32-bit programs read as well: the users'
// software keys, and the parts of the classes and of the machine's software keys
// that both views share.
[[nodiscard]] bool IsSharedByBothViews(std::string_view rootName, std::string_view keyPath) noexcept;

// True for the current user's own keys: HKEY_CURRENT_USER, and their keys under
// HKEY_USERS.
[[nodiscard]] bool IsCurrentUserKey(std::string_view rootName, std::string_view keyPath);

// True for a key a program keeps for itself: below the Software key of the machine or
// of an account (either view), under a vendor's or a program's own name, not one that
// Windows or a platform every program shares defines (Microsoft, Classes, Policies, ...).
[[nodiscard]] bool IsProgramsOwnKey(std::string_view rootName, std::string_view keyPath);

// Where a value under this key was found, for expanding its variables.
[[nodiscard]] ValueScope ScopeOf(std::string_view rootName, std::string_view keyPath);

} // namespace zarnex
