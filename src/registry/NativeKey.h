#pragma once
// What only the native API tells about a key: the name it is stored under, whether
// it is a link, and its values' data exactly as stored. The documented functions
// round some of this off: Wine's RegQueryValueExW and RegEnumValueW add a NUL to a
// string stored without one, so a copy made through them would come back longer.

#include "win/UniqueHandle.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnex {

// The name the kernel gives an opened key ("\REGISTRY\MACHINE\SOFTWARE"); empty when
// it cannot tell (the predefined handles themselves have none).
[[nodiscard]] std::wstring StoredKeyName(HKEY key);

// A predefined root's stored name, learnt from its first sub key; empty for a root
// without sub keys.
[[nodiscard]] std::wstring StoredRootName(HKEY root);

// True when the stored name `name` is `tree` or a key below it, compared as stored
// names are (letter case ignored).
[[nodiscard]] bool IsWithinTree(std::wstring_view name, std::wstring_view tree) noexcept;

// True when neither tree lies within the other.
[[nodiscard]] bool AreDisjointTrees(std::wstring_view a, std::wstring_view b) noexcept;

// Whether the key opened as itself (REG_OPTION_OPEN_LINK) under parent by `name` is a
// link, and where it leads: the platform decides, by the key's flags where it keeps
// them, else by opening the key again through the link and comparing names. Nothing
// for a key that is no link; an empty target for a link whose target is not there.
struct LinkKey {
    std::wstring Target;
};
[[nodiscard]] std::optional<LinkKey> AsLink(HKEY parent, std::wstring_view name, HKEY openedAsItself);

// One value's type and data exactly as stored. ERROR_SUCCESS, ERROR_FILE_NOT_FOUND
// when there is no such value, or why it could not be read.
struct StoredValue {
    std::wstring Name;
    DWORD Type = REG_NONE;
    std::vector<unsigned char> Bytes;
    friend bool operator==(const StoredValue&, const StoredValue&) = default;
};
[[nodiscard]] LONG ReadStoredValue(HKEY key, std::wstring_view name, StoredValue& value);

// A value that holds nothing: no data, or a text of NULs only (an empty string, an
// installer's key-path marker).
[[nodiscard]] bool HoldsNothing(DWORD type, const unsigned char* data, size_t size) noexcept;
[[nodiscard]] inline bool HoldsNothing(const StoredValue& value) noexcept
{
    return HoldsNothing(value.Type, value.Bytes.data(), value.Bytes.size());
}

// Writes one value exactly as given (the documented call may add a NUL to a string
// stored without one). ERROR_SUCCESS, or why it could not be written.
[[nodiscard]] LONG WriteStoredValue(HKEY key, const StoredValue& value);

// The value at `index`, its name counted (a NUL inside it stays). ERROR_NO_MORE_ITEMS
// past the last one.
[[nodiscard]] LONG EnumStoredValue(HKEY key, DWORD index, StoredValue& value);

// Opens a key below parent by a path of any length: in one call where the platform
// takes the whole path, else component by component, each below the last.
[[nodiscard]] UniqueHKey OpenKeyPath(HKEY parent, std::wstring_view path, REGSAM access, DWORD options = 0,
                                     LONG* error = nullptr) noexcept;

// Deletes the key through its handle (opened as itself, with DELETE access): a link key
// is deleted itself, never its target. The key must hold no sub keys.
[[nodiscard]] LONG DeleteOpenKey(HKEY key) noexcept;

} // namespace zarnex
