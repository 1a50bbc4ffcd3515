#include "leftovers/LeftoverShapes.h"

#include "readings/KnownKeys.h"
#include "readings/Places.h"
#include "registry/cRegSearch.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <algorithm>
#include <array>

namespace zarnex {

namespace {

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

// Names the classes keep for themselves, never a file type of a program's.
constexpr std::array<std::string_view, 7> kNoFileType = {"CLSID", "TypeLib", "Interface", "AppID", "Installer",
                                                          "Wow6432Node", "Local Settings"};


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

} // namespace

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

std::optional<EntrySnapshot> Read(const Place& place)
{
    return Read(place, {});
}

std::optional<EntrySnapshot> Read(const Place& place, const std::function<bool(const EntrySnapshot&)>& worth)
{
    const std::optional<HKEY> root = RootKeyFromName(place.rootName);
    return root ? SnapshotKeyWhile(*root, place.rootName, place.path, worth) : std::nullopt;
}

bool IsWithin(const Place& inner, const Place& outer)
{
    return IsWithin(inner.rootName, inner.path, outer);
}

bool IsWithin(std::string_view rootName, std::string_view path, const Place& outer) noexcept
{
    return rootName == outer.rootName && path.size() >= outer.path.size() &&
           EqualIgnoringAsciiCase(path.substr(0, outer.path.size()), outer.path) &&
           (path.size() == outer.path.size() || path[outer.path.size()] == '\\');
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

namespace {

std::string GoingKeyName(const std::string& rootName, const std::string& path)
{
    return LowerAscii(rootName + "\\" + path);
}

} // namespace

bool GoingEntries::HasKey(const std::string& rootName, const std::string& path) const
{
    std::string name = GoingKeyName(rootName, path);
    for (;;) {
        if (keys.count(name))
            return true;
        const size_t slash = name.rfind('\\');
        if (slash == std::string::npos || name.find('\\') == slash)
            return false; // never the root itself
        name.resize(slash);
    }
}

bool GoingEntries::HasValue(const std::string& rootName, const std::string& path, const std::string& name) const
{
    return values.count({GoingKeyName(rootName, path), LowerAscii(name)}) > 0 || HasKey(rootName, path);
}

void GoingEntries::Add(const ResultRow& row)
{
    if (row.Kind == RowKind::Key)
        keys.insert(GoingKeyName(row.RootName, row.KeyPath));
    else
        values.insert({GoingKeyName(row.RootName, row.KeyPath), LowerAscii(row.ValueName)});
}

GoingEntries GoingOf(const std::vector<ResultRow>& rows)
{
    GoingEntries going;
    for (const ResultRow& row : rows)
        going.Add(row);
    return going;
}

} // namespace zarnex
