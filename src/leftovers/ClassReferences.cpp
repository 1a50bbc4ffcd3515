#include "leftovers/ClassReferences.h"

#include "leftovers/ProgramFolders.h"
#include "readings/KnownKeys.h"
#include "readings/Places.h"
#include "registry/RegKey.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>

namespace zarnex {

namespace {

enum class Base {
    Classes,  // below the classes of a root or an account
    Software, // below a root's or an account's Software key, in either view
};

enum class IdAt {
    DefaultOrKeyName, // the key's default value, or its own name when that is empty
    DefaultValue,     // the key's default value
    KeyName,          // the key's own name
    ValueName,        // the name of each value of the key
    ValueData,        // the data of the value `value` ("*" every value)
    RecordOf,         // the data of the value `value`, in a key that describes that one handler
    ProgIdKeyName,    // the key's own name is a ProgID (unless the key holds the value `value`)
};

// A place where Windows reads a class id and loads that class. `path`: the components
// below the base, "*" any one, a leading "**" any number (at least one). The first place
// a key matches decides. A newcomer adds a line.
struct ClassReference {
    Base base;
    std::string_view path;
    IdAt at;
    std::string_view value;
    std::string_view why;
};

constexpr std::array<ClassReference, 32> kClassReferences = {{
    // The shell's handlers of a file type, a kind of file, folders, drives, the desktop.
    {Base::Classes, "**\\shellex\\ContextMenuHandlers\\*", IdAt::DefaultOrKeyName, "", "context menu handler"},
    {Base::Classes, "**\\shellex\\DragDropHandlers\\*", IdAt::DefaultOrKeyName, "", "drag-and-drop handler"},
    {Base::Classes, "**\\shellex\\CopyHookHandlers\\*", IdAt::DefaultOrKeyName, "", "copy hook handler"},
    {Base::Classes, "**\\shellex\\PropertySheetHandlers\\*", IdAt::DefaultOrKeyName, "", "property sheet handler"},
    {Base::Classes, "**\\shellex\\ColumnHandlers\\*", IdAt::DefaultOrKeyName, "", "column handler"},
    {Base::Classes, "**\\shellex\\IconHandler", IdAt::DefaultValue, "", "icon handler"},
    {Base::Classes, "**\\shellex\\DataHandler", IdAt::DefaultValue, "", "data object handler"},
    {Base::Classes, "**\\shellex\\DropHandler", IdAt::DefaultValue, "", "drop target handler"},
    // Preview, thumbnail, info tip, property store and the other handlers by interface.
    {Base::Classes, "**\\shellex\\{*", IdAt::DefaultValue, "", "handler by interface id"},
    {Base::Classes, "PROTOCOLS\\Handler\\*", IdAt::ValueData, "CLSID", "pluggable protocol handler"},
    // Windows Search: a file type's persistent handler, and the filter that handler loads.
    {Base::Classes, "**\\PersistentHandler", IdAt::DefaultValue, "", "persistent handler"},
    {Base::Classes, "**\\PersistentAddinsRegistered\\*", IdAt::DefaultValue, "", "search filter"},
    {Base::Classes, "PROTOCOLS\\Filter\\*", IdAt::ValueData, "CLSID", "pluggable protocol filter"},
    // The shell's lists and namespaces.
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved", IdAt::ValueName, "",
     "approved shell extensions"},
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\ShellExecuteHooks", IdAt::ValueName, "",
     "execute hook"},
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\SharedTaskScheduler", IdAt::ValueName, "",
     "shared task"},
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\*", IdAt::KeyName, "",
     "browser helper object"},
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\Desktop\\NameSpace\\*", IdAt::KeyName, "",
     "namespace folder on the desktop"},
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\MyComputer\\NameSpace\\*", IdAt::KeyName, "",
     "namespace folder under This PC"},
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\ControlPanel\\NameSpace\\*", IdAt::KeyName, "",
     "Control Panel item"},
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\HideDesktopIcons\\*", IdAt::ValueName, "",
     "a namespace folder's icon on the desktop"},
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\ShellIconOverlayIdentifiers\\*", IdAt::DefaultValue,
     "", "icon overlay handler"},
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\PreviewHandlers", IdAt::ValueName, "", "preview handlers"},
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\PropertySystem\\PropertyHandlers\\*", IdAt::DefaultValue, "",
     "property handler of an extension"},
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\ShellServiceObjectDelayLoad", IdAt::ValueData, "*",
     "shell service object"},
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\Authentication\\Credential Providers\\*", IdAt::KeyName, "",
     "credential provider"},
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\Authentication\\Credential Provider Filters\\*",
     IdAt::KeyName, "", "credential provider filter"},
    // AutoPlay's handlers of media and devices: the key describes the one handler.
    {Base::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoplayHandlers\\Handlers\\*", IdAt::RecordOf,
     "CLSID", "AutoPlay handler"},
    // Office's COM add-ins, by ProgID; one named by its manifest is no COM class.
    {Base::Software, "Microsoft\\Office\\*\\Addins\\*", IdAt::ProgIdKeyName, "Manifest", "Office add-in"},
    // Internet Explorer's toolbars, buttons and bars.
    {Base::Software, "Microsoft\\Internet Explorer\\Toolbar", IdAt::ValueName, "", "toolbar band"},
    {Base::Software, "Microsoft\\Internet Explorer\\Extensions\\*", IdAt::ValueData, "ClsidExtension",
     "toolbar button"},
    {Base::Software, "Microsoft\\Internet Explorer\\Explorer Bars\\*", IdAt::KeyName, "", "explorer bar"},
}};

// The names of the keys at which a place ends, or the key above: a key whose last two
// names are none of these is none of the places, which is most keys.
constexpr std::array<std::string_view, 27> kPlaceNames = {
    "shellex", "ContextMenuHandlers", "DragDropHandlers", "CopyHookHandlers", "PropertySheetHandlers",
    "ColumnHandlers", "Handler", "Filter", "Approved", "ShellExecuteHooks", "SharedTaskScheduler",
    "Browser Helper Objects", "NameSpace", "HideDesktopIcons", "ShellIconOverlayIdentifiers", "PreviewHandlers",
    "PropertyHandlers", "ShellServiceObjectDelayLoad", "Credential Providers", "Credential Provider Filters",
    "Toolbar", "Extensions", "Explorer Bars", "PersistentHandler", "PersistentAddinsRegistered", "Handlers",
    "Addins"};

bool PartMatches(std::string_view want, std::string_view have)
{
    if (want == "*")
        return true;
    if (want.size() > 1 && want.back() == '*')
        return have.size() >= want.size() - 1 && EqualIgnoringAsciiCase(have.substr(0, want.size() - 1),
                                                                         want.substr(0, want.size() - 1));
    return EqualIgnoringAsciiCase(want, have);
}

bool Matches(const std::vector<std::string_view>& have, std::string_view pattern)
{
    std::vector<std::string_view> want = Components(pattern);
    size_t from = 0;
    if (!want.empty() && want.front() == "**") {
        want.erase(want.begin());
        if (have.size() < want.size() + 1)
            return false;
        from = have.size() - want.size();
    } else if (have.size() != want.size()) {
        return false;
    }
    for (size_t i = 0; i < want.size(); ++i)
        if (!PartMatches(want[i], have[from + i]))
            return false;
    return true;
}

// The path below the Software key of a root or an account (and below Wow6432Node).
std::optional<std::string_view> SoftwarePath(std::string_view rootName, std::string_view keyPath)
{
    std::string_view path = keyPath;
    if (rootName == "HKEY_USERS") {
        const size_t slash = path.find('\\');
        if (slash == std::string_view::npos)
            return std::nullopt;
        path.remove_prefix(slash + 1);
    } else if (rootName != "HKEY_LOCAL_MACHINE" && rootName != "HKEY_CURRENT_USER") {
        return std::nullopt;
    }
    const auto take = [&](std::string_view part) {
        if (path.size() > part.size() && path[part.size()] == '\\' && EqualIgnoringAsciiCase(path.substr(0, part.size()), part)) {
            path.remove_prefix(part.size() + 1);
            return true;
        }
        return false;
    };
    if (!take("Software"))
        return std::nullopt;
    take("Wow6432Node");
    return path;
}

const ClassReference* PlaceOf(std::string_view rootName, std::string_view keyPath)
{
    const std::optional<std::string_view> classes = ClassesPath(rootName, keyPath);
    const std::optional<std::string_view> software = classes ? std::nullopt : SoftwarePath(rootName, keyPath);
    if (!classes && !software)
        return nullptr;
    const std::vector<std::string_view> parts = Components(classes ? *classes : *software);
    for (const ClassReference& place : kClassReferences)
        if ((place.base == Base::Classes) == classes.has_value() && Matches(parts, place.path))
            return &place;
    return nullptr;
}

bool IsClassId(std::string_view text)
{
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return false;
    for (size_t i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        const char c = text[i];
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::optional<std::string> DefaultText(const EntrySnapshot& key)
{
    const StoredValue* byDefault = ValueOf(key, "");
    if (byDefault == nullptr || !IsString(*byDefault))
        return std::nullopt;
    return std::string(Trimmed(TextOf(*byDefault)));
}

bool KeyExists(HKEY root, const std::string& path)
{
    return static_cast<bool>(OpenKey(root, path, KEY_QUERY_VALUE));
}

// The keys below `key` that `parts` name, "*" standing for every sub key there is.
void AddPlaces(HKEY root, const char* rootName, const std::string& key, std::span<const std::string_view> parts,
               std::vector<Place>& places)
{
    if (parts.empty()) {
        places.push_back(Place{rootName, key});
        return;
    }
    if (parts.front() != "*") {
        AddPlaces(root, rootName, key + "\\" + std::string(parts.front()), parts.subspan(1), places);
        return;
    }
    const UniqueHKey opened = OpenKey(root, key, KEY_READ);
    std::vector<wchar_t> name(256);
    for (DWORD index = 0; opened; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        if (::RegEnumKeyExW(opened.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        AddPlaces(root, rootName, key + "\\" + Narrow(std::wstring_view(name.data(), length)), parts.subspan(1),
                  places);
    }
}

// The places below the Software keys, read where they are: some lie in trees the scan
// never walks (the shell's own lists), and there are few of them.
std::vector<Place> SoftwarePlaces()
{
    struct Software {
        HKEY root;
        const char* rootName;
        const char* below;
    };
    static const Software kSoftware[] = {
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "Software\\"},
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "Software\\Wow6432Node\\"},
        {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "Software\\"},
    };
    std::vector<Place> places;
    for (const Software& software : kSoftware)
        for (const ClassReference& place : kClassReferences)
            if (place.base == Base::Software) {
                const std::string below(software.below);
                AddPlaces(software.root, software.rootName, below.substr(0, below.size() - 1), Components(place.path),
                          places);
            }
    return places;
}

} // namespace

bool IsRegistrationPlace(std::string_view rootName, std::string_view keyPath)
{
    const size_t last = keyPath.rfind('\\');
    if (last == std::string_view::npos)
        return false;
    const std::string_view name = keyPath.substr(last + 1);
    const size_t before = keyPath.rfind('\\', last - 1);
    const std::string_view parent = keyPath.substr(before == std::string_view::npos ? 0 : before + 1,
                                                   last - (before == std::string_view::npos ? 0 : before + 1));
    const auto known = [](std::string_view part) {
        return std::any_of(kPlaceNames.begin(), kPlaceNames.end(),
                           [&](std::string_view place) { return EqualIgnoringAsciiCase(part, place); });
    };
    if (!known(name) && !known(parent))
        return false;
    return PlaceOf(rootName, keyPath) != nullptr && !IsNeverJudgedTree(rootName, keyPath);
}

std::vector<Registration> RegistrationsIn(const Place& key)
{
    std::vector<Registration> found;
    const ClassReference* place = PlaceOf(key.rootName, key.path);
    if (place == nullptr)
        return found;
    const std::optional<EntrySnapshot> tree = Read(key);
    if (!tree)
        return found;
    const std::string name(LastComponent(key.path));
    // A key that goes whole holds its registration and nothing else (but the value that
    // holds it, when one does).
    const auto wholeKey = [&](const std::string& id, std::string_view holder = {}) {
        if (!IsClassId(id) || !tree->SubKeys.empty())
            return;
        for (const StoredValue& value : tree->Values)
            if (!value.Name.empty() && !value.Bytes.empty() && !EqualIgnoringAsciiCase(Narrow(value.Name), holder))
                return;
        found.push_back(Registration{key, true, {}, {}, id});
    };
    switch (place->at) {
    case IdAt::DefaultOrKeyName: {
        const std::optional<std::string> byDefault = DefaultText(*tree);
        wholeKey(byDefault && !byDefault->empty() ? *byDefault : name);
        break;
    }
    case IdAt::DefaultValue:
        if (const std::optional<std::string> byDefault = DefaultText(*tree))
            wholeKey(*byDefault);
        break;
    case IdAt::KeyName:
        if (IsClassId(name) && tree->SubKeys.empty())
            found.push_back(Registration{key, true, {}, {}, name});
        break;
    case IdAt::ValueName:
        for (const StoredValue& value : tree->Values)
            if (const std::string valueName = Narrow(value.Name); IsClassId(valueName))
                found.push_back(Registration{key, false, valueName, TextOf(value), valueName});
        break;
    case IdAt::RecordOf: {
        // Every value describes the handler: the key goes whole with its class.
        const StoredValue* holder = ValueOf(*tree, place->value);
        if (holder != nullptr && IsString(*holder) && tree->SubKeys.empty())
            if (const std::string id(Trimmed(TextOf(*holder))); IsClassId(id))
                found.push_back(Registration{key, true, {}, {}, id});
        break;
    }
    case IdAt::ProgIdKeyName:
        if (ValueOf(*tree, place->value) == nullptr && tree->SubKeys.empty() && !name.empty())
            found.push_back(Registration{key, true, {}, {}, name});
        break;
    case IdAt::ValueData:
        for (const StoredValue& value : tree->Values) {
            if (!IsString(value) || (place->value != "*" && !EqualIgnoringAsciiCase(Narrow(value.Name), place->value)))
                continue;
            const std::string id(Trimmed(TextOf(value)));
            if (!IsClassId(id))
                continue;
            // A key of one such value goes whole; a list loses the value.
            if (place->value != "*")
                wholeKey(id, place->value);
            else
                found.push_back(Registration{key, false, Narrow(value.Name), TextOf(value), id});
        }
        break;
    }
    return found;
}

bool IsClassRegistered(const std::string& id, const std::set<std::string>& goingKeys)
{
    struct Classes {
        HKEY root;
        const char* rootName;
        const char* below;
    };
    static const Classes kClasses[] = {
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "Software\\Classes\\"},
        {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "Software\\Classes\\"},
    };
    if (!IsClassId(id)) {
        // A ProgID: registered in the classes of the machine or the user (a key that is not
        // going), and its class, when it names one, registered too.
        for (const Classes& classes : kClasses) {
            const std::string path = classes.below + id;
            const UniqueHKey key = OpenKey(classes.root, path, KEY_READ);
            if (!key || goingKeys.count(KeyName(classes.rootName, path)))
                continue;
            const std::optional<EntrySnapshot> clsid = Read(Place{classes.rootName, path + "\\CLSID"});
            const std::optional<std::string> named = clsid ? DefaultText(*clsid) : std::nullopt;
            if (!named || !IsClassId(*named) || IsClassRegistered(*named, goingKeys))
                return true;
        }
        return false;
    }
    for (const std::string& at : {"CLSID\\" + id, "Wow6432Node\\CLSID\\" + id, "PackagedCom\\ClassIndex\\" + id,
                                  "AppID\\" + id}) {
        bool seen = false;
        for (const Classes& classes : kClasses) {
            const std::string path = classes.below + at;
            if (!KeyExists(classes.root, path))
                continue;
            seen = true;
            if (!goingKeys.count(KeyName(classes.rootName, path)))
                return true;
        }
        // The merged classes show nothing else, unless a root is mapped apart from them.
        if (!seen && KeyExists(HKEY_CLASSES_ROOT, at) && !goingKeys.count(KeyName("HKEY_CLASSES_ROOT", at)))
            return true;
    }
    return false;
}

std::vector<ResultRow> RegistrationsOfGoneClasses(const std::vector<ResultRow>& rows, const std::vector<Place>& places)
{
    std::set<std::string> goingKeys;
    for (const ResultRow& row : rows)
        if (row.Kind == RowKind::Key)
            goingKeys.insert(KeyName(row.RootName, row.KeyPath));
    std::vector<Place> all = places;
    for (Place& place : SoftwarePlaces())
        all.push_back(std::move(place));
    std::vector<ResultRow> found;
    std::set<std::string> listed;
    for (const Place& place : all)
        for (const Registration& registration : RegistrationsIn(place)) {
            if (IsClassRegistered(registration.id, goingKeys))
                continue;
            const std::optional<HKEY> root = RootKeyFromName(place.rootName);
            ResultRow row{registration.wholeKey ? RowKind::Key : RowKind::Value,
                          root.value_or(nullptr),
                          place.rootName,
                          place.path,
                          registration.valueName,
                          registration.valueText,
                          false,
                          EntryKind::ShellExtension};
            // One row an entry, under the name the walk found it by (keys' names differ in case).
            if (listed.insert(LowerAscii(EntryName(row))).second && !goingKeys.count(KeyName(row.RootName, row.KeyPath)))
                found.push_back(std::move(row));
        }
    return found;
}

std::string ClassOfRegistration(const ResultRow& row)
{
    for (const Registration& registration : RegistrationsIn(Place{row.RootName, row.KeyPath}))
        if (registration.wholeKey == (row.Kind == RowKind::Key) &&
            (registration.wholeKey || EqualIgnoringAsciiCase(registration.valueName, row.ValueName)))
            return registration.id;
    return {};
}

} // namespace zarnex
