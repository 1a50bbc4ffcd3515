#pragma once
// Opening a key by path, shared by the registry layer and the search engine.

#include "win/UniqueHandle.h"

#include <string>

namespace zarnex {

// Opens sPath below hParent with the given access and options (REG_OPTION_OPEN_LINK
// opens a link key itself, not its target); an empty owner when the open fails.
// A trailing backslash names the same key, as it does on Windows itself. The path is
// UTF-8 and may be of any length the platform holds.
[[nodiscard]] UniqueHKey OpenKey(HKEY hParent, const std::string& sPath, REGSAM access, DWORD options = 0) noexcept;

// Reads a little-endian signed 32-bit integer from the first four of n bytes; the
// bytes beyond n count as zero.
[[nodiscard]] std::int32_t LittleEndianInt32(const unsigned char* data, size_t n) noexcept;

} // namespace zarnex
