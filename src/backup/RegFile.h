#pragma once
// Files in the registry editor's own format ("Windows Registry Editor Version
// 5.00", UTF-16LE with a byte-order mark), which the editor imports as they are.

#include "registry/EntrySnapshot.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnex {

// Each entry under its key's header, a whole key's sub keys after it under their
// own; every value with its exact type and data.
[[nodiscard]] std::wstring RegFileText(const std::vector<EntrySnapshot>& entries);

// One key's header and the values written under it, and the note a comment line before it
// carried ("; Program: Fenwick Studio": the program that left an undo file's entry), which
// the registry editor passes over. Two sections are the same when their keys and values are.
struct RegFileSection {
    std::wstring Key;
    std::vector<StoredValue> Values;
    std::wstring Program = {};
    friend bool operator==(const RegFileSection& a, const RegFileSection& b)
    {
        return a.Key == b.Key && a.Values == b.Values;
    }
};

// The sections a file of RegFileText holds, in order, as the editor would import
// them; nothing when the text is not of that form. `yield` is called every few thousand
// lines (a window answers meanwhile when it asks the clock and runs its messages).
[[nodiscard]] std::optional<std::vector<RegFileSection>> ParseRegFileText(std::wstring_view text,
                                                                        const std::function<void()>& yield = {});

// The sections RegFileText writes for the entries.
[[nodiscard]] std::vector<RegFileSection> RegFileSections(const std::vector<EntrySnapshot>& entries);

// True when the file is whole: in the editor's format from its header to the empty
// line after its last key, every value complete. A file cut short anywhere, or with
// anything else in it, is not. `yield` as ParseRegFileText calls it.
[[nodiscard]] bool IsWholeRegFile(const std::string& path, const std::function<void()>& yield = {});

// The text of a file written by WriteRegFile; nothing when it cannot be read.
[[nodiscard]] std::optional<std::wstring> ReadRegFile(const std::string& path);

// True when the registry editor imports the value as it stands. A string whose last
// whole character is no NUL is not: the platform's RegSetValueEx, which the editor
// calls, adds a NUL to a string it takes for one whose writer forgot it, whatever the
// file says (and Wine's drops an odd byte after it). No undo file can give such a
// value back byte for byte.
[[nodiscard]] bool ImportsExactly(const StoredValue& value) noexcept;

// True when every value of the entry, and of the keys below it, imports exactly.
[[nodiscard]] bool ImportsExactly(const EntrySnapshot& entry) noexcept;

// Writes the entries as RegFileText does to a new file, a piece at a time, so that a
// value of any size is never held as text whole: whole, or not at all; each entry after
// a comment line naming its program, where `programs` (by entry) names one. The empty
// text on success, otherwise what went wrong. `yield` is called after each entry (a
// window answers meanwhile when it asks the clock and runs its messages now and then).
[[nodiscard]] std::string WriteRegFile(const std::string& path, const std::vector<const EntrySnapshot*>& entries,
                                       const std::function<void()>& yield = {},
                                       const std::vector<std::string>& programs = {});

// True when the file holds exactly the entries, as WriteRegFile writes them and the
// editor would import them (every key, value name, type and byte), read back a line
// at a time. `yield` is called after each entry.
[[nodiscard]] bool RegFileHolds(const std::string& path, const std::vector<const EntrySnapshot*>& entries,
                                const std::function<void()>& yield = {},
                                const std::vector<std::string>& programs = {});

// Writes the text, with its byte-order mark, to a new file: whole, or not at all.
// The empty text on success, otherwise what went wrong.
[[nodiscard]] std::string WriteRegFile(const std::string& path, const std::wstring& text);

} // namespace zarnex
