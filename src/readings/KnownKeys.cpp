#include "readings/KnownKeys.h"

#include "registry/CurrentUser.h"
#include "win/Text.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <set>

namespace zarnex {

namespace {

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

// The names below Software that are no program's own: Windows' and the platforms'
// every program shares. A newcomer adds a line.
constexpr std::array<std::string_view, 11> kSharedSoftware = {
    "Classes",  "Clients", "Microsoft", "Policies", "RegisteredApplications", "Wow6432Node",
    "ODBC",     "Wine",    "JavaSoft",  "Python",   "Khronos",
};

constexpr std::array<std::string_view, 2> kMuiCacheProperties = {".FriendlyAppName", ".ApplicationCompany"};

// The machine's known folders by the ids that value names carry in their place
// (Explorer's FeatureUsage and jump lists): the same for every account. The users'
// own folders are left out: a name under another account's key is that account's.
struct KnownFolder {
    std::string_view id;
    const KNOWNFOLDERID& folder;
};
const std::array<KnownFolder, 8> kKnownFolders = {{
    {"{6D809377-6AF0-444B-8957-A3773F02200E}", FOLDERID_ProgramFilesX64},
    {"{7C5A40EF-A0FB-4BFC-874A-C0F2E0B9FA8E}", FOLDERID_ProgramFilesX86},
    {"{6365D5A7-0F0D-45E5-87F6-0DA56B6A4F7D}", FOLDERID_ProgramFilesCommonX64},
    {"{DE974D24-D9C6-4D3E-BF91-F4455120B917}", FOLDERID_ProgramFilesCommonX86},
    {"{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}", FOLDERID_System},
    {"{D65231B0-B2F1-4857-A4CE-A8E7C6EA7D27}", FOLDERID_SystemX86},
    {"{F38BF404-1D43-42F2-9305-67DE0B28FC23}", FOLDERID_Windows},
    {"{62AB5D82-FDC1-4DC3-A9DD-070D1D495D97}", FOLDERID_ProgramData},
}};

// The folder's path; empty when the platform does not know it.
std::string KnownFolderPath(const KNOWNFOLDERID& folder)
{
    wchar_t* path = nullptr;
    std::string found;
    if (SUCCEEDED(::SHGetKnownFolderPath(folder, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path != nullptr)
        found = Narrow(path);
    ::CoTaskMemFree(path);
    return found;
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

template <size_t N>
bool IsInAnyTree(std::string_view rootName, std::string_view keyPath, const std::array<KeyTree, N>& trees) noexcept
{
    for (const KeyTree& tree : trees)
        if (tree.root == rootName && IsInTree(keyPath, tree.path))
            return true;
    return false;
}

} // namespace

std::string FileOfValueName(std::string_view valueName)
{
    for (const std::string_view property : kMuiCacheProperties)
        if (EndsWithNoCase(valueName, property))
            valueName.remove_suffix(property.size());
    // "{6D809377-...}\App\app.exe": a known folder's id, then the path below it.
    if (valueName.size() > 39 && valueName[0] == '{' && valueName[37] == '}' && valueName[38] == '\\') {
        // Read once: the machine's folders do not move while the program runs.
        static const std::array<std::string, kKnownFolders.size()> paths = [] {
            std::array<std::string, kKnownFolders.size()> found;
            for (size_t i = 0; i < kKnownFolders.size(); ++i)
                found[i] = KnownFolderPath(kKnownFolders[i].folder);
            return found;
        }();
        for (size_t i = 0; i < kKnownFolders.size(); ++i)
            if (EqualIgnoringAsciiCase(valueName.substr(0, 38), kKnownFolders[i].id))
                return paths[i].empty() ? std::string() : paths[i] + std::string(valueName.substr(38));
    }
    return std::string(valueName);
}

std::string_view AdvertisedValueName(std::string_view keyPath) noexcept
{
    const std::string_view last = keyPath.substr(keyPath.rfind('\\') + 1);
    for (const std::string_view key : kAdvertisedKeys)
        if (EqualIgnoringAsciiCase(last, key))
            return last;
    return {};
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

std::optional<std::string_view> ClassesPath(std::string_view rootName, std::string_view keyPath) noexcept
{
    size_t at = 0;
    if (rootName == "HKEY_CLASSES_ROOT")
        return keyPath;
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
    return keyPath.substr(std::min(at + 1, keyPath.size()));
}

bool IsSharedByBothViews(std::string_view rootName, std::string_view keyPath) noexcept
{
    if (IsWow64KeyPath(keyPath) || !IsInAnyTree(rootName, keyPath, kSharedByBothViews))
        return false;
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
    if (rootName != "HKEY_USERS" || CurrentUserSid().empty())
        return false;
    // The account's own key, or its classes key ("<SID>_Classes").
    const std::string_view account = keyPath.substr(0, keyPath.find('\\'));
    const std::string_view sid = CurrentUserSid();
    return account.size() >= sid.size() && EqualIgnoringAsciiCase(account.substr(0, sid.size()), sid) &&
           (account.size() == sid.size() || EqualIgnoringAsciiCase(account.substr(sid.size()), "_Classes"));
}

bool IsProgramsOwnKey(std::string_view rootName, std::string_view keyPath)
{
    size_t at = 0;
    if (rootName == "HKEY_USERS") {
        if (EndsWithNoCase(NextComponent(keyPath, &at), "_Classes"))
            return false;
    } else if (rootName != "HKEY_LOCAL_MACHINE" && rootName != "HKEY_CURRENT_USER") {
        return false;
    }
    if (!EqualIgnoringAsciiCase(NextComponent(keyPath, &at), "Software"))
        return false;
    std::string_view vendor = NextComponent(keyPath, &at);
    if (EqualIgnoringAsciiCase(vendor, "Wow6432Node"))
        vendor = NextComponent(keyPath, &at);
    return !vendor.empty() && !IsAmongIgnoringAsciiCase(vendor, kSharedSoftware);
}

namespace {

ValueScope ScopeOfKey(std::string_view rootName, std::string_view keyPath)
{
    const bool currentUser = IsCurrentUserKey(rootName, keyPath);
    const std::optional<std::string_view> classes = currentUser ? ClassesPath(rootName, keyPath) : std::nullopt;
    const bool virtualStore = classes && IsInTree(*classes, kVirtualStore);
    // Another account's own keys: its variables are its own.
    std::string_view account;
    if (!currentUser && rootName == "HKEY_USERS") {
        static std::set<std::string, std::less<>> accounts; // the SIDs met, for the scopes to name
        size_t at = 0;
        std::string_view sid = NextComponent(keyPath, &at);
        if (EndsWithNoCase(sid, "_Classes"))
            sid.remove_suffix(8);
        if (sid.rfind("S-1-", 0) == 0)
            account = *accounts.emplace(sid).first;
    }
    return ValueScope{IsWow64KeyPath(keyPath), currentUser, IsSharedByBothViews(rootName, keyPath), virtualStore,
                      account};
}

} // namespace

ValueScope ScopeOf(std::string_view rootName, std::string_view keyPath)
{
    // Every value of a key has the key's scope, and a scan asks of a key's values one
    // after another: the last key's is remembered.
    static std::string lastRoot;
    static std::string lastKey;
    static ValueScope last;
    static bool known = false;
    if (known && rootName == lastRoot && keyPath == lastKey)
        return last;
    known = false;
    last = ScopeOfKey(rootName, keyPath);
    lastRoot = rootName;
    lastKey = keyPath;
    known = true;
    return last;
}

} // namespace zarnex
