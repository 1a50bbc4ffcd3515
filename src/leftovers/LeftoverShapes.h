#pragma once
// The shapes of the keys a program leaves behind, told from their paths: an uninstall
// entry, an App Paths entry, a verb and its shell key, a DefaultIcon, a file type, a COM
// class, a type library and its versions, an extension, a default-programs registration.
// The table of shapes is in LeftoverShapes.cpp; a newcomer adds a line there. Beside it,
// the small words the leftovers' code shares: a key's place, its parent and last part,
// the classes key it lies in, and a snapshot's values read as text.

#include "entries/ResultRow.h"
#include "registry/EntrySnapshot.h"

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace zarnex {

enum class Pattern {
    Uninstall, AppPath, Verb, Shell, Icon, FileType, ComClass, TypeLibVersion, TypeLib, Extension, Capabilities
};

// The pattern of the key root\path, by the first shape its path matches; nothing for a
// key of no shape, or in a tree the scan never judges.
[[nodiscard]] std::optional<Pattern> PatternOf(std::string_view rootName, std::string_view path);

// The components of a path, empty ones (doubled or trailing backslashes) left out.
[[nodiscard]] std::vector<std::string_view> Components(std::string_view path);

// A path without its last component ("" for one component), and that last component.
[[nodiscard]] std::string_view Parent(std::string_view path);
[[nodiscard]] std::string_view LastComponent(std::string_view path);

// Where a key lies: its root by name and its path below it.
struct Place {
    std::string rootName;
    std::string path;
    friend bool operator<(const Place& a, const Place& b)
    {
        return std::tie(a.rootName, a.path) < std::tie(b.rootName, b.path);
    }
};

// The key with everything in it; nothing when it is gone or cannot be read whole.
[[nodiscard]] std::optional<EntrySnapshot> Read(const Place& place);
// The same, given up at the first key of it `worth` turns down (its values read, its sub
// keys not yet).
[[nodiscard]] std::optional<EntrySnapshot> Read(const Place& place,
                                                const std::function<bool(const EntrySnapshot&)>& worth);

// True when inner is outer or a key below it.
[[nodiscard]] bool IsWithin(const Place& inner, const Place& outer);
[[nodiscard]] bool IsWithin(std::string_view rootName, std::string_view path, const Place& outer) noexcept;

// The classes key of a file type a key lies in: its ProgID, or Applications\<program>.
[[nodiscard]] std::optional<Place> FileTypeOf(const Place& place);

// The path of the classes a key lies in ("Software\Classes"); empty outside the classes.
[[nodiscard]] std::string ClassesRootOf(const Place& place);

// The name by which extensions refer to a file type: a ProgID by its name, an
// Applications\<program> key by the program's file name.
[[nodiscard]] std::string ReferenceName(const Place& fileType);

// The keys whose verbs the shell shows for files, folders and the desktop: where a
// program adds a verb that a handler class of its own runs.
inline constexpr std::array<std::string_view, 7> kVerbHosts = {
    "*", "AllFilesystemObjects", "Directory", "Directory\\Background", "Folder", "Drive", "DesktopBackground"};

// True for a key below one of those hosts or below SystemFileAssociations: the host and
// its shell key are Windows', whatever verbs a program added to them.
[[nodiscard]] bool IsOnWindowsHost(const Place& place);

// The lower-case names references use for the keys that go: a class by its CLSID, a
// file type by its ProgID.
[[nodiscard]] std::set<std::string> GoingNames(const std::set<Place>& going);

// A snapshot's key path below its root, one of its values by name (letter case of A-Z
// ignored), and a value read as the scan reads it.
[[nodiscard]] std::string PathOf(const EntrySnapshot& key, const std::string& rootName);
[[nodiscard]] const StoredValue* ValueOf(const EntrySnapshot& key, std::string_view name);
[[nodiscard]] bool IsString(const StoredValue& value);
[[nodiscard]] std::string TextOf(const StoredValue& value);

// What one removal takes: its keys ("root\path", lower case) and its values.
struct GoingEntries {
    std::set<std::string> keys;
    std::set<std::pair<std::string, std::string>> values; // key as `keys` holds it, value name in lower case

    [[nodiscard]] bool HasKey(const std::string& rootName, const std::string& path) const; // it, or one above it
    [[nodiscard]] bool HasValue(const std::string& rootName, const std::string& path, const std::string& name) const;
    void Add(const ResultRow& row);
};
[[nodiscard]] GoingEntries GoingOf(const std::vector<ResultRow>& rows);

} // namespace zarnex
