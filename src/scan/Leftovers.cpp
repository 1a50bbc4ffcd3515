#include "scan/Leftovers.h"

#include "registry/EntrySnapshot.h"
#include "registry/RegKey.h"
#include "registry/RootKeys.h"
#include "registry/cRegSearch.h"
#include "scan/EntryKinds.h"
#include "scan/InvalidEntries.h"
#include "scan/KnownKeys.h"
#include "scan/MissingFileRule.h"
#include "scan/Places.h"
#include "scan/ProgramFolders.h"
#include "scan/References.h"
#include "win/Text.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <variant>

namespace zarnex {

namespace {

enum class Pattern {
    Uninstall, AppPath, Verb, Shell, Icon, FileType, ComClass, TypeLibVersion, TypeLib, Extension, Capabilities
};

// Where a pattern's key lies, by the components of its path ("*" any one component,
// ".*" any extension).
enum class Where {
    End,         // the path's last components, outside the classes
    Classes,     // the whole path below the classes
    ClassesEnd,  // the last components of a path below the classes
};

struct KeyShape {
    Pattern pattern;
    Where where;
    std::string_view components;
};

// The first shape that a key's path matches decides its pattern. A newcomer adds a line.
constexpr std::array<KeyShape, 15> kShapes = {{
    {Pattern::Uninstall, Where::End, "Microsoft\\Windows\\CurrentVersion\\Uninstall\\*"},
    {Pattern::Capabilities, Where::End, "Capabilities"},
    {Pattern::AppPath, Where::End, "Microsoft\\Windows\\CurrentVersion\\App Paths\\*"},
    {Pattern::ComClass, Where::Classes, "CLSID\\*"},
    {Pattern::ComClass, Where::Classes, "Wow6432Node\\CLSID\\*"},
    {Pattern::TypeLib, Where::Classes, "TypeLib\\*"},
    {Pattern::TypeLib, Where::Classes, "Wow6432Node\\TypeLib\\*"},
    {Pattern::TypeLibVersion, Where::Classes, "TypeLib\\*\\*"},
    {Pattern::TypeLibVersion, Where::Classes, "Wow6432Node\\TypeLib\\*\\*"},
    {Pattern::FileType, Where::Classes, "Applications\\*"},
    {Pattern::Icon, Where::ClassesEnd, "DefaultIcon"},
    {Pattern::Shell, Where::ClassesEnd, "shell"},
    {Pattern::Verb, Where::ClassesEnd, "shell\\*"},
    {Pattern::Extension, Where::Classes, ".*"},
    {Pattern::FileType, Where::Classes, "*"},
}};

// A file type's own sub keys that say what it is but make nothing work.
// Its CurVer and CLSID are references, judged as such (References.h).
constexpr std::array<std::string_view, 6> kFileTypeParts = {"shell", "DefaultIcon", "SupportedTypes", "Capabilities",
                                                            "CurVer", "CLSID"};

// Names the classes keep for themselves, never a file type of a program's.
constexpr std::array<std::string_view, 7> kNoFileType = {"CLSID", "TypeLib", "Interface", "AppID", "Installer",
                                                          "Wow6432Node", "Local Settings"};

std::vector<std::string_view> Components(std::string_view path)
{
    std::vector<std::string_view> parts;
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('\\', start), path.size());
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool Matches(const std::vector<std::string_view>& parts, size_t from, std::string_view shape)
{
    const std::vector<std::string_view> pattern = Components(shape);
    if (parts.size() - from != pattern.size())
        return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const std::string_view want = pattern[i];
        const std::string_view have = parts[from + i];
        if (want == "*")
            continue;
        if (want == ".*") {
            if (have.size() < 2 || have.front() != '.')
                return false;
            continue;
        }
        if (!EqualIgnoringAsciiCase(want, have))
            return false;
    }
    return true;
}

std::string_view Parent(std::string_view path)
{
    const size_t last = path.rfind('\\');
    return last == std::string_view::npos ? std::string_view() : path.substr(0, last);
}

std::string_view LastComponent(std::string_view path)
{
    return path.substr(path.rfind('\\') + 1);
}

std::optional<Pattern> PatternOf(std::string_view rootName, std::string_view path)
{
    if (IsNeverJudgedTree(rootName, path))
        return std::nullopt;
    const std::optional<std::string_view> classes = ClassesPath(rootName, path);
    const std::vector<std::string_view> parts = Components(classes ? *classes : path);
    for (const KeyShape& shape : kShapes) {
        if ((shape.where != Where::End) != classes.has_value())
            continue;
        const size_t count = Components(shape.components).size();
        // A shape at the end has something before it: a file type's verb, not "shell" itself.
        if (parts.size() < count || (shape.where != Where::Classes && parts.size() == count))
            continue;
        const size_t from = shape.where == Where::Classes ? 0 : parts.size() - count;
        if (!Matches(parts, from, shape.components))
            continue;
        if (shape.pattern == Pattern::FileType && count == 1)
            for (const std::string_view reserved : kNoFileType)
                if (EqualIgnoringAsciiCase(parts[0], reserved))
                    return std::nullopt;
        return shape.pattern;
    }
    return std::nullopt;
}

// The path of `sub` (a snapshot's key) below its root.
std::string PathOf(const EntrySnapshot& key, const std::string& rootName)
{
    const std::string whole = Narrow(key.Key);
    return whole.size() > rootName.size() ? whole.substr(rootName.size() + 1) : std::string();
}

const StoredValue* ValueOf(const EntrySnapshot& key, std::string_view name)
{
    for (const StoredValue& value : key.Values)
        if (EqualIgnoringAsciiCase(Narrow(value.Name), name))
            return &value;
    return nullptr;
}

bool IsString(const StoredValue& value)
{
    return value.Type == REG_SZ || value.Type == REG_EXPAND_SZ || value.Type == REG_MULTI_SZ;
}

std::string TextOf(const StoredValue& value)
{
    std::vector<unsigned char> bytes = value.Bytes;
    bytes.insert(bytes.end(), {0, 0});
    return cRegSearch::ValueText(value.Type, bytes.data(), std::max<size_t>(value.Bytes.size(), 1), true);
}

// Judges a snapshot against the patterns.
class LeftoverCheck {
public:
    // `going`: lower-case names of the classes and ProgIDs the same removal takes.
    LeftoverCheck(std::string rootName, PathLookup& lookup, std::set<std::string> going = {})
        : rootName_(std::move(rootName)), lookup_(lookup), going_(std::move(going))
    {
    }

    bool Is(Pattern pattern, const EntrySnapshot& key)
    {
        switch (pattern) {
        case Pattern::Uninstall:
            return Uninstall(key);
        case Pattern::AppPath:
        case Pattern::Icon:
            return DefaultNamesMissingFile(key) && NothingWorks(key);
        case Pattern::Verb:
            return Verb(key);
        case Pattern::Shell:
            return EverySubKeyIs(key, Pattern::Verb) && NothingWorks(key);
        case Pattern::FileType:
            return FileType(key);
        case Pattern::ComClass:
            // A class emulated by one that works is served by it.
            return (Names(key, "InprocServer32") || Names(key, "LocalServer32")) && !ReferencesWorking("class", key) &&
                   NothingWorks(key);
        case Pattern::TypeLibVersion:
            return TypeLibVersion(key);
        case Pattern::TypeLib:
            return EverySubKeyIs(key, Pattern::TypeLibVersion);
        case Pattern::Extension:
            return false; // judged by what it names, see ExtensionLeftover
        case Pattern::Capabilities:
            return Capabilities(key);
        }
        return false;
    }

    // The first file a value of the tree names that is gone.
    std::optional<std::string> MissingFileIn(const EntrySnapshot& key)
    {
        const std::string path = PathOf(key, rootName_);
        for (const StoredValue& value : key.Values) {
            std::string missing;
            if (IsString(value) &&
                IsMissingFileValue(rootName_, path, Narrow(value.Name), TextOf(value), lookup_, &missing))
                return missing;
        }
        for (const EntrySnapshot& sub : key.SubKeys)
            if (std::optional<std::string> missing = MissingFileIn(sub))
                return missing;
        return std::nullopt;
    }

private:
    // True when the key's value `name` names a missing file.
    bool ValueNamesMissingFile(const EntrySnapshot& key, std::string_view name)
    {
        const StoredValue* value = ValueOf(key, name);
        return value && IsString(*value) &&
               IsMissingFileValue(rootName_, PathOf(key, rootName_), std::string(name), TextOf(*value), lookup_);
    }
    bool DefaultNamesMissingFile(const EntrySnapshot& key) { return ValueNamesMissingFile(key, ""); }

    // True when the sub key `name` has a default value that names a missing file.
    bool Names(const EntrySnapshot& key, std::string_view name)
    {
        const EntrySnapshot* sub = SubKeyNamed(key, name);
        return sub && DefaultNamesMissingFile(*sub);
    }

    // No value of the tree may name a file that is there.
    bool NothingWorks(const EntrySnapshot& key)
    {
        const std::string path = PathOf(key, rootName_);
        const ValueScope scope = ScopeOf(rootName_, path);
        for (const StoredValue& value : key.Values)
            if (IsString(value) && MayNameExistingFile(TextOf(value), scope, lookup_))
                return false;
        for (const EntrySnapshot& sub : key.SubKeys)
            if (!NothingWorks(sub))
                return false;
        return true;
    }

    bool EverySubKeyIs(const EntrySnapshot& key, Pattern pattern)
    {
        if (key.SubKeys.empty())
            return false;
        for (const EntrySnapshot& sub : key.SubKeys)
            if (!Is(pattern, sub))
                return false;
        return NothingWorks(key);
    }

    bool Uninstall(const EntrySnapshot& key)
    {
        // The Windows Installer's products are removed by uninstalling them.
        if (const StoredValue* installer = ValueOf(key, "WindowsInstaller");
            installer && installer->Type == REG_DWORD && !installer->Bytes.empty() && installer->Bytes[0] == 1)
            return false;
        for (const StoredValue& value : key.Values)
            if (IsString(value)) {
                std::string text = TextOf(value);
                std::transform(text.begin(), text.end(), text.begin(),
                               [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
                if (text.find("msiexec") != std::string::npos)
                    return false;
            }
        return ValueNamesMissingFile(key, "UninstallString") && NothingWorks(key);
    }

    bool Verb(const EntrySnapshot& key)
    {
        // A handler class that works serves the verb, whatever its command names.
        if (ReferencesWorking("verb", key))
            return false;
        const bool handled = !ReferencesIn("verb", key).empty(); // by classes gone, or going
        const EntrySnapshot* command = SubKeyNamed(key, "command");
        if (command == nullptr)
            return handled && NothingWorks(key);
        if (const StoredValue* descriptor = ValueOf(*command, "command"); descriptor && descriptor->Type == REG_MULTI_SZ)
            return false; // the Installer's: it installs the program when the verb is used
        const StoredValue* program = ValueOf(*command, "");
        const bool noProgram = program == nullptr || !IsString(*program) || TextOf(*program).empty();
        if (!(noProgram ? handled : DefaultNamesMissingFile(*command)))
            return false;
        return NothingWorks(key);
    }

    bool FileType(const EntrySnapshot& key)
    {
        // Its current version or its class still works; or a ProgID that works leads
        // here as its current version.
        if (ReferencesWorking("progid", key) || TargetsFor(key).IsCurrentVersionOfAWorkingProgId(SubKeyName(key)))
            return false;
        bool evidence = false;
        for (const EntrySnapshot& sub : key.SubKeys) {
            const std::string name = SubKeyName(sub);
            const bool known = std::any_of(kFileTypeParts.begin(), kFileTypeParts.end(),
                                           [&](std::string_view part) { return EqualIgnoringAsciiCase(name, part); });
            if (!known)
                return false; // a class, a handler, something this program's files do not decide
            if (EqualIgnoringAsciiCase(name, "shell")) {
                if (!sub.SubKeys.empty() && !Is(Pattern::Shell, sub))
                    return false;
                evidence = evidence || !sub.SubKeys.empty();
            } else if (EqualIgnoringAsciiCase(name, "DefaultIcon")) {
                if (!Is(Pattern::Icon, sub))
                    return false;
                evidence = true;
            }
        }
        return evidence && NothingWorks(key);
    }

    // A default-programs registration: every file, URL and MIME association names a
    // type that is gone or goes, and nothing in it works.
    bool Capabilities(const EntrySnapshot& key)
    {
        size_t associations = 0;
        for (const std::string_view list : {"FileAssociations", "URLAssociations", "MIMEAssociations"})
            if (const EntrySnapshot* sub = SubKeyNamed(key, list))
                for (const StoredValue& value : sub->Values) {
                    if (!IsString(value) || TextOf(value).empty())
                        continue;
                    ++associations;
                    if (TargetsFor(key).Works(ReferenceFound{Referred::ProgId, TextOf(value)}))
                        return false;
                }
        return associations > 0 && NothingWorks(key);
    }

    bool TypeLibVersion(const EntrySnapshot& key)
    {
        bool missing = false;
        for (const EntrySnapshot& language : key.SubKeys)
            for (const std::string_view platform : {"win32", "win64"})
                missing = missing || Names(language, platform);
        return missing && NothingWorks(key);
    }

    // The classes and ProgIDs the key's references name, in the key's own classes.
    ReferenceTargets& TargetsFor(const EntrySnapshot& key)
    {
        const std::string path = PathOf(key, rootName_);
        const std::optional<std::string_view> classes = ClassesPath(rootName_, path);
        // Outside the classes (a Capabilities key), the classes of the same root.
        std::string root = classes ? path.substr(0, path.size() - classes->size()) : std::string("Software\\Classes");
        while (!root.empty() && root.back() == '\\')
            root.pop_back();
        if (!targets_ || targetsRoot_ != root) {
            targets_.emplace(rootName_, root, going_, lookup_);
            targetsRoot_ = root;
        }
        return *targets_;
    }

    // True when one of the key's references of `kind` names something that works.
    bool ReferencesWorking(std::string_view kind, const EntrySnapshot& key)
    {
        for (const ReferenceFound& reference : ReferencesIn(kind, key))
            if (TargetsFor(key).Works(reference))
                return true;
        return false;
    }

    std::string rootName_;
    PathLookup& lookup_;
    std::set<std::string> going_;
    std::optional<ReferenceTargets> targets_;
    std::string targetsRoot_;
};

struct Place {
    std::string rootName;
    std::string path;
    friend bool operator<(const Place& a, const Place& b)
    {
        return std::tie(a.rootName, a.path) < std::tie(b.rootName, b.path);
    }
};

std::optional<EntrySnapshot> Read(const Place& place)
{
    const std::optional<HKEY> root = RootKeyFromName(place.rootName);
    return root ? SnapshotKey(*root, place.rootName, place.path) : std::nullopt;
}

bool IsWithin(const Place& inner, const Place& outer)
{
    return inner.rootName == outer.rootName && inner.path.size() >= outer.path.size() &&
           EqualIgnoringAsciiCase(std::string_view(inner.path).substr(0, outer.path.size()), outer.path) &&
           (inner.path.size() == outer.path.size() || inner.path[outer.path.size()] == '\\');
}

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

// The classes key of a file type: its ProgID, or Applications\<program>.
std::optional<Place> FileTypeOf(const Place& place)
{
    const std::optional<std::string_view> classes = ClassesPath(place.rootName, place.path);
    if (!classes)
        return std::nullopt;
    const std::vector<std::string_view> parts = Components(*classes);
    const size_t depth = !parts.empty() && EqualIgnoringAsciiCase(parts[0], "Applications") ? 2 : 1;
    if (parts.size() <= depth)
        return std::nullopt;
    const size_t prefix = place.path.size() - classes->size();
    size_t length = prefix;
    for (size_t i = 0; i < depth; ++i)
        length += parts[i].size() + (i > 0 ? 1 : 0);
    return Place{place.rootName, place.path.substr(0, length)};
}

std::string ClassesRootOf(const Place& place)
{
    const std::optional<std::string_view> classes = ClassesPath(place.rootName, place.path);
    if (!classes)
        return {};
    std::string root = place.path.substr(0, place.path.size() - classes->size());
    while (!root.empty() && root.back() == '\\')
        root.pop_back();
    return root;
}

// The names by which extensions refer to a file type: a ProgID by its name, an
// Applications\<program> key by the program's file name.
std::string ReferenceName(const Place& fileType)
{
    return std::string(LastComponent(fileType.path));
}

// An extension's values that name a file type in `removed` (lower-case names), and
// whether anything else is left in it once they are gone.
struct ExtensionLeftover {
    std::vector<ResultRow> values; // the default value, OpenWithProgids and OpenWithList values
    bool nothingElse = false;
};

ExtensionLeftover JudgeExtension(const std::string& rootName, const EntrySnapshot& extension,
                                 const std::set<std::string>& removed)
{
    ExtensionLeftover leftover;
    const std::string path = PathOf(extension, rootName);
    const auto row = [&](const std::string& keyPath, const StoredValue& value) {
        std::vector<unsigned char> bytes = value.Bytes;
        bytes.insert(bytes.end(), {0, 0});
        return ResultRow{RowKind::Value,
                         RootKeyFromName(rootName).value_or(nullptr),
                         rootName,
                         keyPath,
                         Narrow(value.Name),
                         cRegSearch::ValueText(value.Type, bytes.data(), std::max<size_t>(value.Bytes.size(), 1), true),
                         false,
                         EntryKind::FileType};
    };
    bool defaultGoes = false;
    bool othersLeft = false;
    for (const StoredValue& value : extension.Values) {
        if (value.Name.empty() && value.Type == REG_SZ && removed.count(LowerAscii(TextOf(value)))) {
            leftover.values.push_back(row(path, value));
            defaultGoes = true;
        } else if (!value.Bytes.empty() && std::any_of(value.Bytes.begin(), value.Bytes.end(), [](unsigned char b) {
                       return b != 0;
                   })) {
            othersLeft = true;
        }
    }
    if (!defaultGoes)
        return leftover;
    for (const EntrySnapshot& sub : extension.SubKeys) {
        const std::string name = SubKeyName(sub);
        const bool openWith = EqualIgnoringAsciiCase(name, "OpenWithProgids") || EqualIgnoringAsciiCase(name, "OpenWithList");
        if (!openWith || !sub.SubKeys.empty()) {
            othersLeft = true;
            continue;
        }
        for (const StoredValue& value : sub.Values) {
            if (!value.Name.empty() && removed.count(LowerAscii(Narrow(value.Name))))
                leftover.values.push_back(row(path + "\\" + name, value));
            else if (!value.Name.empty() || !value.Bytes.empty())
                othersLeft = true;
        }
    }
    leftover.nothingElse = !othersLeft;
    return leftover;
}

// The extensions of a classes key (".txt", ...) that name one of the file types.
std::vector<std::pair<Place, ExtensionLeftover>> ExtensionsNaming(const std::string& rootName,
                                                                  const std::string& classesRoot,
                                                                  const std::set<std::string>& removed)
{
    std::vector<std::pair<Place, ExtensionLeftover>> found;
    const std::optional<HKEY> root = RootKeyFromName(rootName);
    if (!root)
        return found;
    const UniqueHKey classes = OpenKey(*root, classesRoot, KEY_READ);
    if (!classes)
        return found;
    std::vector<wchar_t> name(256);
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        if (::RegEnumKeyExW(classes.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        if (length < 2 || name[0] != L'.')
            continue;
        // Only the default value first: most extensions name no file type that goes.
        HKEY extension = nullptr;
        if (::RegOpenKeyExW(classes.get(), name.data(), 0, KEY_QUERY_VALUE, &extension) != ERROR_SUCCESS)
            continue;
        StoredValue byDefault;
        const LONG answer = ReadStoredValue(extension, L"", byDefault);
        ::RegCloseKey(extension);
        if (answer != ERROR_SUCCESS || byDefault.Type != REG_SZ || !removed.count(LowerAscii(TextOf(byDefault))))
            continue;
        const Place place{rootName, classesRoot + "\\" + Narrow(std::wstring_view(name.data(), length))};
        if (const std::optional<EntrySnapshot> snapshot = Read(place))
            found.emplace_back(place, JudgeExtension(rootName, *snapshot, removed));
    }
    return found;
}

ResultRow KeyRow(const Place& place, bool ticked)
{
    return ResultRow{RowKind::Key, RootKeyFromName(place.rootName).value_or(nullptr),
                     place.rootName, place.path, {}, {}, ticked, KindOfValue(place.rootName, place.path)};
}

// The lower-case names references use for the keys that go: a class by its CLSID, a
// file type by its ProgID.
std::set<std::string> GoingNames(const std::set<Place>& going)
{
    std::set<std::string> names;
    for (const Place& place : going) {
        const std::optional<Pattern> pattern = PatternOf(place.rootName, place.path);
        if (pattern == Pattern::ComClass || pattern == Pattern::FileType)
            names.insert(LowerAscii(LastComponent(place.path)));
    }
    return names;
}

// The keys whose verbs the shell shows for files, folders and the desktop: where a
// program adds a verb that a handler class of its own runs.
constexpr std::array<std::string_view, 7> kVerbHosts = {"*", "AllFilesystemObjects", "Directory", "Directory\\Background",
                                                        "Folder", "Drive", "DesktopBackground"};

// True for a key below one of those hosts or below SystemFileAssociations: the host and
// its shell key are Windows', whatever verbs a program added to them.
bool IsOnWindowsHost(const Place& place)
{
    const std::optional<std::string_view> classes = ClassesPath(place.rootName, place.path);
    if (!classes)
        return false;
    const auto below = [&](std::string_view host) {
        return classes->size() > host.size() && (*classes)[host.size()] == '\\' &&
               EqualIgnoringAsciiCase(classes->substr(0, host.size()), host);
    };
    return below("SystemFileAssociations") || std::any_of(kVerbHosts.begin(), kVerbHosts.end(), below);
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

// The registrations of default programs (RegisteredApplications' values, each naming a
// Capabilities key) whose every association names a type that is gone or goes.
std::vector<std::pair<Place, ResultRow>> RegistrationsOfGoneTypes(const std::set<std::string>& going, PathLookup& lookup)
{
    std::vector<std::pair<Place, ResultRow>> found;
    for (const char* rootName : {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"}) {
        const Place registered{rootName, "Software\\RegisteredApplications"};
        const std::optional<EntrySnapshot> list = Read(registered);
        if (!list)
            continue;
        for (const StoredValue& value : list->Values) {
            if (!IsString(value))
                continue;
            const Place capabilities{rootName, TextOf(value)};
            if (PatternOf(rootName, capabilities.path) != Pattern::Capabilities)
                continue;
            const std::optional<EntrySnapshot> tree = Read(capabilities);
            if (!tree || !LeftoverCheck(rootName, lookup, going).Is(Pattern::Capabilities, *tree))
                continue;
            found.emplace_back(capabilities,
                               ResultRow{RowKind::Value, RootKeyFromName(rootName).value_or(nullptr), rootName,
                                         registered.path, Narrow(value.Name), TextOf(value), false,
                                         EntryKind::OtherValue});
        }
    }
    return found;
}

} // namespace

void FoldLeftovers(std::vector<ResultRow>& rows)
{
    PathLookup lookup;

    // The keys the broken values point at, and which of them are leftovers.
    std::map<Place, Pattern> candidates;
    for (const ResultRow& row : rows)
        if (const auto candidate = CandidateOf(row))
            candidates.emplace(candidate->first, candidate->second);
    std::set<Place> leftovers;
    for (const auto& [place, pattern] : candidates)
        if (const std::optional<EntrySnapshot> tree = Read(place))
            if (LeftoverCheck(place.rootName, lookup).Is(pattern, *tree))
                leftovers.insert(place);

    // What holds them may go whole too: a shell key without verbs, a file type without
    // anything that works, a type library without versions.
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
    // Verbs that only classes going with them ran go too.
    std::vector<ResultRow> handlerVerbRows;
    for (const Place& verb : VerbsOfGoneHandlers(leftovers, GoingNames(leftovers), lookup))
        if (leftovers.insert(verb).second)
            handlerVerbRows.push_back(KeyRow(verb, false));
    // Default-programs registrations whose every association went, and their names in
    // RegisteredApplications.
    for (const auto& [capabilities, registration] : RegistrationsOfGoneTypes(GoingNames(leftovers), lookup))
        if (leftovers.insert(capabilities).second) {
            handlerVerbRows.push_back(KeyRow(capabilities, false));
            handlerVerbRows.push_back(registration);
        }

    // A key within another leftover goes with it.
    for (auto inner = leftovers.begin(); inner != leftovers.end();) {
        const bool held = std::any_of(leftovers.begin(), leftovers.end(), [&](const Place& outer) {
            return &outer != &*inner && IsWithin(*inner, outer);
        });
        inner = held ? leftovers.erase(inner) : std::next(inner);
    }

    // The extensions that name a file type going whole, by its classes.
    std::map<Place, std::set<std::string>> removedTypes; // classes root -> names
    for (const Place& place : leftovers)
        if (PatternOf(place.rootName, place.path) == Pattern::FileType)
            removedTypes[Place{place.rootName, ClassesRootOf(place)}].insert(LowerAscii(ReferenceName(place)));
    std::map<Place, std::vector<ResultRow>> extensionRows; // by the file type's classes root
    for (const auto& [classes, names] : removedTypes)
        for (auto& [place, leftover] : ExtensionsNaming(classes.rootName, classes.path, names)) {
            std::vector<ResultRow>& out = extensionRows[classes];
            if (leftover.nothingElse)
                out.push_back(KeyRow(place, false));
            else
                out.insert(out.end(), leftover.values.begin(), leftover.values.end());
        }

    if (leftovers.empty())
        return;

    // The rows, each broken value in a leftover key replaced by that key's one row, the
    // extensions after the first file type of their classes. Planned whole first: what
    // may fail to be made fails before a row has moved.
    std::vector<std::variant<size_t, ResultRow>> plan;
    std::set<Place> shown;
    std::set<Place> extensionsShown;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ResultRow& row = rows[i];
        const Place own{row.RootName, row.KeyPath};
        const auto holder = std::find_if(leftovers.begin(), leftovers.end(),
                                         [&](const Place& key) { return row.Kind == RowKind::Value && IsWithin(own, key); });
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
    // The verbs of handlers that go have no broken value of their own: after the rest.
    for (const ResultRow& extra : handlerVerbRows) {
        const Place place{extra.RootName, extra.KeyPath};
        if (extra.Kind == RowKind::Value)
            plan.emplace_back(extra); // a registration's name beside its Capabilities key
        else if (leftovers.count(place) && shown.insert(place).second)
            plan.emplace_back(extra);
    }
    std::vector<ResultRow> folded;
    folded.reserve(plan.size());
    for (auto& step : plan)
        folded.push_back(step.index() == 0 ? std::move(rows[std::get<0>(step)]) : std::move(std::get<1>(step)));
    rows = std::move(folded);
}

RemovalContext ContextOf(const std::vector<ResultRow>& removing)
{
    RemovalContext context;
    std::set<Place> keys;
    for (const ResultRow& row : removing) {
        if (row.Kind != RowKind::Key)
            continue;
        context.goingKeys.insert(KeyName(row.RootName, row.KeyPath));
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

bool IsStillLeftover(const ResultRow& row, const RemovalContext& context)
{
    // A value or key naming the folder of a program that the removal shows is gone.
    if (GoneFolderOf(row, context.goneFolders, context.goingKeys))
        return true;
    const auto types = context.removedTypes.find(row.RootName);
    const std::set<std::string> none;
    const std::set<std::string>& removedTypes = types == context.removedTypes.end() ? none : types->second;
    PathLookup lookup;
    if (row.Kind == RowKind::Value && EqualIgnoringAsciiCase(row.KeyPath, "Software\\RegisteredApplications")) {
        // A default program's name, when its Capabilities key goes in the same removal.
        return context.goingKeys.count(KeyName(row.RootName, row.ValueText)) > 0;
    }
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

std::optional<LeftoverEvidence> EvidenceOf(const ResultRow& row)
{
    const std::optional<Pattern> pattern = PatternOf(row.RootName, row.KeyPath);
    const std::optional<EntrySnapshot> tree = Read(Place{row.RootName, row.KeyPath});
    if (!tree)
        return std::nullopt;
    if (!pattern) {
        // A key that names nothing but a program's folder that is gone.
        for (const StoredValue& value : tree->Values)
            if (IsString(value))
                if (std::optional<std::string> folder = MissingFolderIn(row.RootName, row.KeyPath, TextOf(value)))
                    return LeftoverEvidence{false, std::move(*folder)};
        return std::nullopt;
    }
    if (*pattern == Pattern::Extension) {
        const StoredValue* byDefault = ValueOf(*tree, "");
        if (byDefault == nullptr)
            return std::nullopt;
        return LeftoverEvidence{true, TextOf(*byDefault)};
    }
    PathLookup lookup;
    if (std::optional<std::string> missing = LeftoverCheck(row.RootName, lookup).MissingFileIn(*tree))
        return LeftoverEvidence{false, std::move(*missing)};
    // A verb only classes that are gone ran.
    if (*pattern == Pattern::Verb)
        for (const ReferenceFound& reference : ReferencesIn("verb", *tree))
            return LeftoverEvidence{false, reference.name, true};
    return std::nullopt;
}

} // namespace zarnex
