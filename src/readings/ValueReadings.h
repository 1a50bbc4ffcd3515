#pragma once
// A value read as its place says (Places.h): a command line's program or the file its
// host runs, every file of a list, a needed file (a bare name where its reader looks),
// the file a value's name is, a help index's file in the folder its data names; a value
// in no known place by its text's shape (MissingFileRule.h). Folders, rules, policy and
// what Windows needs to start are never read as files.

#include "readings/PathLookup.h"
#include "readings/Places.h"
#include "readings/VariableExpansion.h"

#include <string>
#include <string_view>

namespace zarnex {

// True when the reading judges the value by its name as well as its data (a file kept by
// its name), not by its data alone.
[[nodiscard]] bool TakesValueName(Reading reading) noexcept;

// True when the value, read as `reading` says, names a missing file; the missing file
// goes to *missing.
[[nodiscard]] bool ValueNamesMissingFile(Reading reading, std::string_view valueName, const std::string& text,
                                         const ValueScope& scope, PathLookup& lookup, std::string* missing = nullptr);

// True when the value root\keyPath "valueName" with this text names a missing file, read
// as its place says: its name in the lists that keep files by name, else its data as the
// scan renders it. The places never listed, and the keys Windows Installer advertises,
// are not. `lookup` remembers the paths seen during one scan.
[[nodiscard]] bool IsMissingFileValue(const std::string& rootName, const std::string& keyPath,
                                      const std::string& valueName, const std::string& valueText,
                                      PathLookup& lookup, std::string* missing = nullptr);
// The same, the place's reading already known (ReadingOf of the same value).
[[nodiscard]] bool IsMissingFileValue(Reading reading, const std::string& rootName, const std::string& keyPath,
                                      const std::string& valueName, const std::string& valueText,
                                      PathLookup& lookup, std::string* missing = nullptr);

} // namespace zarnex
