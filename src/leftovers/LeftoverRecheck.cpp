#include "leftovers/LeftoverRecheck.h"

#include "leftovers/ExtensionLeftovers.h"
#include "leftovers/LeftoverCheck.h"
#include "leftovers/LeftoverShapes.h"
#include "leftovers/ProgramFolders.h"
#include "leftovers/Registrations.h"
#include "readings/KnownKeys.h"
#include "win/Text.h"

#include <algorithm>

namespace zarnex {

RemovalContext ContextOf(const std::vector<ResultRow>& removing)
{
    RemovalContext context;
    std::set<Place> keys;
    for (const ResultRow& row : removing) {
        context.going.Add(row);
        if (row.Kind != RowKind::Key)
            continue;
        keys.insert(Place{row.RootName, row.KeyPath});
        if (PatternOf(row.RootName, row.KeyPath) == Pattern::FileType)
            context.removedTypes[row.RootName].insert(LowerAscii(ReferenceName(Place{row.RootName, row.KeyPath})));
    }
    context.goingNames = GoingNames(keys);
    context.goneFolders = GoneProgramFolders(removing);
    return context;
}

bool IsStillLeftover(const ResultRow& row, const std::vector<ResultRow>& removing)
{
    return IsStillLeftover(row, ContextOf(removing));
}

namespace {

// Whether the row stays a leftover when `going` and the chosen ones of `others` go.
bool StaysWith(const ResultRow& row, const std::vector<ResultRow>& going, const std::vector<ResultRow>& others,
               const std::vector<size_t>& chosen)
{
    std::vector<ResultRow> removing = going;
    for (const size_t index : chosen)
        removing.push_back(others[index]);
    return IsStillLeftover(row, removing);
}

// The fewest of `candidates` the row needs beside `going` and `chosen`, halving them: a
// row usually needs one other, found in a few dozen checks among thousands.
std::vector<size_t> Needed(const ResultRow& row, const std::vector<ResultRow>& going,
                           const std::vector<ResultRow>& others, const std::vector<size_t>& chosen,
                           const std::vector<size_t>& candidates)
{
    if (candidates.size() <= 1)
        return candidates;
    const auto middle = candidates.begin() + static_cast<std::ptrdiff_t>(candidates.size() / 2);
    const std::vector<size_t> first(candidates.begin(), middle);
    const std::vector<size_t> second(middle, candidates.end());
    const auto with = [&](const std::vector<size_t>& more) {
        std::vector<size_t> all = chosen;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    if (StaysWith(row, going, others, with(first)))
        return Needed(row, going, others, chosen, first);
    if (StaysWith(row, going, others, with(second)))
        return Needed(row, going, others, chosen, second);
    // Some of each half: those of the first beside all of the second, then of the second.
    std::vector<size_t> needed = Needed(row, going, others, with(second), first);
    const std::vector<size_t> rest = Needed(row, going, others, with(needed), second);
    needed.insert(needed.end(), rest.begin(), rest.end());
    return needed;
}

} // namespace

std::vector<size_t> RowsNeededBy(const ResultRow& row, const std::vector<ResultRow>& going,
                                 const std::vector<ResultRow>& others)
{
    std::vector<size_t> all(others.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    if (others.empty() || IsStillLeftover(row, going) || !StaysWith(row, going, others, all))
        return {};
    std::vector<size_t> needed = Needed(row, going, others, {}, all);
    std::sort(needed.begin(), needed.end());
    return needed;
}

std::vector<size_t> RowsGoingWith(const ResultRow& row, const std::vector<ResultRow>& going,
                                  const std::vector<ResultRow>& others)
{
    std::vector<ResultRow> everything = going;
    everything.insert(everything.end(), others.begin(), others.end());
    std::vector<ResultRow> withoutRow;
    const std::string name = EntryName(row);
    for (const ResultRow& each : everything)
        if (EntryName(each) != name)
            withoutRow.push_back(each);
    // Only what goes with another may: keys, registrations, an extension's values.
    const auto mayGoWith = [](const ResultRow& other) {
        const std::optional<std::string_view> classes = ClassesPath(other.RootName, other.KeyPath);
        return other.Kind == RowKind::Key || IsReferencePlace(other.RootName, other.KeyPath) ||
               (classes && !classes->empty() && (*classes)[0] == '.');
    };
    std::vector<size_t> found;
    std::optional<RemovalContext> with;
    std::optional<RemovalContext> without;
    for (size_t i = 0; i < others.size(); ++i) {
        if (!mayGoWith(others[i]) || EntryName(others[i]) == name)
            continue;
        if (!with) {
            with = ContextOf(everything);
            without = ContextOf(withoutRow);
        }
        if (IsStillLeftover(others[i], *with) && !IsStillLeftover(others[i], *without))
            found.push_back(i);
    }
    return found;
}

std::vector<WaitingRow> RowsWaiting(const std::vector<ResultRow>& going, const std::vector<ResultRow>& others)
{
    if (others.empty())
        return {};
    // Each row asked against the two contexts, read once; only a row that stays a
    // leftover with all of them and not without is searched for what it needs.
    const RemovalContext alone = ContextOf(going);
    std::vector<ResultRow> everything = going;
    everything.insert(everything.end(), others.begin(), others.end());
    const RemovalContext together = ContextOf(everything);
    std::vector<WaitingRow> waiting;
    for (size_t i = 0; i < going.size(); ++i)
        if (!IsStillLeftover(going[i], alone) && IsStillLeftover(going[i], together))
            waiting.push_back(WaitingRow{i, RowsNeededBy(going[i], going, others)});
    return waiting;
}

bool IsStillLeftover(const ResultRow& row, const RemovalContext& context)
{
    // A registration of what goes with the removal, or is registered nowhere.
    if (BrokenRegistrationOf(row, context.going))
        return true;
    // A value or key naming the folder of a program that the removal shows is gone.
    if (GoneFolderOf(row, context.goneFolders, context.going))
        return true;
    const auto types = context.removedTypes.find(row.RootName);
    const std::set<std::string> none;
    const std::set<std::string>& removedTypes = types == context.removedTypes.end() ? none : types->second;
    PathLookup lookup;
    if (row.Kind == RowKind::Value) {
        // An extension's value that names a file type going whole.
        const std::optional<std::string_view> classes = ClassesPath(row.RootName, row.KeyPath);
        if (!classes || classes->empty() || (*classes)[0] != '.')
            return false;
        const std::string name = row.ValueName.empty() ? row.ValueText : row.ValueName;
        return removedTypes.count(LowerAscii(name)) > 0;
    }
    const std::optional<Pattern> pattern = PatternOf(row.RootName, row.KeyPath);
    const std::optional<EntrySnapshot> tree = Read(Place{row.RootName, row.KeyPath});
    if (!pattern || !tree)
        return false;
    if (*pattern == Pattern::Extension) {
        const ExtensionLeftover leftover = JudgeExtension(row.RootName, *tree, removedTypes);
        return !leftover.values.empty() && leftover.nothingElse;
    }
    // The row's own name among those going is no reference of its own.
    std::set<std::string> going = context.goingNames;
    going.erase(LowerAscii(LastComponent(row.KeyPath)));
    return LeftoverCheck(row.RootName, lookup, std::move(going)).Is(*pattern, *tree);
}

} // namespace zarnex
