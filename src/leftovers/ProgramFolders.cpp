#include "leftovers/ProgramFolders.h"

#include "entries/EntryKinds.h"
#include "readings/FileKinds.h"
#include "readings/FileReference.h"
#include "readings/MissingFileRule.h"
#include "readings/KnownKeys.h"
#include "readings/PathForms.h"
#include "readings/Places.h"
#include "readings/ValueReadings.h"
#include "readings/VariableExpansion.h"
#include "registry/cRegSearch.h"
#include "registry/EntrySnapshot.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <algorithm>
#include <map>

namespace zarnex {

namespace {

constexpr long kValueDataMatched = 2;

// The one folder a value's text names, written the usual way, when nothing is there:
// "C:\Program Files\App", "%ProgramFiles%\App\", "C:/Program Files/App".
std::optional<std::string> FolderNamed(const std::string& text, const ValueScope& scope, PathLookup& lookup)
{
    if (text.empty() || text.find('\0') != std::string::npos)
        return std::nullopt;
    const std::optional<std::vector<std::string>> meanings = ExpandVariables(text, scope);
    if (!meanings || meanings->size() != 1)
        return std::nullopt;
    const std::optional<std::string> spelt = UsualPathSpelling(meanings->front());
    std::string_view folder = Trimmed(spelt ? std::string_view(*spelt) : std::string_view(meanings->front()), " \t\"");
    const std::optional<std::string> longSpelt = LongPathSpelling(folder); // C:\PROGRA~1\Vendor\App
    if (longSpelt)
        folder = *longSpelt;
    while (folder.size() > 3 && folder.back() == '\\')
        folder.remove_suffix(1);
    if (folder.size() <= 3 || !IsDrivePath(folder) || folder.find_first_of("*?;,\"<>|") != std::string_view::npos ||
        folder.find(":\\", 2) != std::string_view::npos || IsFilePath(folder))
        return std::nullopt;
    if (!lookup.OnLocalFixedDrive(folder) || lookup.StateOf(folder) != PathState::Missing)
        return std::nullopt;
    return std::string(folder);
}

// The same of a value of rootName\keyPath.
std::optional<std::string> MissingFolderNamed(const std::string& rootName, const std::string& keyPath,
                                              const std::string& text, PathLookup& lookup)
{
    const ValueScope scope = ScopeOf(rootName, keyPath);
    return lookup.Judged("folder " + ScopeName(scope), text, [&] { return FolderNamed(text, scope, lookup); });
}

// The missing file a value names, at a place no table names, when it is one a program
// writes or a user keeps (a document, a database, a log) and its folder is not there.
std::optional<std::string> MissingDocumentNamed(const std::string& rootName, const std::string& keyPath,
                                                const std::string& text, PathLookup& lookup)
{
    const ValueScope scope = ScopeOf(rootName, keyPath);
    return lookup.Judged("document " + ScopeName(scope), text, [&]() -> std::optional<std::string> {
        std::string missing;
        if (!NamesMissingFile(text, scope, lookup, &missing, FileRule::Kinds) || IsProgramOrLibrary(missing))
            return std::nullopt;
        return missing;
    });
}

// The gone program's folder a value names (one of `folders`): the folder itself, a file
// that was in it, or a document left in it.
std::optional<std::string> GoneFolderNamedBy(const std::string& rootName, const std::string& keyPath,
                                             const std::string& valueName, const std::string& text,
                                             const std::set<std::string>& folders, PathLookup& lookup)
{
    if (const std::optional<std::string> folder = MissingFolderNamed(rootName, keyPath, text, lookup))
        return folders.count(LowerAscii(*folder)) ? folder : std::nullopt;
    std::string missing;
    if (!IsMissingFileValue(rootName, keyPath, valueName, text, lookup, &missing)) {
        if (ReadingOf(rootName, keyPath, valueName) != Reading::OtherValue)
            return std::nullopt;
        missing = MissingDocumentNamed(rootName, keyPath, text, lookup).value_or(std::string());
    }
    const std::string lower = LowerAscii(missing);
    for (size_t slash = lower.rfind('\\'); slash != std::string::npos && slash > 2; slash = lower.rfind('\\', slash - 1))
        if (folders.count(lower.substr(0, slash)))
            return missing.substr(0, slash);
    return std::nullopt;
}

std::optional<EntrySnapshot> Read(const ResultRow& row)
{
    const std::optional<HKEY> root = RootKeyFromName(row.RootName);
    return root ? SnapshotKey(*root, row.RootName, row.KeyPath) : std::nullopt;
}

// Adds the missing program's folder, and each missing folder above it, to `folders`.
void AddFoldersOf(std::string_view file, PathLookup& lookup, std::set<std::string>& folders)
{
    if (!IsDrivePath(file) || !(IsProgramFile(file) || IsNeededFile(file)))
        return;
    for (size_t slash = file.rfind('\\'); slash != std::string_view::npos && slash > 2; slash = file.rfind('\\', slash - 1)) {
        const std::string_view folder = file.substr(0, slash);
        if (lookup.StateOf(folder) != PathState::Missing)
            break;
        folders.insert(LowerAscii(folder));
    }
}

// An uninstall entry's InstallLocation, when it is gone.
void AddInstallLocation(const EntrySnapshot& key, const std::string& rootName, PathLookup& lookup,
                        std::set<std::string>& folders)
{
    const std::string path = Narrow(key.Key).substr(std::min(rootName.size() + 1, Narrow(key.Key).size()));
    if (KindOfValue(rootName, path) != EntryKind::UninstallEntry)
        return;
    for (const StoredValue& value : key.Values)
        if (EqualIgnoringAsciiCase(Narrow(value.Name), "InstallLocation") && IsString(value))
            if (const std::optional<std::string> folder = MissingFolderNamed(rootName, path, TextOf(value), lookup))
                folders.insert(LowerAscii(*folder));
}

void AddEvidenceOfTree(const EntrySnapshot& key, const std::string& rootName, PathLookup& lookup,
                       std::set<std::string>& folders)
{
    const std::string path = Narrow(key.Key).substr(std::min(rootName.size() + 1, Narrow(key.Key).size()));
    AddInstallLocation(key, rootName, lookup, folders);
    for (const StoredValue& value : key.Values) {
        std::string missing;
        if (IsString(value) && IsMissingFileValue(rootName, path, Narrow(value.Name), TextOf(value), lookup, &missing))
            AddFoldersOf(missing, lookup, folders);
    }
    for (const EntrySnapshot& sub : key.SubKeys)
        AddEvidenceOfTree(sub, rootName, lookup, folders);
}

} // namespace

std::optional<std::string> MissingFolderIn(const std::string& rootName, const std::string& keyPath,
                                           const std::string& text)
{
    PathLookup lookup;
    return MissingFolderNamed(rootName, keyPath, text, lookup);
}

std::optional<ResultRow> MissingFolderRow(Reading reading, const std::string& sRootKey, const std::string& sKey,
                                          const std::string& sValueN, const std::string& sValue, long lFound,
                                          PathLookup& lookup)
{
    if (lFound != kValueDataMatched)
        return std::nullopt;
    if (reading != Reading::OtherValue && reading != Reading::FolderByName)
        return std::nullopt;
    if (!MissingFolderNamed(sRootKey, sKey, sValue, lookup) &&
        !(reading == Reading::OtherValue && MissingDocumentNamed(sRootKey, sKey, sValue, lookup)))
        return std::nullopt;
    return ResultRow{RowKind::Value, RootKeyFromName(sRootKey).value_or(nullptr), sRootKey, sKey, sValueN, sValue,
                     false, KindOfEntry(sRootKey, sKey)};
}

std::set<std::string> GoneProgramFolders(const std::vector<ResultRow>& rows)
{
    PathLookup lookup;
    return GoneProgramFolders(rows, lookup);
}

std::set<std::string> GoneProgramFolders(const std::vector<ResultRow>& rows, PathLookup& lookup)
{
    std::set<std::string> folders;
    std::set<std::pair<std::string, std::string>> keysRead;
    for (const ResultRow& row : rows) {
        if (row.Kind == RowKind::Value) {
            std::string missing;
            if (IsMissingFileValue(row.RootName, row.KeyPath, row.ValueName, row.ValueText, lookup, &missing))
                AddFoldersOf(missing, lookup, folders);
        }
        // An uninstall entry says where its program was; a key going whole, what it named.
        if (!keysRead.insert({row.RootName, row.KeyPath}).second)
            continue;
        if (row.Kind == RowKind::Key && row.Root != HKEY_CLASSES_ROOT) {
            if (const std::optional<EntrySnapshot> tree = Read(row))
                AddEvidenceOfTree(*tree, row.RootName, lookup, folders);
        } else if (row.Kind == RowKind::Value && KindOfValue(row.RootName, row.KeyPath) == EntryKind::UninstallEntry) {
            const std::optional<HKEY> root = RootKeyFromName(row.RootName);
            if (const std::optional<EntrySnapshot> key = root ? SnapshotKey(*root, row.RootName, row.KeyPath) : std::nullopt)
                AddInstallLocation(*key, row.RootName, lookup, folders);
        }
    }
    return folders;
}

std::string KeyName(const std::string& rootName, const std::string& keyPath)
{
    return LowerAscii(rootName + "\\" + keyPath);
}

namespace {

// Whether a program's own key is a husk of the gone program: nothing in its tree but
// values naming one of the gone folders (or a missing file in one), values that hold
// nothing, and sub keys the removal takes.
class HuskCheck {
public:
    HuskCheck(const std::string& rootName, const std::set<std::string>& folders, const GoingEntries& going,
              PathLookup& lookup)
        : rootName_(rootName), folders_(folders), going_(going), lookup_(lookup)
    {
    }

    // True when the tree holds nothing else; *named when something in it names a gone folder.
    bool Is(const EntrySnapshot& key, bool* named)
    {
        const std::string path = PathOf(key, rootName_);
        if (going_.HasKey(rootName_, path)) {
            *named = true;
            return true;
        }
        if (!OwnValuesAre(path, key, named))
            return false;
        for (const EntrySnapshot& sub : key.SubKeys)
            if (!Is(sub, named))
                return false;
        return true;
    }

    // Whether one key of the tree, its values read and its sub keys not, may still be a
    // husk's: the read of a tree stops at the first key that says no.
    bool MayBe(const EntrySnapshot& key)
    {
        const std::string path = PathOf(key, rootName_);
        bool named = false;
        return going_.HasKey(rootName_, path) || OwnValuesAre(path, key, &named);
    }

private:
    bool OwnValuesAre(const std::string& path, const EntrySnapshot& key, bool* named)
    {
        for (const StoredValue& value : key.Values) {
            if (HoldsNothing(value))
                continue;
            // A value listed on its own is folded into the key: it is judged by what it names.
            if (!NamesGoneFolder(path, Narrow(value.Name), value))
                return false;
            *named = true;
        }
        return true;
    }

    bool NamesGoneFolder(const std::string& path, const std::string& name, const StoredValue& value)
    {
        return IsString(value) && GoneFolderNamedBy(rootName_, path, name, TextOf(value), folders_, lookup_);
    }

    const std::string& rootName_;
    const std::set<std::string>& folders_;
    const GoingEntries& going_;
    PathLookup& lookup_;
};

// The strict reading outside a program's own keys: every value names the same gone
// folder, and every sub key goes.
std::optional<std::string> EveryValueNamesTheFolder(const ResultRow& row, const EntrySnapshot& key,
                                                    const std::set<std::string>& folders, const GoingEntries& going,
                                                    PathLookup& lookup)
{
    if (key.Values.empty())
        return std::nullopt;
    for (const EntrySnapshot& sub : key.SubKeys)
        if (!going.HasKey(row.RootName, PathOf(sub, row.RootName)))
            return std::nullopt;
    std::optional<std::string> named;
    for (const StoredValue& value : key.Values) {
        const std::optional<std::string> folder =
            IsString(value) ? MissingFolderNamed(row.RootName, row.KeyPath, TextOf(value), lookup) : std::nullopt;
        if (!folder || !folders.count(LowerAscii(*folder)) || (named && LowerAscii(*named) != LowerAscii(*folder)))
            return std::nullopt;
        named = folder;
    }
    return named;
}

// The highest of the program's own keys, from `key` up to its vendor's, that is a husk.
// Keys already judged: the keys of a vendor's programs climb to the same vendor's key,
// which holds them all and is read once.
using HuskVerdicts = std::map<Place, bool>;

std::optional<Place> HuskAbove(const Place& key, const std::set<std::string>& folders, const GoingEntries& going,
                               PathLookup& lookup, const KeySet& holdingMore, HuskVerdicts& judged)
{
    std::optional<Place> top;
    HuskCheck husk(key.rootName, folders, going, lookup);
    for (Place at = key; IsProgramsOwnKey(at.rootName, at.path); at.path = std::string(Parent(at.path))) {
        auto [verdict, unjudged] = judged.try_emplace(at, false);
        // A key the walk saw holding more is no husk, unless it goes itself.
        if (unjudged && holdingMore.Contains(at) && !going.HasKey(at.rootName, at.path))
            unjudged = false; // judged already: no
        if (unjudged) {
            // Most keys say no at their own values: the tree below them is not read.
            const std::optional<EntrySnapshot> tree = Read(at, [&](const EntrySnapshot& k) { return husk.MayBe(k); });
            bool named = false;
            verdict->second = tree && husk.Is(*tree, &named) && named;
        }
        if (!verdict->second)
            break;
        top = at;
    }
    return top;
}

} // namespace

std::optional<std::string> FolderNamedIn(const std::string& rootName, const EntrySnapshot& tree)
{
    PathLookup lookup;
    const std::string path = PathOf(tree, rootName);
    for (const StoredValue& value : tree.Values) {
        if (!IsString(value))
            continue;
        if (std::optional<std::string> folder = MissingFolderNamed(rootName, path, TextOf(value), lookup))
            return folder;
        std::string missing;
        if (IsMissingFileValue(rootName, path, Narrow(value.Name), TextOf(value), lookup, &missing))
            return missing.substr(0, missing.rfind('\\'));
    }
    for (const EntrySnapshot& sub : tree.SubKeys)
        if (std::optional<std::string> folder = FolderNamedIn(rootName, sub))
            return folder;
    return std::nullopt;
}

std::optional<std::string> GoneFolderOf(const ResultRow& row, const std::set<std::string>& folders,
                                        const GoingEntries& going)
{
    PathLookup lookup;
    if (row.Kind == RowKind::Value)
        return GoneFolderNamedBy(row.RootName, row.KeyPath, row.ValueName, row.ValueText, folders, lookup);
    const std::optional<EntrySnapshot> key = Read(row);
    if (!key || row.KeyPath.find('\\') == std::string::npos)
        return std::nullopt; // never a key at a root's top
    if (!IsProgramsOwnKey(row.RootName, row.KeyPath))
        return EveryValueNamesTheFolder(row, *key, folders, going, lookup);
    // The key itself is among those going: its own tree is judged, not its row.
    GoingEntries others = going;
    others.keys.erase(KeyName(row.RootName, row.KeyPath));
    bool named = false;
    if (!HuskCheck(row.RootName, folders, others, lookup).Is(*key, &named) || !named)
        return std::nullopt;
    return FolderNamedIn(row.RootName, *key);
}

std::set<std::string> AddGoneProgramFolders(std::vector<ResultRow>& rows, const std::vector<ResultRow>& folderRows,
                                            PathLookup& lookup, const KeySet& holdingMore)
{
    const std::set<std::string> folders = GoneProgramFolders(rows, lookup);
    if (folders.empty())
        return folders;
    const GoingEntries going = GoingOf(rows);
    // The values naming a gone folder, by key, but those a key going takes with it.
    std::map<Place, std::vector<ResultRow>> byKey;
    for (const ResultRow& row : folderRows)
        if (!going.HasKey(row.RootName, row.KeyPath) && GoneFolderOf(row, folders))
            byKey[Place{row.RootName, row.KeyPath}].push_back(row);

    // The keys that go whole: a program's own key left a husk (from a key holding such a
    // value or a listed one, up to its vendor's), or elsewhere a key whose every value
    // names the folder.
    std::set<Place> whole;
    std::set<Place> candidates;
    HuskVerdicts judged;
    for (const auto& [place, values] : byKey)
        candidates.insert(place);
    for (const ResultRow& row : rows)
        if (row.Kind == RowKind::Value && IsProgramsOwnKey(row.RootName, row.KeyPath))
            candidates.insert(Place{row.RootName, row.KeyPath});
    for (const Place& place : candidates) {
        if (place.path.find('\\') == std::string::npos)
            continue; // never a key at a root's top
        if (IsProgramsOwnKey(place.rootName, place.path)) {
            if (std::optional<Place> husk = HuskAbove(place, folders, going, lookup, holdingMore, judged))
                whole.insert(*husk);
        } else if (holdingMore.Contains(place)) {
            continue; // not every value names the folder
        } else if (const std::optional<EntrySnapshot> key = Read(place)) {
            const ResultRow asKey{RowKind::Key, nullptr, place.rootName, place.path, {}, {}, false, EntryKind::OtherValue};
            if (EveryValueNamesTheFolder(asKey, *key, folders, going, lookup))
                whole.insert(place);
        }
    }
    for (auto inner = whole.begin(); inner != whole.end();) {
        const bool held = std::any_of(whole.begin(), whole.end(),
                                      [&](const Place& outer) { return &outer != &*inner && IsWithin(*inner, outer); });
        inner = held ? whole.erase(inner) : std::next(inner);
    }

    // Each goes before the rows of the keys below it (it goes whole first, as the undo
    // file holds it, and theirs are gone by then; each is still checked on its own), and
    // takes the values listed in it.
    for (const Place& key : whole) {
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const ResultRow& row) {
                                      return row.Kind == RowKind::Value && IsWithin(row.RootName, row.KeyPath, key);
                                  }),
                   rows.end());
        const auto first = std::find_if(rows.begin(), rows.end(), [&](const ResultRow& row) {
            return row.KeyPath.size() > key.path.size() && IsWithin(row.RootName, row.KeyPath, key);
        });
        rows.insert(first, ResultRow{RowKind::Key, RootKeyFromName(key.rootName).value_or(nullptr), key.rootName,
                                     key.path, {}, {}, false, KindOfEntry(key.rootName, key.path)});
    }
    for (auto& [place, values] : byKey) {
        const bool taken = std::any_of(whole.begin(), whole.end(), [&](const Place& key) { return IsWithin(place, key); });
        if (!taken)
            for (ResultRow& value : values)
                rows.push_back(std::move(value));
    }
    return folders;
}

} // namespace zarnex
