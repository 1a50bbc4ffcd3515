#include "leftovers/Leftovers.h"

#include "entries/EntryKinds.h"
#include "leftovers/ExtensionLeftovers.h"
#include "leftovers/LeftoverCheck.h"
#include "leftovers/LeftoverShapes.h"
#include "leftovers/ProgramFolders.h"
#include "leftovers/Registrations.h"
#include "leftovers/References.h"
#include "readings/KnownKeys.h"
#include "registry/EntrySnapshot.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <algorithm>
#include <map>
#include <set>
#include <variant>

namespace zarnex {

namespace {

// The leftover key a broken value would make one of, by its place.
std::optional<std::pair<Place, Pattern>> CandidateOf(const ResultRow& row)
{
    if (row.Kind != RowKind::Value)
        return std::nullopt;
    const std::string& root = row.RootName;
    const std::string_view path = row.KeyPath;
    const std::string_view last = LastComponent(path);
    const auto candidate = [&](std::string_view at, Pattern pattern) -> std::optional<std::pair<Place, Pattern>> {
        if (PatternOf(root, at) != pattern)
            return std::nullopt;
        return std::pair{Place{root, std::string(at)}, pattern};
    };
    if (EqualIgnoringAsciiCase(row.ValueName, "UninstallString"))
        return candidate(path, Pattern::Uninstall);
    if (!row.ValueName.empty())
        return std::nullopt;
    if (EqualIgnoringAsciiCase(last, "command"))
        return candidate(Parent(path), Pattern::Verb);
    if (EqualIgnoringAsciiCase(last, "InprocServer32") || EqualIgnoringAsciiCase(last, "LocalServer32"))
        return candidate(Parent(path), Pattern::ComClass);
    if (EqualIgnoringAsciiCase(last, "win32") || EqualIgnoringAsciiCase(last, "win64"))
        return candidate(Parent(Parent(path)), Pattern::TypeLibVersion);
    if (const std::optional<Pattern> own = PatternOf(root, path); own == Pattern::Icon || own == Pattern::AppPath)
        return candidate(path, *own);
    return std::nullopt;
}

ResultRow KeyRow(const Place& place, bool ticked)
{
    return ResultRow{RowKind::Key, RootKeyFromName(place.rootName).value_or(nullptr),
                     place.rootName, place.path, {}, {}, ticked, KindOfEntry(place.rootName, place.path)};
}

// Verbs run only by classes that go: the program's handlers are gone with them.
std::set<Place> VerbsOfGoneHandlers(const std::set<Place>& leftovers, const std::set<std::string>& going,
                                    PathLookup& lookup)
{
    std::set<Place> verbs;
    std::set<Place> classesRoots;
    for (const Place& place : leftovers)
        if (PatternOf(place.rootName, place.path) == Pattern::ComClass)
            classesRoots.insert(Place{place.rootName, ClassesRootOf(place)});
    for (const Place& classes : classesRoots)
        for (const std::string_view host : kVerbHosts) {
            const std::string shell = classes.path + "\\" + std::string(host) + "\\shell";
            const std::optional<EntrySnapshot> tree = Read(Place{classes.rootName, shell});
            if (!tree)
                continue;
            for (const EntrySnapshot& verb : tree->SubKeys) {
                bool namesGoing = false;
                for (const ReferenceFound& reference : ReferencesIn("verb", verb))
                    namesGoing = namesGoing || going.count(LowerAscii(reference.name)) > 0;
                if (namesGoing && LeftoverCheck(classes.rootName, lookup, going).Is(Pattern::Verb, verb))
                    verbs.insert(Place{classes.rootName, PathOf(verb, classes.rootName)});
            }
        }
    return verbs;
}

// The Capabilities keys of default programs (RegisteredApplications names each) whose
// every association names a type that is gone or goes. Their names in
// RegisteredApplications follow as registrations (Registrations.h).
std::set<Place> CapabilitiesOfGoneTypes(const std::set<std::string>& going, PathLookup& lookup)
{
    std::set<Place> found;
    for (const char* rootName : {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"}) {
        const std::optional<EntrySnapshot> list = Read(Place{rootName, "Software\\RegisteredApplications"});
        if (!list)
            continue;
        for (const StoredValue& value : list->Values) {
            if (!IsString(value))
                continue;
            const Place capabilities{rootName, TextOf(value)};
            if (PatternOf(rootName, capabilities.path) != Pattern::Capabilities)
                continue;
            const std::optional<EntrySnapshot> tree = Read(capabilities);
            if (tree && LeftoverCheck(rootName, lookup, going).Is(Pattern::Capabilities, *tree))
                found.insert(capabilities);
        }
    }
    return found;
}

// The ProgIDs of the classes that go (the class names them: ProgID and
// VersionIndependentProgID), in the same classes. They name each other (a
// version-independent ProgID's current version), so they are judged together: the
// largest group of them of which each is a leftover once the others go too.
std::set<Place> ProgIdsOfGoneClasses(const std::set<Place>& leftovers, const std::set<std::string>& going,
                                     PathLookup& lookup)
{
    std::map<Place, EntrySnapshot> candidates;
    for (const Place& place : leftovers) {
        if (PatternOf(place.rootName, place.path) != Pattern::ComClass)
            continue;
        const std::optional<EntrySnapshot> tree = Read(place);
        if (!tree)
            continue;
        for (const std::string_view name : {"ProgID", "VersionIndependentProgID"}) {
            const EntrySnapshot* sub = SubKeyNamed(*tree, name);
            const StoredValue* named = sub ? ValueOf(*sub, "") : nullptr;
            if (named == nullptr || !IsString(*named) || TextOf(*named).empty())
                continue;
            const Place progId{place.rootName, ClassesRootOf(place) + "\\" + TextOf(*named)};
            if (PatternOf(progId.rootName, progId.path) != Pattern::FileType || leftovers.count(progId))
                continue;
            if (std::optional<EntrySnapshot> key = Read(progId))
                candidates.emplace(progId, std::move(*key));
        }
    }
    for (bool dropped = true; dropped && !candidates.empty();) {
        dropped = false;
        std::set<std::string> together = going;
        for (const auto& [place, key] : candidates)
            together.insert(LowerAscii(LastComponent(place.path)));
        for (auto candidate = candidates.begin(); candidate != candidates.end();) {
            std::set<std::string> others = together;
            others.erase(LowerAscii(LastComponent(candidate->first.path)));
            if (LeftoverCheck(candidate->first.rootName, lookup, std::move(others)).Is(Pattern::FileType, candidate->second)) {
                ++candidate;
            } else {
                candidate = candidates.erase(candidate);
                dropped = true;
            }
        }
    }
    std::set<Place> progIds;
    for (const auto& [place, key] : candidates)
        progIds.insert(place);
    return progIds;
}

// The keys the broken values point at that are leftovers.
std::set<Place> LeftoversOfRows(const std::vector<ResultRow>& rows, PathLookup& lookup)
{
    std::map<Place, Pattern> candidates;
    for (const ResultRow& row : rows)
        if (const auto candidate = CandidateOf(row))
            candidates.emplace(candidate->first, candidate->second);
    std::set<Place> leftovers;
    for (const auto& [place, pattern] : candidates)
        if (const std::optional<EntrySnapshot> tree = Read(place))
            if (LeftoverCheck(place.rootName, lookup).Is(pattern, *tree))
                leftovers.insert(place);
    return leftovers;
}

// What holds them may go whole too: a shell key without verbs, a file type without
// anything that works, a type library without versions.
void AddHolders(std::set<Place>& leftovers, PathLookup& lookup)
{
    std::set<Place> holders;
    for (const Place& place : leftovers) {
        if (IsOnWindowsHost(place))
            continue; // only the program's verb goes from the shell's own hosts
        const Place parent{place.rootName, std::string(Parent(place.path))};
        const std::optional<Pattern> pattern = PatternOf(parent.rootName, parent.path);
        if (pattern == Pattern::Shell || pattern == Pattern::TypeLib)
            holders.insert(parent);
        if (const std::optional<Place> fileType = FileTypeOf(place))
            holders.insert(*fileType);
    }
    for (const Place& place : holders) {
        const std::optional<Pattern> pattern = PatternOf(place.rootName, place.path);
        if (!pattern || leftovers.count(place))
            continue;
        if (const std::optional<EntrySnapshot> tree = Read(place))
            if (LeftoverCheck(place.rootName, lookup).Is(*pattern, *tree))
                leftovers.insert(place);
    }
}

// The leftovers no broken value of their own points at, added to `leftovers`: verbs
// that only classes going with them ran, ProgIDs of classes that go, and
// default-programs registrations whose every association went. What goes may leave
// more with nothing that works (a ProgID after its class, its file type's holders, a
// registration after its types): until nothing more joins. Their rows.
std::vector<ResultRow> AddLeftoversWithoutRows(std::set<Place>& leftovers, PathLookup& lookup)
{
    std::vector<ResultRow> rows;
    for (bool joined = true; joined;) {
        joined = false;
        const std::set<std::string> going = GoingNames(leftovers);
        std::set<Place> found = VerbsOfGoneHandlers(leftovers, going, lookup);
        for (const Place& progId : ProgIdsOfGoneClasses(leftovers, going, lookup))
            found.insert(progId);
        for (const Place& capabilities : CapabilitiesOfGoneTypes(going, lookup))
            found.insert(capabilities);
        for (const Place& place : found)
            if (leftovers.insert(place).second) {
                rows.push_back(KeyRow(place, false));
                joined = true;
            }
        if (joined)
            AddHolders(leftovers, lookup);
    }
    return rows;
}

// A key within another leftover goes with it.
void DropNested(std::set<Place>& leftovers)
{
    for (auto inner = leftovers.begin(); inner != leftovers.end();) {
        const bool held = std::any_of(leftovers.begin(), leftovers.end(), [&](const Place& outer) {
            return &outer != &*inner && IsWithin(*inner, outer);
        });
        inner = held ? leftovers.erase(inner) : std::next(inner);
    }
}

// The rows of the extensions that name a file type going whole, by the type's classes:
// the extension whole when nothing else is left in it, else the values that name it.
std::map<Place, std::vector<ResultRow>> ExtensionRowsFor(const std::set<Place>& leftovers)
{
    std::map<Place, std::set<std::string>> removedTypes; // classes root -> names
    for (const Place& place : leftovers)
        if (PatternOf(place.rootName, place.path) == Pattern::FileType)
            removedTypes[Place{place.rootName, ClassesRootOf(place)}].insert(LowerAscii(ReferenceName(place)));
    std::map<Place, std::vector<ResultRow>> extensionRows;
    for (const auto& [classes, names] : removedTypes)
        for (auto& [place, leftover] : ExtensionsNaming(classes.rootName, classes.path, names)) {
            std::vector<ResultRow>& out = extensionRows[classes];
            if (leftover.nothingElse)
                out.push_back(KeyRow(place, false));
            else
                out.insert(out.end(), leftover.values.begin(), leftover.values.end());
        }
    return extensionRows;
}

// The rows, each broken value in a leftover key replaced by that key's one row (ticked
// as the first of them was), the extensions after the first file type of their classes,
// and the leftovers without rows of their own after the rest. Planned whole first: what
// may fail to be made fails before a row has moved.
std::vector<ResultRow> FoldedRows(std::vector<ResultRow>& rows, const std::set<Place>& leftovers,
                                  const std::map<Place, std::vector<ResultRow>>& extensionRows,
                                  const std::vector<ResultRow>& withoutRows)
{
    std::vector<std::variant<size_t, ResultRow>> plan;
    std::set<Place> shown;
    std::set<Place> extensionsShown;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ResultRow& row = rows[i];
        const auto holder = std::find_if(leftovers.begin(), leftovers.end(), [&](const Place& key) {
            return row.Kind == RowKind::Value && IsWithin(row.RootName, row.KeyPath, key);
        });
        if (holder == leftovers.end()) {
            plan.emplace_back(i);
            continue;
        }
        if (!shown.insert(*holder).second)
            continue;
        plan.emplace_back(KeyRow(*holder, row.Ticked));
        const Place classes{holder->rootName, ClassesRootOf(*holder)};
        if (const auto extensions = extensionRows.find(classes);
            extensions != extensionRows.end() && extensionsShown.insert(classes).second)
            for (const ResultRow& extension : extensions->second)
                plan.emplace_back(extension);
    }
    for (const ResultRow& extra : withoutRows)
        if (const Place place{extra.RootName, extra.KeyPath}; leftovers.count(place) && shown.insert(place).second)
            plan.emplace_back(extra);
    std::vector<ResultRow> folded;
    folded.reserve(plan.size());
    for (auto& step : plan)
        folded.push_back(step.index() == 0 ? std::move(rows[std::get<0>(step)]) : std::move(std::get<1>(step)));
    return folded;
}

} // namespace

void FoldLeftovers(std::vector<ResultRow>& rows)
{
    PathLookup lookup;
    std::set<Place> leftovers = LeftoversOfRows(rows, lookup);
    AddHolders(leftovers, lookup);
    const std::vector<ResultRow> withoutRows = AddLeftoversWithoutRows(leftovers, lookup);
    DropNested(leftovers);
    const std::map<Place, std::vector<ResultRow>> extensionRows = ExtensionRowsFor(leftovers);
    if (!leftovers.empty())
        rows = FoldedRows(rows, leftovers, extensionRows, withoutRows);
}

std::optional<LeftoverEvidence> EvidenceOf(const ResultRow& row)
{
    // A registration: what it names is gone, or goes with it.
    if (std::optional<Registration> registration = BrokenRegistrationOf(row, {}, true))
        return LeftoverEvidence{registration->target == Target::Class ? Because::ClassGone : Because::EntryGone,
                                std::move(registration->id)};
    if (row.Kind != RowKind::Key)
        return std::nullopt;
    const std::optional<Pattern> pattern = PatternOf(row.RootName, row.KeyPath);
    const std::optional<EntrySnapshot> tree = Read(Place{row.RootName, row.KeyPath});
    if (!tree)
        return std::nullopt;
    if (!pattern) {
        // A key that names nothing but a program's folder that is gone.
        if (std::optional<std::string> folder = FolderNamedIn(row.RootName, *tree))
            return LeftoverEvidence{Because::FileMissing, std::move(*folder)};
        return std::nullopt;
    }
    if (*pattern == Pattern::Extension) {
        const StoredValue* byDefault = ValueOf(*tree, "");
        if (byDefault == nullptr)
            return std::nullopt;
        return LeftoverEvidence{Because::FileTypeGoes, TextOf(*byDefault)};
    }
    PathLookup lookup;
    if (std::optional<std::string> missing = LeftoverCheck(row.RootName, lookup).MissingFileIn(*tree))
        return LeftoverEvidence{Because::FileMissing, std::move(*missing)};
    // A verb only classes that are gone ran; a ProgID whose class goes.
    for (const std::string_view kind : {"verb", "progid"})
        for (const ReferenceFound& reference : ReferencesIn(kind, *tree))
            return LeftoverEvidence{reference.to == Referred::Class ? Because::ClassGone : Because::EntryGone,
                                    reference.name};
    return std::nullopt;
}

} // namespace zarnex
