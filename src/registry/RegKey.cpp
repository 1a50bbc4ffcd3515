#include "registry/RegKey.h"

#include "registry/NativeKey.h"
#include "win/Text.h"

#include <cstdint>

namespace zarnex {

UniqueHKey OpenKey(HKEY hParent, const std::string& sPath, REGSAM access, DWORD options) noexcept
{
    try {
        return OpenKeyPath(hParent, Widen(sPath), access, options);
    } catch (...) {
        return {};
    }
}

std::int32_t LittleEndianInt32(const unsigned char* data, size_t n) noexcept
{
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4 && i < n; ++i)
        value |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    return static_cast<std::int32_t>(value);
}

} // namespace zarnex
