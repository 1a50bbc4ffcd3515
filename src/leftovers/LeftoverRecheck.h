#pragma once
// A leftover asked again right before it goes: later deletions take the evidence away,
// so what the removal takes with it is read once, before anything goes.

#include "entries/ResultRow.h"
#include "leftovers/LeftoverShapes.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zarnex {

// What a removal takes with it, read once before anything goes: later deletions take
// the evidence away, and reading it per row would cost the square of the rows.
struct RemovalContext {
    std::set<std::string> goneFolders;                        // program folders shown gone
    GoingEntries going;                                       // the keys and values of the rows
    std::set<std::string> goingNames;                         // classes and ProgIDs going, lower case
    std::map<std::string, std::set<std::string>> removedTypes; // by root: file types going, lower case
};
[[nodiscard]] RemovalContext ContextOf(const std::vector<ResultRow>& removing);

// True when the row (a leftover key, or an extension's value that names a file type
// going whole) still is what it was listed as. `removing`: the rows removed with it.
[[nodiscard]] bool IsStillLeftover(const ResultRow& row, const std::vector<ResultRow>& removing);
[[nodiscard]] bool IsStillLeftover(const ResultRow& row, const RemovalContext& context);

// The rows of `going` that would be kept because they go only with some of `others` (an
// extension whose file type is not going), each with the rows of `others` it needs.
struct WaitingRow {
    size_t index;               // into going
    std::vector<size_t> needs;  // into others
};
[[nodiscard]] std::vector<WaitingRow> RowsWaiting(const std::vector<ResultRow>& going,
                                                  const std::vector<ResultRow>& others);

// The rows among `others` that go with the row: what is listed only because it goes (a
// registration of its class, an extension of its file type, a startup state of its Run
// value, a key holding it) stays a leftover when it goes beside `going` and `others`, and
// not without it. Indexes into `others`, ascending. (Rows listed for a file of their own
// are not asked: they go alone.)
[[nodiscard]] std::vector<size_t> RowsGoingWith(const ResultRow& row, const std::vector<ResultRow>& going,
                                                const std::vector<ResultRow>& others);

// The rows among `others` that the row needs to go with it, beside `going`, to stay what
// it was listed as (an extension goes with its file type, a registration with its class):
// none when it stays so without them, or when all of them would not make it so. Indexes
// into `others`, ascending.
[[nodiscard]] std::vector<size_t> RowsNeededBy(const ResultRow& row, const std::vector<ResultRow>& going,
                                               const std::vector<ResultRow>& others);

} // namespace zarnex
