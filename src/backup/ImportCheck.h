#pragma once
// What an import did, told from the registry itself: the registry editor's exit code
// says nothing (Wine's is 0 even when it was killed part-way), so after an undo file's
// import every value of the file is looked for, as the file writes it. (A whole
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

// How many entries an undo file brings back, counted as its removal counted them: a
// key that went whole is one entry, whatever it held; a value is one.
[[nodiscard]] size_t EntriesOfUndoFile(const std::vector<RegFileSection>& sections);

} // namespace zarnex
