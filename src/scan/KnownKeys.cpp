/*
 * Works out, from a root name and a key path alone, what a key's place says about its values. It
 * tells whether the key lies below Wow6432Node, belongs to the current user, sits in a classes
 * key, lies in a tree that the 32-bit and 64-bit views share, or lies in the user's VirtualStore.
 * Paths are matched one component at a time against constant tables, ignoring ASCII case. A
 * pattern starting with "*" matches by the component's tail. ScopeOf combines these answers into
 * one ValueScope.
 */
#include "scan/KnownKeys.h"

#include "registry/CurrentUser.h"
#include "win/Text.h"

#include <algorithm>
#include <array>

namespace zarnex {

namespace {

// The root is compared exactly, case and all; the path is a prefix that IsInTree matches, so
// everything below it belongs to the tree.
struct KeyTree {
    std::string_view root;
    // Its path's components; "*" stands for any account under HKEY_USERS, "*_Classes"
    // for any account's classes key.
    std::string_view path;
};

// Outside Wow6432Node, keys that 32-bit programs read too: a path there may be a
// 32-bit program's. The user's software keys, the classes, and the parts of the
// machine's software keys that both views share.
constexpr std::array<KeyTree, 15> kSharedByBothViews = {{
    {"HKEY_CURRENT_USER", "Software"},
    {"HKEY_USERS", "*\\Software"},
    {"HKEY_USERS", "*_Classes"},
    {"HKEY_CLASSES_ROOT", ""},
    {"HKEY_LOCAL_MACHINE", "Software\\Classes"},
    {"HKEY_LOCAL_MACHINE", "Software\\Clients"},
    {"HKEY_LOCAL_MACHINE", "Software\\RegisteredApplications"},
    {"HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths"},
    {"HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoplayHandlers"},
    {"HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\DriveIcons"},
    {"HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows\\CurrentVersion\\PreviewHandlers"},
    {"HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cursors\\Schemes"},
    {"HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"},
    {"HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options"},
    {"HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows NT\\CurrentVersion\\Console"},
}};

// The classes' keys that each view keeps for itself (the 32-bit ones below Wow6432Node).
constexpr std::array<std::string_view, 5> kRedirectedClasses = {"CLSID", "DirectShow", "Interface", "Media Type",
                                                                "MediaFoundation"};

// Keys whose file Windows Installer installs on first use, when they hold its
// descriptor: a REG_MULTI_SZ value named like the key.
constexpr std::array<std::string_view, 3> kAdvertisedKeys = {"command", "InprocServer32", "LocalServer32"};

// Where an old program's writes to HKEY_LOCAL_MACHINE go instead, in its user's classes.
constexpr std::string_view kVirtualStore = "VirtualStore\\MACHINE";

// The suffixes FileOfValueName strips from a value name to get the file it stands for.
constexpr std::array<std::string_view, 2> kMuiCacheProperties = {".FriendlyAppName", ".ApplicationCompany"};

bool EndsWithNoCase(std::string_view text, std::string_view tail) noexcept
{
    // The size check keeps substr in range; an empty tail matches any text.
    return text.size() >= tail.size() && EqualIgnoringAsciiCase(text.substr(text.size() - tail.size()), tail);
}

// The next component of a path, from *start on; *start moves past it.
std::string_view NextComponent(std::string_view path, size_t* start) noexcept
{
    // Skipping leading backslashes makes doubled separators yield the next non-empty component;
    // past the last one the result is empty and *start stays at the end.
    while (*start < path.size() && path[*start] == '\\')
        ++*start;
    // find gives npos when no backslash follows; min turns that into the path's end.
    const size_t end = std::min(path.find('\\', *start), path.size());
    const std::string_view component = path.substr(*start, end - *start);
    *start = end;
    return component;
}

bool ComponentMatches(std::string_view component, std::string_view pattern) noexcept
{
    // "*_Classes" matches "S-1-5-21-1_Classes"; a lone "*" has an empty tail and so matches any
    // component, even an empty one.
    if (!pattern.empty() && pattern.front() == '*')
        return EndsWithNoCase(component, pattern.substr(1));
    return EqualIgnoringAsciiCase(component, pattern);
}

// This is a prefix test: once the tree's components run out, the key may go deeper. An empty tree
// path matches every key, and a key shorter than the tree fails at the first named component it
// lacks.
bool IsInTree(std::string_view keyPath, std::string_view treePath) noexcept
{
    size_t inKey = 0;
    size_t inTree = 0;
    for (;;) {
        const std::string_view pattern = NextComponent(treePath, &inTree);
        if (pattern.empty())
            return true;
        if (!ComponentMatches(NextComponent(keyPath, &inKey), pattern))
            return false;
    }
}

template <size_t N>
bool IsInAnyTree(std::string_view rootName, std::string_view keyPath, const std::array<KeyTree, N>& trees) noexcept
{
    for (const KeyTree& tree : trees)
        if (tree.root == rootName && IsInTree(keyPath, tree.path))
            return true;
    return false;
}

} // namespace

// For example, "C:\App\app.exe.FriendlyAppName" gives "C:\App\app.exe"; a name without a known
// suffix comes back whole.
std::string FileOfValueName(std::string_view valueName)
{
    for (const std::string_view property : kMuiCacheProperties)
        if (EndsWithNoCase(valueName, property))
            return std::string(valueName.substr(0, valueName.size() - property.size()));
    return std::string(valueName);
}

std::string_view AdvertisedValueName(std::string_view keyPath) noexcept
{
    // When there is no backslash, rfind gives npos and npos + 1 wraps to 0, so the whole path is
    // its last component. The result views keyPath's storage.
    const std::string_view last = keyPath.substr(keyPath.rfind('\\') + 1);
    for (const std::string_view key : kAdvertisedKeys)
        if (EqualIgnoringAsciiCase(last, key))
            return last;
    return {};
}

bool IsWow64KeyPath(std::string_view keyPath) noexcept
{
    size_t start = 0;
    // Every component is checked, not only the first, so "Software\Wow6432Node\Classes" counts;
    // "<=" also tests the empty trailing component. The loop ends when start reaches size + 1.
    while (start <= keyPath.size()) {
        const size_t end = std::min(keyPath.find('\\', start), keyPath.size());
        if (EqualIgnoringAsciiCase(keyPath.substr(start, end - start), "Wow6432Node"))
            return true;
        start = end + 1;
    }
    return false;
}

std::optional<std::string_view> ClassesPath(std::string_view rootName, std::string_view keyPath) noexcept
{
    size_t at = 0;
    if (rootName == "HKEY_CLASSES_ROOT")
        return keyPath;
    // An account under HKEY_USERS that is not a "_Classes" key falls through to the
    // Software\Classes test below.
    if (rootName == "HKEY_USERS") {
        const std::string_view account = NextComponent(keyPath, &at);
        if (EndsWithNoCase(account, "_Classes"))
            return keyPath.substr(std::min(at + 1, keyPath.size()));
    } else if (rootName != "HKEY_LOCAL_MACHINE" && rootName != "HKEY_CURRENT_USER") {
        return std::nullopt;
    }
    if (!EqualIgnoringAsciiCase(NextComponent(keyPath, &at), "Software") ||
        !EqualIgnoringAsciiCase(NextComponent(keyPath, &at), "Classes"))
        return std::nullopt;
    // NextComponent leaves `at` on the separator, and +1 skips it: "Software\Classes\CLSID\{x}"
    // gives "CLSID\{x}". For the classes key itself, min yields an empty path.
    return keyPath.substr(std::min(at + 1, keyPath.size()));
}

bool IsSharedByBothViews(std::string_view rootName, std::string_view keyPath) noexcept
{
    if (IsWow64KeyPath(keyPath) || !IsInAnyTree(rootName, keyPath, kSharedByBothViews))
        return false;
    // Inside the classes, the first component decides: HKEY_CLASSES_ROOT "CLSID\{x}" is per view,
    // while ".txt" is shared.
    if (const std::optional<std::string_view> classes = ClassesPath(rootName, keyPath)) {
        size_t at = 0;
        const std::string_view first = NextComponent(*classes, &at);
        for (const std::string_view redirected : kRedirectedClasses)
            if (EqualIgnoringAsciiCase(first, redirected))
                return false;
    }
    return true;
}

bool IsCurrentUserKey(std::string_view rootName, std::string_view keyPath)
{
    if (rootName == "HKEY_CURRENT_USER")
        return true;
    // Without a known SID, only HKEY_CURRENT_USER counts.
    if (rootName != "HKEY_USERS" || CurrentUserSid().empty())
        return false;
    // The account's own key, or its classes key ("<SID>_Classes").
    const std::string_view account = keyPath.substr(0, keyPath.find('\\'));
    const std::string_view sid = CurrentUserSid();
    // The text after the SID must be empty or "_Classes", so a longer account name that merely
    // starts with the SID fails.
    return account.size() >= sid.size() && EqualIgnoringAsciiCase(account.substr(0, sid.size()), sid) &&
           (account.size() == sid.size() || EqualIgnoringAsciiCase(account.substr(sid.size()), "_Classes"));
}

ValueScope ScopeOf(std::string_view rootName, std::string_view keyPath)
{
    const bool currentUser = IsCurrentUserKey(rootName, keyPath);
    // Classes are looked up only for the user's own keys, so virtualStore can be true only under
    // that user's classes.
    const std::optional<std::string_view> classes = currentUser ? ClassesPath(rootName, keyPath) : std::nullopt;
    const bool virtualStore = classes && IsInTree(*classes, kVirtualStore);
    return ValueScope{IsWow64KeyPath(keyPath), currentUser, IsSharedByBothViews(rootName, keyPath), virtualStore};
}

} // namespace zarnex
