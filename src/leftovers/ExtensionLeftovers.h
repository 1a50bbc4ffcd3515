#pragma once
// An extension that names a file type going whole loses that name: its default value,
// and the type's values in its OpenWithProgids and OpenWithList keys. It goes whole
// itself when nothing else is left in it but what only describes its files (its
// Content Type and PerceivedType).

#include "entries/ResultRow.h"
#include "leftovers/LeftoverShapes.h"
#include "registry/EntrySnapshot.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zarnex {

// An extension's values that name a file type in `removed` (lower-case names), and
// whether anything else is left in it once they are gone.
struct ExtensionLeftover {
    std::vector<ResultRow> values; // the default value, OpenWithProgids and OpenWithList values
    bool nothingElse = false;
};

// Judges an extension key, read whole, against the file types in `removed`.
[[nodiscard]] ExtensionLeftover JudgeExtension(const std::string& rootName, const EntrySnapshot& extension,
                                               const std::set<std::string>& removed);

// The extensions of a classes key (".txt", ...) that name one of the file types.
[[nodiscard]] std::vector<std::pair<Place, ExtensionLeftover>> ExtensionsNaming(const std::string& rootName,
                                                                                const std::string& classesRoot,
                                                                                const std::set<std::string>& removed);

} // namespace zarnex
