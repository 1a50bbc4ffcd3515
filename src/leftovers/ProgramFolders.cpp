#include "leftovers/ProgramFolders.h"

#include "entries/EntryKinds.h"
#include "readings/FileKinds.h"
#include "readings/FileReference.h"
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
std::optional<std::string> MissingFolderNamed(const std::string& rootName, const std::string& keyPath,
                                              const std::string& text, PathLookup& lookup)
{
    if (text.empty() || text.find('\0') != std::string::npos)
        return std::nullopt;
    const std::optional<std::vector<std::string>> meanings = ExpandVariables(text, ScopeOf(rootName, keyPath));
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

std::string TextOf(const StoredValue& value)
{
    std::vector<unsigned char> bytes = value.Bytes;
    bytes.insert(bytes.end(), {0, 0});
    return cRegSearch::ValueText(value.Type, bytes.data(), std::max<size_t>(value.Bytes.size(), 1), true);
}

bool IsString(const StoredValue& value)
{
    return value.Type == REG_SZ || value.Type == REG_EXPAND_SZ;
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

std::optional<ResultRow> MissingFolderRow(const std::string& sRootKey, const std::string& sKey,
                                          const std::string& sValueN, const std::string& sValue, long lFound,
                                          PathLookup& lookup)
{
    if (lFound != kValueDataMatched)
        return std::nullopt;
    const Reading reading = ReadingOf(sRootKey, sKey, sValueN);
    if (reading != Reading::OtherValue && reading != Reading::FolderByName)
        return std::nullopt;
    if (!MissingFolderNamed(sRootKey, sKey, sValue, lookup))
        return std::nullopt;
    return ResultRow{RowKind::Value, RootKeyFromName(sRootKey).value_or(nullptr), sRootKey, sKey, sValueN, sValue,
                     false, KindOfEntry(sRootKey, sKey)};
}

std::set<std::string> GoneProgramFolders(const std::vector<ResultRow>& rows)
{
    PathLookup lookup;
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

std::optional<std::string> GoneFolderOf(const ResultRow& row, const std::set<std::string>& folders,
                                        const std::set<std::string>& goingKeys)
{
    PathLookup lookup;
    if (row.Kind == RowKind::Value) {
        const std::optional<std::string> folder = MissingFolderNamed(row.RootName, row.KeyPath, row.ValueText, lookup);
        return folder && folders.count(LowerAscii(*folder)) ? folder : std::nullopt;
    }
    // A key: every value names the same gone folder, and every sub key goes too.
    const std::optional<EntrySnapshot> key = Read(row);
    if (!key || key->Values.empty())
        return std::nullopt;
    for (const EntrySnapshot& sub : key->SubKeys)
        if (!goingKeys.count(LowerAscii(Narrow(sub.Key))))
            return std::nullopt;
    std::optional<std::string> named;
    for (const StoredValue& value : key->Values) {
        const std::optional<std::string> folder =
            IsString(value) ? MissingFolderNamed(row.RootName, row.KeyPath, TextOf(value), lookup) : std::nullopt;
        if (!folder || !folders.count(LowerAscii(*folder)) || (named && LowerAscii(*named) != LowerAscii(*folder)))
            return std::nullopt;
        named = folder;
    }
    return named;
}

void AddGoneProgramFolders(std::vector<ResultRow>& rows, const std::vector<ResultRow>& folderRows)
{
    if (folderRows.empty())
        return;
    const std::set<std::string> folders = GoneProgramFolders(rows);
    if (folders.empty())
        return;
    std::set<std::string> goingKeys;
    for (const ResultRow& row : rows)
        if (row.Kind == RowKind::Key)
            goingKeys.insert(KeyName(row.RootName, row.KeyPath));
    const auto within = [&](const std::string& name) {
        for (size_t slash = name.rfind('\\'); slash != std::string::npos; slash = name.rfind('\\', slash - 1)) {
            if (goingKeys.count(name.substr(0, slash)))
                return true;
            if (slash == 0)
                break;
        }
        return false;
    };
    std::map<std::pair<std::string, std::string>, std::vector<ResultRow>> byKey;
    for (const ResultRow& row : folderRows)
        if (!goingKeys.count(KeyName(row.RootName, row.KeyPath)) && !within(KeyName(row.RootName, row.KeyPath)) &&
            GoneFolderOf(row, folders))
            byKey[{row.RootName, row.KeyPath}].push_back(row);
    for (auto& [place, values] : byKey) {
        ResultRow asKey{RowKind::Key, values.front().Root, place.first, place.second, {}, {}, false, values.front().Type};
        // A key that holds nothing but the folder goes whole, once the keys below it
        // that are listed go (their rows stay: each is checked on its own before it
        // goes); never a key at a root's top.
        if (place.second.find('\\') != std::string::npos && GoneFolderOf(asKey, folders, goingKeys)) {
            // Before the rows of the keys below it: it goes whole first, as the undo file
            // holds it, and theirs are gone by then.
            const std::string below = KeyName(place.first, place.second) + "\\";
            const auto first = std::find_if(rows.begin(), rows.end(), [&](const ResultRow& row) {
                return KeyName(row.RootName, row.KeyPath).rfind(below, 0) == 0;
            });
            rows.insert(first, std::move(asKey));
            continue;
        }
        for (ResultRow& value : values)
            rows.push_back(std::move(value));
    }
}

} // namespace zarnex
