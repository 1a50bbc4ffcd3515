#pragma once
// Whole trees read, written and deleted through handles, never through a link: a key
// opened as itself (REG_OPTION_OPEN_LINK) is what is read or deleted, whatever another
// program links, renames or adds meanwhile. Reads are taken twice until they agree,
// so that an entry added while a key is read is never skipped.

#include "registry/EntrySnapshot.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnex {

// Opens the sub key `name` of parent as itself, for reading, writing and deleting.
[[nodiscard]] UniqueHKey OpenOwnKey(HKEY parent, const std::wstring& name, LONG* error = nullptr) noexcept;

// The key's values and its sub keys' names, read until two reads agree (a value or key
// added while it is read would otherwise move the others and be skipped). Nothing when
// the key cannot be read, or keeps changing.
struct KeyContents {
    std::vector<StoredValue> Values;  // by name, in the order of their names
    std::vector<std::wstring> SubKeys; // in the order of their names
    friend bool operator==(const KeyContents&, const KeyContents&) = default;
};
[[nodiscard]] std::optional<KeyContents> ReadSettled(HKEY key);

// The whole tree below an open key, with names of any form and links as the link keys
// themselves (their SymbolicLinkValue, not their targets), each key read settled.
// Nothing when a part cannot be read.
[[nodiscard]] std::optional<EntrySnapshot> SnapshotAnyTree(HKEY key, std::wstring name);

// Writes the tree as key `name` below parent, as WriteTree does, and overwrites the
// values that differ from `previous` (a tree written before from the same source): what
// a program wrote under `name` itself stays, what changed at the source since wins. A
// link key in the tree is made a link again.
[[nodiscard]] LONG WriteTreeOver(HKEY parent, const std::wstring& name, const EntrySnapshot& tree,
                                 const EntrySnapshot* previous);

// Deletes everything below the key and the key, bottom-up, each sub key opened as
// itself (a link is deleted, not followed) and deleted only when its stored name lies
// within `tree`. ERROR_SUCCESS, or the first failure.
[[nodiscard]] LONG DeleteTreeWithin(HKEY key, std::wstring_view tree);

} // namespace zarnex
