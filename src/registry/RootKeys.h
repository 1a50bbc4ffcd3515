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
    std::string_view ShortName; // as reg.exe and most guides spell it ("HKCU"); empty for none
};

// In the order a search over all roots visits them.
extern const std::array<RootKey, 7> kRootKeys;

// The root's name, or the empty text for any handle that is not a predefined root.
[[nodiscard]] std::string RootKeyName(HKEY hKey);

// The root whose name equals sName exactly (case-sensitive), if any.
[[nodiscard]] std::optional<HKEY> RootKeyFromName(std::string_view sName);

// The root's short name ("HKCU" for "HKEY_CURRENT_USER"), or its name when it has none.
[[nodiscard]] std::string_view ShortRootName(std::string_view name) noexcept;

// The name of the root a user spelled: its name or its short name, letter case ignored
// ("hkcu" is "HKEY_CURRENT_USER"); empty for no root.
[[nodiscard]] std::string_view RootNameSpelled(std::string_view spelling) noexcept;

} // namespace zarnex
