#pragma once
// The two kinds of invalid entry a scan lists, as rows of the results list.

#include "registry/RegistryRoutines.h"
#include "scan/MissingFileRule.h"
#include "scan/ResultsList.h"

#include <optional>
#include <string>
#include <vector>

namespace zarnex {

// True when the direct sub key name of HKEY_CLASSES_ROOT is a file extension that
// carries nothing: no non-empty default value, no sub key, no value that reads as
// non-empty text. A key that cannot be read is not known to be empty.
[[nodiscard]] bool IsEmptyExtensionKey(RegistryRoutines& registry, const std::string& name);

// The empty extension keys under HKEY_CLASSES_ROOT, in the order the registry lists them.
[[nodiscard]] std::vector<ResultRow> FindEmptyExtensionRows();

// True when a path in a value under this key belongs to a 32-bit program.
[[nodiscard]] bool IsWow64KeyPath(const std::string& sKey);

// The row for a value the search reported, when its text names a missing file.
// lookup remembers the paths seen during one scan.
[[nodiscard]] std::optional<ResultRow> MissingFileRow(const std::string& sRootKey, const std::string& sKey,
                                                      const std::string& sValueN, const std::string& sValue,
                                                      PathLookup& lookup);

} // namespace zarnex
