#pragma once
// The other ways a text spells a drive path, written the usual way before it is read:
//   C:/App/app.exe              forward slashes
//   file:///C:/App/app.html     a file address (%20 for a space)
//   res://C:\App\app.dll/x.htm  a resource in a program or library: the library
//   \\?\C:\App\app.exe          the long-path and the native prefixes
//   \??\C:\App\app.sys
//   C:\Windows\Sysnative\x.dll  System32 as a 32-bit program reaches it

#include <optional>
#include <string>
#include <string_view>

namespace zarnex {

// The text with its path spelt the usual way; nothing when it needs no change.
[[nodiscard]] std::optional<std::string> UsualPathSpelling(std::string_view text);

// A drive path with the short names of its folders that are there written long
// ("C:\PROGRA~1\Vendor\App" is "C:\Program Files\Vendor\App"); nothing when it holds no
// short name, or none that can be read (a short name of a folder that is gone).
[[nodiscard]] std::optional<std::string> LongPathSpelling(std::string_view path);

} // namespace zarnex
