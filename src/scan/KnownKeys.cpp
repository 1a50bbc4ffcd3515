#include "scan/KnownKeys.h"

#include "registry/CurrentUser.h"
#include "win/Text.h"

#include <algorithm>
#include <array>

namespace zarnex {

namespace {

struct KeyTree {
    std::string_view root;
    // Its path's components; "*" stands for any account under HKEY_USERS, "*_Classes"
    // for any account's classes key.
    std::string_view path;
};

constexpr std::array<KeyTree, 9> kInstallerData = {{
    {"HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows\\CurrentVersion\\Installer"},
    {"HKEY_LOCAL_MACHINE", "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Installer"},
    {"HKEY_LOCAL_MACHINE", "Software\\Classes\\Installer"},
    {"HKEY_CLASSES_ROOT", "Installer"},
    {"HKEY_CURRENT_USER", "Software\\Classes\\Installer"},
    {"HKEY_CURRENT_USER", "Software\\Microsoft\\Installer"},
    {"HKEY_USERS", "*\\Software\\Classes\\Installer"},
    {"HKEY_USERS", "*\\Software\\Microsoft\\Installer"},
    {"HKEY_USERS", "*_Classes\\Installer"},
}};

// The last components of the lists' key paths, under any root (also below Wow6432Node).
constexpr std::array<std::string_view, 4> kFilesByName = {
    "Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
    "Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers",
    "Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Compatibility Assistant\\Store",
    "MuiCache",
};

constexpr std::array<std::string_view, 2> kMuiCacheProperties = {".FriendlyAppName", ".ApplicationCompany"};

bool EndsWithNoCase(std::string_view text, std::string_view tail) noexcept
{
    return text.size() >= tail.size() && EqualIgnoringAsciiCase(text.substr(text.size() - tail.size()), tail);
}

// The next component of a path, from *start on; *start moves past it.
std::string_view NextComponent(std::string_view path, size_t* start) noexcept
{
    while (*start < path.size() && path[*start] == '\\')
        ++*start;
    const size_t end = std::min(path.find('\\', *start), path.size());
    const std::string_view component = path.substr(*start, end - *start);
    *start = end;
    return component;
}

bool ComponentMatches(std::string_view component, std::string_view pattern) noexcept
{
    if (!pattern.empty() && pattern.front() == '*')
        return EndsWithNoCase(component, pattern.substr(1));
    return EqualIgnoringAsciiCase(component, pattern);
}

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

} // namespace

bool IsInstallerData(std::string_view rootName, std::string_view keyPath) noexcept
{
    for (const KeyTree& tree : kInstallerData)
        if (tree.root == rootName && IsInTree(keyPath, tree.path))
            return true;
    return false;
}

bool KeepsFilesByName(std::string_view keyPath) noexcept
{
    for (const std::string_view list : kFilesByName)
        if (EndsWithNoCase(keyPath, list) &&
            (keyPath.size() == list.size() || keyPath[keyPath.size() - list.size() - 1] == '\\'))
            return true;
    return false;
}

std::string FileOfValueName(std::string_view valueName)
{
    for (const std::string_view property : kMuiCacheProperties)
        if (EndsWithNoCase(valueName, property))
            return std::string(valueName.substr(0, valueName.size() - property.size()));
    return std::string(valueName);
}

bool IsWow64KeyPath(std::string_view keyPath) noexcept
{
    size_t start = 0;
    while (start <= keyPath.size()) {
        const size_t end = std::min(keyPath.find('\\', start), keyPath.size());
        if (EqualIgnoringAsciiCase(keyPath.substr(start, end - start), "Wow6432Node"))
            return true;
        start = end + 1;
    }
    return false;
}

bool IsCurrentUserKey(std::string_view rootName, std::string_view keyPath)
{
    if (rootName == "HKEY_CURRENT_USER")
        return true;
    if (rootName != "HKEY_USERS" || CurrentUserSid().empty())
        return false;
    // The account's own key, or its classes key ("<SID>_Classes").
    const std::string_view account = keyPath.substr(0, keyPath.find('\\'));
    const std::string_view sid = CurrentUserSid();
    return account.size() >= sid.size() && EqualIgnoringAsciiCase(account.substr(0, sid.size()), sid) &&
           (account.size() == sid.size() || EqualIgnoringAsciiCase(account.substr(sid.size()), "_Classes"));
}

ValueScope ScopeOf(std::string_view rootName, std::string_view keyPath)
{
    return ValueScope{IsWow64KeyPath(keyPath), IsCurrentUserKey(rootName, keyPath)};
}

} // namespace zarnex
