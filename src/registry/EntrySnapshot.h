#pragma once
// A registry entry as it stands, byte for byte: one value, or a key with its values.
// Removal compares one taken just before deleting with the one written to the undo
// file, so that nothing is deleted that the undo file does not hold.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace zarnex {

struct ValueData {
    std::wstring Name; // empty for the default value
    DWORD Type = REG_NONE;
    std::vector<unsigned char> Bytes; // as the registry stores them (strings in UTF-16)
    friend bool operator==(const ValueData&, const ValueData&) = default;
};

struct EntrySnapshot {
    std::wstring Key;              // root name, "\", key path: as a .reg file names it
    bool WholeKey = false;         // a key row: the key with all its values
    std::vector<ValueData> Values; // one for a value row
    friend bool operator==(const EntrySnapshot&, const EntrySnapshot&) = default;
};

// One value; nothing when the key or the value is gone.
[[nodiscard]] std::optional<EntrySnapshot> SnapshotValue(HKEY root, const std::string& rootName,
                                                         const std::string& keyPath, const std::string& valueName);

// A key and its values; nothing when it is gone or holds sub keys.
[[nodiscard]] std::optional<EntrySnapshot> SnapshotKey(HKEY root, const std::string& rootName,
                                                       const std::string& keyPath);

} // namespace zarnex
