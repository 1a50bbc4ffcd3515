#include "leftovers/ProgramOwners.h"

#include "leftovers/LeftoverShapes.h"
#include "leftovers/ProgramFolders.h"
#include "readings/KnownKeys.h"
#include "readings/ValueReadings.h"
#include "registry/RegKey.h"
#include "win/Text.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace zarnex {

namespace {

// The gone programs' folders, by their lower-case paths: the highest gone folder of each
// (the one whose parent is there), as it was spelt first.
class Programs {
public:
    explicit Programs(const std::set<std::string>& goneFolders) : gone_(goneFolders) {}

    // The program folder a path lies in (or is), lower case; empty for none.
    std::string FolderOf(const std::string& path)
    {
        const std::string lower = LowerAscii(path);
        for (size_t slash = lower.find('\\', 3);; slash = lower.find('\\', slash + 1)) {
            const std::string prefix = lower.substr(0, slash);
            if (gone_.count(prefix)) {
                spelt_.emplace(prefix, path.substr(0, prefix.size()));
                return prefix;
            }
            if (slash == std::string::npos)
                return {};
        }
    }

    // Its name in Apps & features when an uninstall entry tells it; else the folder's own.
    void Name(const std::string& folder, const std::string& displayName) { names_.emplace(folder, displayName); }
    std::string NameOf(const std::string& folder) const
    {
        if (const auto named = names_.find(folder); named != names_.end())
            return named->second;
        const auto spelt = spelt_.find(folder);
        const std::string& path = spelt != spelt_.end() ? spelt->second : folder;
        return path.substr(path.rfind('\\') + 1);
    }

private:
    const std::set<std::string>& gone_;
    std::map<std::string, std::string> spelt_;
    std::map<std::string, std::string> names_;
};

// The names uninstall entries give the programs: an entry whose InstallLocation, or whose
// uninstaller's or icon's file, lies in a program's folder names that program.
void NameFromUninstallEntries(Programs& programs, PathLookup& lookup)
{
    struct Uninstall {
        HKEY root;
        const char* rootName;
        const char* path;
    };
    static const Uninstall kUninstall[] = {
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"},
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall"},
        {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"},
    };
    for (const Uninstall& uninstall : kUninstall) {
        const UniqueHKey list = OpenKey(uninstall.root, uninstall.path, KEY_READ);
        std::vector<wchar_t> name(256);
        for (DWORD index = 0; list; ++index) {
            DWORD length = static_cast<DWORD>(name.size());
            if (::RegEnumKeyExW(list.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            const Place entry{uninstall.rootName,
                              std::string(uninstall.path) + "\\" + Narrow(std::wstring_view(name.data(), length))};
            const std::optional<EntrySnapshot> tree = Read(entry);
            const StoredValue* displayName = tree ? ValueOf(*tree, "DisplayName") : nullptr;
            if (displayName == nullptr || !IsString(*displayName) || TextOf(*displayName).empty())
                continue;
            std::string folder;
            if (const StoredValue* location = ValueOf(*tree, "InstallLocation"); location && IsString(*location))
                if (const std::optional<std::string> gone = MissingFolderIn(entry.rootName, entry.path, TextOf(*location)))
                    folder = programs.FolderOf(*gone);
            for (const char* file : {"UninstallString", "DisplayIcon"}) {
                const StoredValue* value = ValueOf(*tree, file);
                std::string missing;
                if (folder.empty() && value != nullptr && IsString(*value) &&
                    IsMissingFileValue(entry.rootName, entry.path, file, TextOf(*value), lookup, &missing))
                    folder = programs.FolderOf(missing);
            }
            if (!folder.empty())
                programs.Name(folder, TextOf(*displayName));
        }
    }
}

// The file or folder the row's entry itself names that is gone: a value's, or one a
// key's tree names.
std::optional<std::string> PathNamedBy(const ResultRow& row, const std::set<std::string>& goneFolders,
                                       PathLookup& lookup)
{
    if (row.Type == EntryKind::EmptyExtension)
        return std::nullopt;
    if (row.Kind == RowKind::Key) {
        const std::optional<EntrySnapshot> tree = Read(Place{row.RootName, row.KeyPath});
        return tree ? FolderNamedIn(row.RootName, *tree) : std::nullopt;
    }
    std::string missing;
    if (IsMissingFileValue(row.RootName, row.KeyPath, row.ValueName, row.ValueText, lookup, &missing))
        return missing;
    if (std::optional<std::string> folder = MissingFolderIn(row.RootName, row.KeyPath, row.ValueText))
        return folder;
    return GoneFolderOf(row, goneFolders);
}

// The names by which other entries refer to the row's entry: a key's last part (a class
// id, a ProgID, a handler) or its whole path (a Capabilities key); a value's name (a Run
// value). Lower case.
std::vector<std::string> NamesOf(const ResultRow& row)
{
    if (row.Kind == RowKind::Value)
        return {LowerAscii(row.ValueName)};
    return {LowerAscii(LastComponent(row.KeyPath)), LowerAscii(row.KeyPath)};
}

// The names the row's entry refers to other entries by: a value's name and data (its
// strings), or every value's of a key's tree. Lower case; none too short to tell.
void AddReferences(const EntrySnapshot& key, std::vector<std::string>& found)
{
    for (const StoredValue& value : key.Values) {
        found.push_back(LowerAscii(Narrow(value.Name)));
        if (IsString(value))
            found.push_back(LowerAscii(TextOf(value)));
    }
    for (const EntrySnapshot& sub : key.SubKeys)
        AddReferences(sub, found);
}

std::vector<std::string> ReferencesOf(const ResultRow& row)
{
    std::vector<std::string> found;
    if (row.Kind == RowKind::Value) {
        found.push_back(LowerAscii(row.ValueName));
        for (size_t start = 0; start <= row.ValueText.size();) {
            const size_t end = std::min(row.ValueText.find('\0', start), row.ValueText.size());
            found.push_back(LowerAscii(std::string_view(row.ValueText).substr(start, end - start)));
            start = end + 1;
        }
    } else if (const std::optional<EntrySnapshot> tree = Read(Place{row.RootName, row.KeyPath})) {
        AddReferences(*tree, found);
    }
    std::erase_if(found, [](const std::string& name) {
        return name.size() < 3 || name.find_first_not_of("0123456789") == std::string::npos;
    });
    return found;
}

} // namespace

void NameOwners(std::vector<ResultRow>& rows, const std::set<std::string>& goneFolders, PathLookup& lookup)
{
    if (goneFolders.empty())
        return;
    Programs programs(goneFolders);
    // Each row by what its own entry names.
    std::vector<std::string> owner(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        if (const std::optional<std::string> path = PathNamedBy(rows[i], goneFolders, lookup))
            owner[i] = programs.FolderOf(*path);
    NameFromUninstallEntries(programs, lookup);

    // The rest through what they refer to, until nothing more is learnt: a registration
    // takes its class's program, an extension its file type's, a startup state its Run
    // value's.
    std::map<std::string, size_t> byName; // a row's names -> an owned row
    const auto learn = [&](size_t i) {
        for (const std::string& name : NamesOf(rows[i]))
            byName.emplace(name, i);
    };
    for (size_t i = 0; i < rows.size(); ++i)
        if (!owner[i].empty())
            learn(i);
    std::vector<std::optional<std::vector<std::string>>> references(rows.size());
    for (bool learnt = true; learnt;) {
        learnt = false;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!owner[i].empty() || rows[i].Type == EntryKind::EmptyExtension)
                continue;
            if (!references[i])
                references[i] = ReferencesOf(rows[i]);
            for (const std::string& name : *references[i])
                if (const auto partner = byName.find(name); partner != byName.end()) {
                    owner[i] = owner[partner->second];
                    learn(i);
                    learnt = true;
                    break;
                }
        }
    }
    for (size_t i = 0; i < rows.size(); ++i)
        if (!owner[i].empty())
            rows[i].Program = programs.NameOf(owner[i]);
}

} // namespace zarnex
