#pragma once
// An undo file read as the entries its removal took: each value, and each key that went
// whole with everything below it, to be shown, chosen and written back one by one.
//
// The file marks no entry: a removal writes each under its own header, a key that went
// whole followed by the sections of its sub keys. A section is a whole key when sections
// below it follow, or when it holds no value or several (a value's entry holds one), or
// only a default value that holds nothing (no removal takes such a value alone). A
// section of one value with nothing below is read as that value: written back, the two
// are the same. (A value of a key followed by a key below it that went whole reads as
// one whole key: the two come back together.)

#include "backup/RegFile.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace zarnex {

struct UndoEntry {
    bool WholeKey = false;
    std::string Program;                  // the program that left it, as the file notes it; empty when none
    std::wstring Key;                     // "HKEY_CURRENT_USER\Software\App", as the file names it
    std::vector<RegFileSection> Sections; // the entry's own section, then those below it

    // A value entry's value; nothing for a whole key.
    [[nodiscard]] const StoredValue* Value() const noexcept
    {
        return WholeKey || Sections.empty() || Sections.front().Values.empty() ? nullptr
                                                                              : &Sections.front().Values.front();
    }
};

// The entries of an undo file's sections, in the file's order.
[[nodiscard]] std::vector<UndoEntry> UndoEntriesOf(std::vector<RegFileSection> sections);

// The entry as one line (UTF-8): "ROOT\key" for a whole key, "ROOT\key "name"" for a value.
[[nodiscard]] std::string UndoEntryName(const UndoEntry& entry);

// True when the entry is there again: its key (a whole key), or its value.
[[nodiscard]] bool ExistsNow(const UndoEntry& entry);

// True when the entry is there exactly as the file holds it: every value of its sections,
// with its type and data (what an earlier restore wrote back).
[[nodiscard]] bool IsAsTheFileHoldsIt(const UndoEntry& entry);

// True for the name of an undo file: a removal's ("Removed(...).reg") or a restore's
// ("Replaced(...).reg", what it overwrote).
[[nodiscard]] bool IsUndoFileName(std::string_view name) noexcept;

// The name of a restore's own undo file begins so, as a removal's begins "Removed(".
inline constexpr char kReplacedPrefix[] = "Replaced";

// Where a file's key name ("HKEY_CURRENT_USER\Software\App") lies: its root, the root's
// name and the path below it; nothing for a root the registry lacks, or a root alone.
struct KeyPlace {
    HKEY root = nullptr;
    std::string rootName;
    std::string path;
};
[[nodiscard]] std::optional<KeyPlace> PlaceOfKeyName(std::wstring_view key);

} // namespace zarnex
