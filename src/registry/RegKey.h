#pragma once
// Opening a key by path, shared by the registry layer and the search engine.

#include "win/UniqueHandle.h"

#include <optional>
#include <string>

namespace zarnex {

// Opens sPath below hParent with the given access and options (REG_OPTION_OPEN_LINK
// opens a link key itself, not its target); an empty owner when the open fails.
// A trailing backslash names the same key, as it does on Windows itself. The path is
// UTF-8 and may be of any length the platform holds.
[[nodiscard]] UniqueHKey OpenKey(HKEY hParent, const std::string& sPath, REGSAM access, DWORD options = 0) noexcept;

// A key's parent, opened below hParent with `access` (hParent itself for a key right
// below it), and the key's own name. Nothing when the path names no key below hParent
// or the parent cannot be opened; *error says why.
struct ParentAndName {
    UniqueHKey opened; // owns the parent when it had to be opened
    HKEY parent = nullptr;
    std::wstring name;
};
[[nodiscard]] std::optional<ParentAndName> OpenParentOf(HKEY hParent, const std::string& sPath, REGSAM access,
                                                        LONG* error = nullptr);

// Reads a little-endian signed 32-bit integer from the first four of n bytes; the
// bytes beyond n count as zero.
[[nodiscard]] std::int32_t LittleEndianInt32(const unsigned char* data, size_t n) noexcept;

} // namespace zarnex
