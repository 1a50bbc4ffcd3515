#pragma once
// A registry entry as it stands, byte for byte: one value, or a key with everything
// in it. Removal compares one taken just before deleting with the one written to the
// undo file, so that nothing is deleted that the undo file does not hold.

#include "registry/NativeKey.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnex {

struct EntrySnapshot {
    std::wstring Key;                   // root name, "\", key path: as a .reg file names it
    bool WholeKey = false;              // a key row: the key with all it holds
    std::vector<StoredValue> Values;    // one for a value row
    std::vector<EntrySnapshot> SubKeys; // a whole key's sub keys, each with all it holds
    friend bool operator==(const EntrySnapshot&, const EntrySnapshot&) = default;
};

// Writes the tree as key `name` below parent: created when missing, each value the
// key lacks written exactly as the snapshot holds it (what is there already stays),
// the same for every sub key. ERROR_SUCCESS, or the first failure.
[[nodiscard]] LONG WriteTree(HKEY parent, const std::wstring& name, const EntrySnapshot& tree);

// A sub key's own name, the last part of its path (UTF-8).
[[nodiscard]] std::string SubKeyName(const EntrySnapshot& key);

// The sub key of that name, letter case of A-Z ignored; nothing when there is none.
[[nodiscard]] const EntrySnapshot* SubKeyNamed(const EntrySnapshot& key, std::string_view name);

// One value; nothing when the key or the value is gone or cannot be read.
[[nodiscard]] std::optional<EntrySnapshot> SnapshotValue(HKEY root, const std::string& rootName,
                                                         const std::string& keyPath, const std::string& valueName);

// A key with its values and its sub keys' trees; nothing when it is gone, or when any
// part of it cannot be read or written back exactly (a name a .reg file cannot carry,
// a link, keys nested deeper than the platform allows).
[[nodiscard]] std::optional<EntrySnapshot> SnapshotKey(HKEY root, const std::string& rootName,
                                                       const std::string& keyPath);

// The same, given up early: `worth` is asked of each key of the tree once its values
// are read, before its sub keys, and the read ends with nothing at the first key it
// turns down (a judgement of the whole tree that one key can decide reads no more); an
// empty `worth` reads it all.
[[nodiscard]] std::optional<EntrySnapshot> SnapshotKeyWhile(HKEY root, const std::string& rootName,
                                                            const std::string& keyPath,
                                                            const std::function<bool(const EntrySnapshot&)>& worth);

// The same for a key already open (as itself, REG_OPTION_OPEN_LINK), named `name` in
// the snapshot: a key set aside under another name compares with the one it was.
[[nodiscard]] std::optional<EntrySnapshot> SnapshotOpenKey(HKEY key, std::wstring name);

} // namespace zarnex
