#include "leftovers/Registrations.h"

#include "entries/EntryKinds.h"
#include "leftovers/ProgramFolders.h"
#include "readings/KnownKeys.h"
#include "readings/Places.h"
#include "registry/CurrentUser.h"
#include "registry/RegKey.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <algorithm>
#include <array>
#include <map>
#include <cctype>
#include <span>

namespace zarnex {

namespace {

constexpr std::string_view kRunKey = "Microsoft\\Windows\\CurrentVersion\\Run";
constexpr std::string_view kAutoPlayHandlers = "Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoplayHandlers\\Handlers";

// The marshallers that marshal an interface from its type library: the library decides.
constexpr std::array<std::string_view, 2> kTypeLibMarshallers = {"{00020424-0000-0000-C000-000000000046}",
                                                                  "{00020420-0000-0000-C000-000000000046}"};

bool PartMatches(std::string_view want, std::string_view have)
{
    if (want == "*")
        return true;
    if (want.size() > 1 && want.back() == '*')
        return have.size() >= want.size() - 1 &&
               EqualIgnoringAsciiCase(have.substr(0, want.size() - 1), want.substr(0, want.size() - 1));
    return EqualIgnoringAsciiCase(want, have);
}

// A place's path split once: "**" in front lets any keys come before the rest.
struct PlacePattern {
    const ReferencePlace* place;
    bool anyAbove;
    std::vector<std::string_view> parts;
};

const std::vector<PlacePattern>& PlacePatterns()
{
    static const std::vector<PlacePattern> patterns = [] {
        std::vector<PlacePattern> found;
        for (const std::span<const ReferencePlace> table : {ClassReferencePlaces(), EntryReferencePlaces()})
            for (const ReferencePlace& place : table) {
                PlacePattern pattern{&place, false, Components(place.path)};
                if (!pattern.parts.empty() && pattern.parts.front() == "**") {
                    pattern.anyAbove = true;
                    pattern.parts.erase(pattern.parts.begin());
                }
                found.push_back(std::move(pattern));
            }
        return found;
    }();
    return patterns;
}

bool Matches(const std::vector<std::string_view>& have, const PlacePattern& pattern)
{
    const std::vector<std::string_view>& want = pattern.parts;
    size_t from = 0;
    if (pattern.anyAbove) {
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

// Where a key lies for the tables: its account's part ("" for the machine or the current
// user, "S-1-5-21-...") and its path below that account's Software key (Wow6432Node
// stepped over) or below its classes.
struct Located {
    Under under;
    std::string_view below;
};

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
        if (path.size() > part.size() && path[part.size()] == '\\' &&
            EqualIgnoringAsciiCase(path.substr(0, part.size()), part)) {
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

std::optional<Located> Locate(std::string_view rootName, std::string_view keyPath)
{
    if (const std::optional<std::string_view> classes = ClassesPath(rootName, keyPath))
        return Located{Under::Classes, *classes};
    if (const std::optional<std::string_view> software = SoftwarePath(rootName, keyPath))
        return Located{Under::Software, *software};
    return std::nullopt;
}

// Every place of both tables the key matches.
std::vector<const ReferencePlace*> PlacesOf(std::string_view rootName, std::string_view keyPath)
{
    std::vector<const ReferencePlace*> found;
    const std::optional<Located> located = Locate(rootName, keyPath);
    if (!located)
        return found;
    const std::vector<std::string_view> parts = Components(located->below);
    for (const PlacePattern& pattern : PlacePatterns())
        if (pattern.place->under == located->under && Matches(parts, pattern))
            found.push_back(pattern.place);
    return found;
}

// The names at which the places end, or the key above them: a key whose last two names
// are none of these is none of the places, which is most keys. Read off the tables.
const std::set<std::string, std::less<>>& PlaceNames()
{
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> found;
        for (const PlacePattern& pattern : PlacePatterns()) {
            const std::vector<std::string_view>& parts = pattern.parts;
            for (size_t i = parts.size(); i > 0 && i + 2 > parts.size(); --i)
                if (parts[i - 1].find('*') == std::string_view::npos)
                    found.insert(LowerAscii(parts[i - 1]));
        }
        return found;
    }();
    return names;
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

// True when the text can be a name of the target's kind.
bool IsNameOf(Target target, std::string_view name)
{
    switch (target) {
    case Target::Class:
    case Target::TypeLib:
    case Target::AppId:
        return IsClassId(name);
    case Target::ProgId:
        return !name.empty() && name.front() != '.' && name.find('\\') == std::string_view::npos;
    case Target::ClassesKey:
        return !name.empty() && name.find('\\') == std::string_view::npos;
    case Target::KeyPath:
        return name.find('\\') != std::string_view::npos && name.front() != '\\';
    case Target::RunValue:
    case Target::AutoPlayHandler:
        return !name.empty();
    }
    return false;
}

std::optional<std::string> DefaultText(const EntrySnapshot& key)
{
    const StoredValue* byDefault = ValueOf(key, "");
    if (byDefault == nullptr || !IsString(*byDefault))
        return std::nullopt;
    return std::string(Trimmed(TextOf(*byDefault)));
}

// The registrations one place finds in the key, read whole.
void AddRegistrations(const ReferencePlace& place, const Place& key, const EntrySnapshot& tree,
                      std::vector<Registration>& found)
{
    const std::string name(LastComponent(key.path));
    const auto add = [&](bool whole, std::string valueName, std::string valueText, std::string id) {
        if (IsNameOf(place.target, id))
            found.push_back(Registration{key, whole, std::move(valueName), std::move(valueText), place.target, std::move(id)});
    };
    // A key that goes whole holds its registration and nothing else (but the value that
    // holds it, when one does).
    const auto wholeKey = [&](const std::string& id, std::string_view holder = {}) {
        if (!tree.SubKeys.empty())
            return;
        for (const StoredValue& value : tree.Values)
            if (!value.Name.empty() && !value.Bytes.empty() && !EqualIgnoringAsciiCase(Narrow(value.Name), holder))
                return;
        add(true, {}, {}, id);
    };
    switch (place.at) {
    case IdAt::DefaultOrKeyName: {
        const std::optional<std::string> byDefault = DefaultText(tree);
        wholeKey(byDefault && !byDefault->empty() ? *byDefault : name);
        break;
    }
    case IdAt::DefaultValue:
        if (const std::optional<std::string> byDefault = DefaultText(tree))
            wholeKey(*byDefault);
        break;
    case IdAt::KeyName:
        if (tree.SubKeys.empty())
            add(true, {}, {}, name);
        break;
    case IdAt::ValueName:
        for (const StoredValue& value : tree.Values)
            if (!value.Name.empty())
                add(false, Narrow(value.Name), TextOf(value), Narrow(value.Name));
        break;
    case IdAt::RecordOf: {
        // Every value describes the one entry: the key goes whole with what it names.
        const StoredValue* holder = ValueOf(tree, place.value);
        if (holder != nullptr && IsString(*holder) && tree.SubKeys.empty())
            add(true, {}, {}, std::string(Trimmed(TextOf(*holder))));
        break;
    }
    case IdAt::ProgIdKeyName:
        if (ValueOf(tree, place.value) == nullptr && tree.SubKeys.empty() && !name.empty())
            add(true, {}, {}, name);
        break;
    case IdAt::SubKeyDefault: {
        // An interface: its sub keys describe it. Its marshaller decides; the type
        // library only when the interface is marshalled from it.
        const EntrySnapshot* holder = SubKeyNamed(tree, place.value);
        const std::optional<std::string> id = holder ? DefaultText(*holder) : std::nullopt;
        if (!id)
            break;
        if (place.target == Target::TypeLib) {
            const EntrySnapshot* marshaller = SubKeyNamed(tree, "ProxyStubClsid32");
            const std::optional<std::string> by = marshaller ? DefaultText(*marshaller) : std::nullopt;
            if (!by || !IsAmongIgnoringAsciiCase(*by, kTypeLibMarshallers))
                break;
        }
        for (const EntrySnapshot& sub : tree.SubKeys)
            if (!sub.SubKeys.empty())
                return;
        add(true, {}, {}, *id);
        break;
    }
    case IdAt::ValueData:
        for (const StoredValue& value : tree.Values) {
            if (!IsString(value) || (place.value != "*" && !EqualIgnoringAsciiCase(Narrow(value.Name), place.value)))
                continue;
            const std::string id(Trimmed(TextOf(value)));
            // A key of one such value goes whole; a list loses the value.
            if (place.value != "*")
                wholeKey(id, place.value);
            else
                add(false, Narrow(value.Name), TextOf(value), id);
        }
        break;
    }
}

// A key's account: the machine (HKEY_LOCAL_MACHINE), the current user, or another
// account under HKEY_USERS (its SID).
struct Account {
    HKEY root;
    std::string rootName;
    std::string prefix;   // "" or "<SID>\"
    std::string software; // its Software key's path, "Software" or "<SID>\Software"
    HKEY classesRoot;
    std::string classesRootName;
    std::string classes; // the classes merged with the machine's, "Software\Classes" or "<SID>_Classes"
};

Account AccountOf(const Place& from)
{
    if (from.rootName == "HKEY_USERS") {
        const std::string sid = from.path.substr(0, from.path.find('\\'));
        const std::string bare = sid.size() > 8 && EqualIgnoringAsciiCase(sid.substr(sid.size() - 8), "_Classes")
                                     ? sid.substr(0, sid.size() - 8)
                                     : sid;
        if (!EqualIgnoringAsciiCase(bare, CurrentUserSid()))
            return Account{HKEY_USERS, "HKEY_USERS", bare + "\\", bare + "\\Software", HKEY_USERS, "HKEY_USERS", bare + "_Classes"};
    }
    if (from.rootName == "HKEY_LOCAL_MACHINE")
        // The user who runs us sees the machine's classes merged with their own.
        return Account{HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "", "Software", HKEY_CURRENT_USER, "HKEY_CURRENT_USER",
                       "Software\\Classes"};
    return Account{HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "", "Software", HKEY_CURRENT_USER, "HKEY_CURRENT_USER",
                   "Software\\Classes"};
}

// Whether keys are there, remembered while one scan's registrations are judged: thousands
// of interfaces ask after the same few marshallers. Nothing is remembered otherwise.
class KeysThere {
public:
    KeysThere() { active_ = this; }
    ~KeysThere() { active_ = nullptr; }
    KeysThere(const KeysThere&) = delete;
    KeysThere& operator=(const KeysThere&) = delete;

    static bool Ask(HKEY root, const std::string& path)
    {
        if (active_ == nullptr)
            return static_cast<bool>(OpenKey(root, path, KEY_QUERY_VALUE));
        const auto [known, added] = active_->there_.try_emplace({root, LowerAscii(path)}, false);
        if (added)
            known->second = static_cast<bool>(OpenKey(root, path, KEY_QUERY_VALUE));
        return known->second;
    }

private:
    static inline KeysThere* active_ = nullptr;
    std::map<std::pair<HKEY, std::string>, bool> there_;
};

// A key that is there and does not go.
bool Stays(HKEY root, const std::string& rootName, const std::string& path, const GoingEntries& going)
{
    return KeysThere::Ask(root, path) && !going.HasKey(rootName, path);
}

// Whether the classes Windows merges for the account hold `below` ("CLSID\{...}"), in a
// key that stays: the machine's and the account's own, then the merged view the
// process sees (a root may be mapped apart from them).
bool InClasses(const Account& account, const std::string& below, const GoingEntries& going)
{
    struct Classes {
        HKEY root;
        std::string rootName;
        std::string path;
    };
    const Classes classes[] = {{HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "Software\\Classes\\" + below},
                               {account.classesRoot, account.classesRootName, account.classes + "\\" + below}};
    bool seen = false;
    for (const Classes& where : classes) {
        if (!KeysThere::Ask(where.root, where.path))
            continue;
        seen = true;
        if (!going.HasKey(where.rootName, where.path))
            return true;
    }
    return !seen && Stays(HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", below, going);
}

bool ClassRegistered(const Account& account, const std::string& id, const GoingEntries& going)
{
    for (const std::string& at : {"CLSID\\" + id, "Wow6432Node\\CLSID\\" + id, "PackagedCom\\ClassIndex\\" + id,
                                  "AppID\\" + id})
        if (InClasses(account, at, going))
            return true;
    return false;
}

// A ProgID: its key in the classes, and the class it names, if any, registered too.
bool ProgIdRegistered(const Account& account, const std::string& progId, bool keyAlone, const GoingEntries& going)
{
    if (!InClasses(account, progId, going))
        return false;
    if (keyAlone)
        return true;
    struct Classes {
        HKEY root;
        std::string rootName;
        std::string path;
    };
    const Classes classes[] = {{HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "Software\\Classes\\" + progId},
                               {account.classesRoot, account.classesRootName, account.classes + "\\" + progId},
                               {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", progId}};
    for (const Classes& where : classes) {
        if (!Stays(where.root, where.rootName, where.path, going))
            continue;
        const std::optional<EntrySnapshot> clsid = Read(Place{where.rootName, where.path + "\\CLSID"});
        const std::optional<std::string> named = clsid ? DefaultText(*clsid) : std::nullopt;
        if (!named || !IsClassId(*named) || ClassRegistered(account, *named, going))
            return true;
    }
    return false;
}

// A key or a value of the account's Software key, in either view.
bool InSoftware(const Account& account, const std::string& below, const std::string& valueName,
                const GoingEntries& going)
{
    for (const std::string& view : {std::string("\\"), std::string("\\Wow6432Node\\")}) {
        const std::string path = account.software + view + below;
        if (valueName.empty()) {
            if (Stays(account.root, account.rootName, path, going))
                return true;
            continue;
        }
        const UniqueHKey key = OpenKey(account.root, path, KEY_QUERY_VALUE);
        if (key && ::RegQueryValueExW(key.get(), Widen(valueName).c_str(), nullptr, nullptr, nullptr, nullptr) ==
                       ERROR_SUCCESS &&
            !going.HasValue(account.rootName, path, valueName))
            return true;
    }
    return false;
}

// The places below the Software keys, read where they are: some lie in trees the scan
// never walks (the shell's own lists), and there are few of them.
void AddPlaces(HKEY root, const char* rootName, const std::string& key, std::span<const std::string_view> parts,
               std::vector<Place>& places)
{
    if (parts.empty()) {
        places.push_back(Place{rootName, key});
        return;
    }
    if (parts.front() != "*" && parts.front().find('*') == std::string_view::npos) {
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
        const std::string sub = Narrow(std::wstring_view(name.data(), length));
        if (PartMatches(parts.front(), sub))
            AddPlaces(root, rootName, key + "\\" + sub, parts.subspan(1), places);
    }
}

std::vector<Place> SoftwarePlaces()
{
    struct Software {
        HKEY root;
        const char* rootName;
        const char* key;
    };
    static const Software kSoftware[] = {
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "Software"},
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "Software\\Wow6432Node"},
        {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "Software"},
    };
    std::vector<Place> places;
    for (const Software& software : kSoftware)
        for (const std::span<const ReferencePlace> table : {ClassReferencePlaces(), EntryReferencePlaces()})
            for (const ReferencePlace& place : table)
                if (place.under == Under::Software)
                    AddPlaces(software.root, software.rootName, software.key, Components(place.path), places);
    return places;
}

// The default value of root\path's sub key `name`, when it is a string.
std::optional<std::string> SubKeyDefaultOf(const Place& key, std::string_view name)
{
    const std::optional<HKEY> root = RootKeyFromName(key.rootName);
    if (!root)
        return std::nullopt;
    std::vector<wchar_t> data(128);
    DWORD bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    const std::wstring sub = Widen(key.path + "\\" + std::string(name));
    if (::RegGetValueW(*root, sub.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, data.data(), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(Trimmed(Narrow(data.data())));
}

// For a key whose every place reads a sub key's default value (an interface), the
// registrations it would be, read no further than those values: what they name decides
// whether it needs reading whole (none when it names nothing). Nothing for any other key.
std::optional<std::vector<Registration>> NamesOfInterface(const Place& key, const SubKeyDefaults& walked)
{
    std::vector<Registration> found;
    const std::vector<const ReferencePlace*> places = PlacesOf(key.rootName, key.path);
    if (places.empty() || std::any_of(places.begin(), places.end(), [](const ReferencePlace* place) {
            return place->at != IdAt::SubKeyDefault;
        }))
        return std::nullopt;
    // What the walk read of it, when it passed (every interface lies in a tree it walks);
    // else the registry.
    const auto passed = walked.find(KeyName(key.rootName, key.path));
    const auto read = [&](std::string_view sub) -> std::optional<std::string> {
        if (passed == walked.end())
            return SubKeyDefaultOf(key, sub);
        const auto known = passed->second.find(LowerAscii(sub));
        return known == passed->second.end() ? std::nullopt : std::optional(std::string(Trimmed(known->second)));
    };
    const std::optional<std::string> marshaller = read("ProxyStubClsid32");
    for (const ReferencePlace* place : places) {
        const std::optional<std::string> id = read(place->value);
        if (!id || !IsNameOf(place->target, *id))
            continue;
        // The type library counts only for an interface its library marshals.
        if (place->target == Target::TypeLib && (!marshaller || !IsAmongIgnoringAsciiCase(*marshaller, kTypeLibMarshallers)))
            continue;
        found.push_back(Registration{key, true, {}, {}, place->target, *id});
    }
    return found;
}

// True when a row of `rows` takes the registration's entry already: its own, or a key
// it lies in.
bool Covered(const Registration& registration, const GoingEntries& going)
{
    return going.HasKey(registration.key.rootName, registration.key.path) ||
           (!registration.wholeKey &&
            going.HasValue(registration.key.rootName, registration.key.path, registration.valueName));
}

} // namespace

bool IsRegistrationPlace(std::string_view rootName, std::string_view keyPath)
{
    const size_t last = keyPath.rfind('\\');
    if (last == std::string_view::npos)
        return false;
    const std::string_view name = keyPath.substr(last + 1);
    const size_t before = keyPath.rfind('\\', last - 1);
    const size_t from = before == std::string_view::npos ? 0 : before + 1;
    const std::string_view parent = keyPath.substr(from, last - from);
    // Asked of every key the walk meets: lowered without a copy on the heap.
    const auto named = [](std::string_view part) {
        std::array<char, 48> lower{};
        if (part.size() >= lower.size())
            return false;
        for (size_t i = 0; i < part.size(); ++i)
            lower[i] = part[i] >= 'A' && part[i] <= 'Z' ? static_cast<char>(part[i] + 32) : part[i];
        return PlaceNames().count(std::string_view(lower.data(), part.size())) > 0;
    };
    if (!named(name) && !named(parent))
        return false;
    return !PlacesOf(rootName, keyPath).empty() && !IsNeverJudgedTree(rootName, keyPath);
}

bool IsReadSubKey(std::string_view rootName, std::string_view keyPath)
{
    const std::string_view name = LastComponent(keyPath);
    // Asked of every key the walk reads the values of: most keys are named otherwise.
    if (!EqualIgnoringAsciiCase(name, "ProxyStubClsid32") && !EqualIgnoringAsciiCase(name, "TypeLib"))
        return false;
    for (const ReferencePlace* place : PlacesOf(rootName, Parent(keyPath)))
        if (place->at == IdAt::SubKeyDefault && EqualIgnoringAsciiCase(place->value, name))
            return true;
    return false;
}

bool IsReferencePlace(std::string_view rootName, std::string_view keyPath)
{
    return !PlacesOf(rootName, keyPath).empty();
}

std::vector<Registration> RegistrationsIn(const Place& key)
{
    std::vector<Registration> found;
    const std::vector<const ReferencePlace*> places = PlacesOf(key.rootName, key.path);
    if (places.empty())
        return found;
    const std::optional<EntrySnapshot> tree = Read(key);
    if (!tree)
        return found;
    for (const ReferencePlace* place : places)
        AddRegistrations(*place, key, *tree, found);
    return found;
}

bool IsRegistered(const Registration& registration, const GoingEntries& going)
{
    const Account account = AccountOf(registration.key);
    const std::string& id = registration.id;
    switch (registration.target) {
    case Target::Class:
        return ClassRegistered(account, id, going);
    case Target::ProgId:
        // An add-in's ProgID may also be a class id.
        return IsClassId(id) ? ClassRegistered(account, id, going) : ProgIdRegistered(account, id, false, going);
    case Target::ClassesKey:
        return ProgIdRegistered(account, id, true, going);
    case Target::TypeLib:
        return InClasses(account, "TypeLib\\" + id, going) || InClasses(account, "Wow6432Node\\TypeLib\\" + id, going);
    case Target::AppId:
        return InClasses(account, "AppID\\" + id, going) || InClasses(account, "Wow6432Node\\AppID\\" + id, going);
    case Target::KeyPath: {
        // A path below the account's root: "Software\Vendor\App\Capabilities".
        std::string below = id;
        if (below.size() > 9 && EqualIgnoringAsciiCase(below.substr(0, 9), "Software\\"))
            below.erase(0, 9);
        else
            return Stays(account.root, account.rootName, account.prefix + id, going);
        return InSoftware(account, below, {}, going);
    }
    case Target::RunValue:
        return InSoftware(account, std::string(kRunKey), id, going);
    case Target::AutoPlayHandler:
        return InSoftware(account, std::string(kAutoPlayHandlers) + "\\" + id, {}, going) ||
               (account.root != HKEY_LOCAL_MACHINE &&
                InSoftware(AccountOf(Place{"HKEY_LOCAL_MACHINE", "Software"}),
                           std::string(kAutoPlayHandlers) + "\\" + id, {}, going));
    }
    return true;
}

std::vector<ResultRow> RegistrationsOfGoneTargets(const std::vector<ResultRow>& rows, const std::vector<Place>& places,
                                                  const SubKeyDefaults& walked)
{
    GoingEntries going = GoingOf(rows);
    std::vector<Place> all = places;
    for (Place& place : SoftwarePlaces())
        all.push_back(std::move(place));
    const KeysThere remembered;
    // Each place read once; one key's rows under the name the walk found it by (keys'
    // names differ in case). An interface is read no further than the names it holds
    // (there are thousands): whole only when what it names is not found.
    std::vector<Registration> registrations;
    std::vector<bool> readWhole;
    std::set<std::string> seen;
    for (const Place& place : all) {
        if (!seen.insert(KeyName(place.rootName, place.path)).second)
            continue;
        const std::optional<std::vector<Registration>> named = NamesOfInterface(place, walked);
        for (Registration registration : named ? *named : RegistrationsIn(place)) {
            registrations.push_back(std::move(registration));
            readWhole.push_back(!named);
        }
    }

    // What goes may leave another registration naming nothing: until nothing more joins.
    std::vector<ResultRow> found;
    std::vector<bool> listed(registrations.size(), false);
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < registrations.size(); ++i) {
            const Registration& registration = registrations[i];
            if (listed[i] || Covered(registration, going) || IsRegistered(registration, going))
                continue;
            if (!readWhole[i]) {
                // Read whole now: it holds nothing else, and still names the same.
                readWhole[i] = true;
                const std::vector<Registration> whole = RegistrationsIn(registration.key);
                if (std::none_of(whole.begin(), whole.end(), [&](const Registration& each) {
                        return each.target == registration.target && EqualIgnoringAsciiCase(each.id, registration.id);
                    })) {
                    listed[i] = true; // no registration after all
                    continue;
                }
            }
            listed[i] = true;
            joined = true;
            const Place& place = registration.key;
            ResultRow row{registration.wholeKey ? RowKind::Key : RowKind::Value,
                          RootKeyFromName(place.rootName).value_or(nullptr),
                          place.rootName,
                          place.path,
                          registration.valueName,
                          registration.valueText,
                          false,
                          KindOfEntry(place.rootName, place.path)};
            going.Add(row);
            found.push_back(std::move(row));
        }
    }
    return found;
}

std::optional<Registration> BrokenRegistrationOf(const ResultRow& row, const GoingEntries& going, bool anyOne)
{
    std::optional<Registration> first;
    for (Registration& registration : RegistrationsIn(Place{row.RootName, row.KeyPath})) {
        if (registration.wholeKey != (row.Kind == RowKind::Key) ||
            (!registration.wholeKey && !EqualIgnoringAsciiCase(registration.valueName, row.ValueName)))
            continue;
        if (!IsRegistered(registration, going))
            return std::move(registration);
        if (anyOne && !first)
            first = std::move(registration);
    }
    return first;
}

} // namespace zarnex
