/*
 * Helpers over the native key opener. OpenKey turns a UTF-8 path into a key owner and returns an
 * empty owner instead of throwing. OpenParentOf splits a path into an opened parent and the last
 * name, so a caller can act on a key through its parent. LittleEndianInt32 builds registry
 * integers from raw bytes.
 */
#include "registry/RegKey.h"

#include "registry/NativeKey.h"
#include "win/Text.h"

#include <cstdint>

namespace zarnex {

UniqueHKey OpenKey(HKEY hParent, const std::string& sPath, REGSAM access, DWORD options) noexcept
{
    // Any exception, such as one from the conversion, becomes the empty owner, which lets the
    // function stay noexcept.
    try {
        return OpenKeyPath(hParent, Widen(sPath), access, options);
    } catch (...) {
        return {};
    }
}

std::optional<ParentAndName> OpenParentOf(HKEY hParent, const std::string& sPath, REGSAM access, LONG* error)
{
    std::wstring path = Widen(sPath);
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    const size_t last = path.rfind(L'\\');
    ParentAndName found;
    // For "A\B\C\" the trailing backslash is stripped, the name becomes "C" and "A\B" is opened as
    // the parent; a path without a backslash leaves hParent as the parent.
    found.name = last == std::wstring::npos ? path : path.substr(last + 1);
    if (found.name.empty()) {
        if (error)
            *error = ERROR_INVALID_PARAMETER;
        return std::nullopt;
    }
    if (last != std::wstring::npos) {
        found.opened = OpenKeyPath(hParent, std::wstring_view(path).substr(0, last), access, 0, error);
        if (!found.opened)
            return std::nullopt;
    }
    found.parent = found.opened ? found.opened.get() : hParent;
    return found;
}

std::int32_t LittleEndianInt32(const unsigned char* data, size_t n) noexcept
{
    std::uint32_t value = 0;
    // Bytes 01 02 with n = 2 give 0x0201 = 513; n = 0 gives 0.
    for (size_t i = 0; i < 4 && i < n; ++i)
        value |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    return static_cast<std::int32_t>(value);
}

} // namespace zarnex
