#pragma once
// The row a scan produces: what was found (a key, or a value with its data), where
// (its root and the exact path and name it was found under), its kind, and whether the
// user ticked it. Why it is listed is told from these (WhyListed); the results list
// only shows rows.

#include <windows.h>

#include "entries/EntryKinds.h"

#include <string>

namespace zarnex {

enum class RowKind { Key, Value };

struct ResultRow {
    RowKind Kind = RowKind::Value;
    HKEY Root = nullptr;
    std::string RootName;  // column 1
    std::string KeyPath;   // column 2
    std::string ValueName; // column 3 of a value row; empty for a default value
    std::string ValueText; // column 4 of a value row; a multi-string's strings between NULs
    bool Ticked = false;
    // What kind of entry it is, for a reader (see WhyListed).
    EntryKind Type = EntryKind::OtherValue;
    // The program that left it, when the scan can tell (see ProgramOwners.h); empty when none.
    std::string Program = {};

    // The texts of its six columns, in English: root, key, value name, value (a key row
    // shows "N/A" for name and value), its kind and its program.
    [[nodiscard]] std::string Column(int column) const;
};

// Where an entry lives, as one line: root\key path, and for a value its name in
// quotes ("" for the default value).
[[nodiscard]] std::string EntryName(const ResultRow& row);

} // namespace zarnex
