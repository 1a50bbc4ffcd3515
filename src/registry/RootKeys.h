#pragma once
// The seven predefined registry roots, carried as their handles and shown by name.

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zarnex {

struct RootKey {
    HKEY hKey;
    std::string_view Name;
};

// In the order a search over all roots visits them.
extern const std::array<RootKey, 7> kRootKeys;

// The root's name, or the empty text for any handle that is not a predefined root.
[[nodiscard]] std::string RootKeyName(HKEY hKey);

// The root whose name equals sName exactly (case-sensitive), if any.
[[nodiscard]] std::optional<HKEY> RootKeyFromName(std::string_view sName);

} // namespace zarnex
