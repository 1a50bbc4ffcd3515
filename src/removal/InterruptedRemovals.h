#pragma once
// What a removal cut short (the program killed, the machine switched off) leaves is
// finished by the next one, or by the next scan: every key it set aside gets its name
// back, and the piece of an undo file it was writing, which nothing was removed by, goes.

#include "removal/SetAsideJournal.h"

#include <string>
#include <vector>

namespace zarnex {

// Does so when no other removal is running (it takes the removal lock for the while,
// and a removal that holds it may call it too). One line for each key it could not give
// back, naming it and why; none when all went well or another removal is running.
[[nodiscard]] std::vector<std::string> FinishInterruptedRemovals(const std::string& backupsFolder,
                                                                 const SetAsideJournal& journal);

} // namespace zarnex
