#include "registry/RegKey.h"

#include <cstdint>

namespace zarnex {

UniqueHKey OpenKey(HKEY hParent, const std::string& sPath, REGSAM access, DWORD options) noexcept
{
    // Key names cannot hold a backslash, so trailing ones are only separators.
    // Windows accepts them; trimming makes every platform name the same key.
    size_t length = sPath.size();
    while (length > 0 && sPath[length - 1] == '\\')
        --length;
    std::string path;
    try {
        path.assign(sPath, 0, length);
    } catch (...) {
        return {};
    }

    HKEY opened = nullptr;
    if (::RegOpenKeyExA(hParent, path.c_str(), options, access, &opened) != ERROR_SUCCESS)
        return {};
    return UniqueHKey(opened);
}

std::int32_t LittleEndianInt32(const unsigned char* data, size_t n) noexcept
{
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4 && i < n; ++i)
        value |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    return static_cast<std::int32_t>(value);
}

} // namespace zarnex
