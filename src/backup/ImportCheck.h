#pragma once
// What a restore did, told from the registry itself: after an undo file's entries are
// written back, every value of theirs is looked for as the file writes it. (A whole
// registry's backup is not: some of its keys change all the time.)

#include "backup/RegFile.h"

#include <functional>
#include <string>
#include <vector>

namespace zarnex {

// The file's entries the registry does not hold as the file writes them: "ROOT\key"
// for a key that is not there, "ROOT\key "name"" for a value missing or different.
// `yield` is called every few milliseconds, to keep a window answering.
[[nodiscard]] std::vector<std::string> NotAsTheFileHolds(const std::vector<RegFileSection>& sections,
                                                         const std::function<void()>& yield = {});

} // namespace zarnex
