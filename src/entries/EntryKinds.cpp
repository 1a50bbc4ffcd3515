/*
 * Classifies a registry location by scanning kRules in order, taking the first rule whose test
 * passes, and falling back to OtherValue. A rule tests one of three things: the whole key path for
 * a run of components, the part below the classes key for a leading run, or the key's last name.
 * KindOfEntry starts from that answer. For a class key below the classes, it opens the class's key
 * in the live registry to see whether the class is a URL protocol. NameOf turns a kind into its
 * language-file key and English text through kNames.
 */
#include "entries/EntryKinds.h"

#include "readings/KnownKeys.h"
#include "registry/RegKey.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <array>

namespace zarnex {

namespace {

enum class Where {
    Anywhere, // the key's path holds these components, one after the other
    Classes,  // the key's path below the classes starts with them
    KeyName,  // the key's own name is this
};

// Order in kRules matters. The Anywhere rules and the DefaultIcon rule come before the empty
// Classes rule, so a classes key under shellex is a ShellExtension and a DefaultIcon key is an
// Icon, not a FileType.
struct KindRule {
    EntryKind kind;
    Where where;
    std::string_view components;
};

// The first rule that matches a key gives its values' kind. A newcomer adds a line.
constexpr std::array<KindRule, 33> kRules = {{
    {EntryKind::StartupProgram, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\Run"},
    {EntryKind::StartupProgram, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\RunOnce"},
    {EntryKind::StartupProgram, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\RunOnceEx"},
    {EntryKind::StartupProgram, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\RunServices"},
    {EntryKind::StartupProgram, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\RunServicesOnce"},
    {EntryKind::UninstallEntry, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\Uninstall"},
    {EntryKind::ApplicationPath, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\App Paths"},
    {EntryKind::SharedDll, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\SharedDLLs"},
    {EntryKind::CompatibilitySetting, Where::Anywhere, "Windows NT\\CurrentVersion\\AppCompatFlags"},
    {EntryKind::ProgramName, Where::Anywhere, "MuiCache"},
    {EntryKind::Font, Where::Anywhere, "Microsoft\\Windows NT\\CurrentVersion\\Fonts"},
    {EntryKind::Sound, Where::Anywhere, "AppEvents\\Schemes"},
    {EntryKind::HelpFile, Where::Anywhere, "Microsoft\\Windows\\Help"},
    {EntryKind::HelpFile, Where::Anywhere, "Microsoft\\Windows\\HTML Help"},
    {EntryKind::ShellExtension, Where::Anywhere, "shellex"},
    {EntryKind::ShellExtension, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\Shell Extensions"},
    {EntryKind::ShellExtension, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\Explorer\\ShellExecuteHooks"},
    {EntryKind::ShellExtension, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects"},
    {EntryKind::ShellExtension, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\Explorer\\ShellIconOverlayIdentifiers"},
    {EntryKind::ShellExtension, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\Explorer\\Desktop\\NameSpace"},
    {EntryKind::ShellExtension, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\Explorer\\MyComputer\\NameSpace"},
    {EntryKind::ShellExtension, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\PreviewHandlers"},
    {EntryKind::ShellExtension, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\PropertySystem\\PropertyHandlers"},
    {EntryKind::ShellExtension, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\ShellServiceObjectDelayLoad"},
    {EntryKind::ShellExtension, Where::Anywhere, "Microsoft\\Windows\\CurrentVersion\\Authentication"},
    {EntryKind::ComClass, Where::Classes, "CLSID"},
    {EntryKind::ComClass, Where::Classes, "Wow6432Node\\CLSID"},
    {EntryKind::ComClass, Where::Classes, "AppID"},
    {EntryKind::TypeLibrary, Where::Classes, "TypeLib"},
    {EntryKind::TypeLibrary, Where::Classes, "Wow6432Node\\TypeLib"},
    {EntryKind::OpenWith, Where::Classes, "Applications"},
    {EntryKind::Icon, Where::KeyName, "DefaultIcon"},
    // Anything else in the classes: a file type, its verbs, its extension.
    {EntryKind::FileType, Where::Classes, ""},
}};

struct KindText {
    EntryKind kind;
    EntryKindName name;
};

constexpr std::array<KindText, 18> kNames = {{
    {EntryKind::StartupProgram, {"59", "Startup program"}},
    {EntryKind::UninstallEntry, {"60", "Uninstall entry"}},
    {EntryKind::FileType, {"61", "File type"}},
    {EntryKind::UrlProtocol, {"108", "URL protocol"}},
    {EntryKind::OpenWith, {"62", "Open with"}},
    {EntryKind::ApplicationPath, {"63", "Application path"}},
    {EntryKind::ComClass, {"64", "COM class"}},
    {EntryKind::ShellExtension, {"105", "Shell extension"}},
    {EntryKind::TypeLibrary, {"65", "Type library"}},
    {EntryKind::SharedDll, {"66", "Shared DLL"}},
    {EntryKind::CompatibilitySetting, {"67", "Compatibility setting"}},
    {EntryKind::ProgramName, {"68", "Program name"}},
    {EntryKind::Icon, {"69", "Icon"}},
    {EntryKind::HelpFile, {"70", "Help file"}},
    {EntryKind::Font, {"71", "Font"}},
    {EntryKind::Sound, {"72", "Sound"}},
    {EntryKind::EmptyExtension, {"73", "Empty file extension"}},
    {EntryKind::OtherValue, {"74", "Other value"}},
}};

// True when path holds the components of `run`, whole, one after the other.
bool HoldsComponents(std::string_view path, std::string_view run) noexcept
{
    // Only positions at the start of a component are tried: after a failed try the loop jumps to
    // the next backslash and ++at steps past it. Example: in
    // "Software\Microsoft\Windows\CurrentVersion\RunOnce", the Run rule's text matches at the
    // Microsoft component. It still fails, because the next character is 'O', not a backslash or
    // the end, so a RunOnce key is left to the RunOnce rule.
    for (size_t at = 0; at + run.size() <= path.size(); ++at) {
        if ((at == 0 || path[at - 1] == '\\') && EqualIgnoringAsciiCase(path.substr(at, run.size()), run) &&
            (at + run.size() == path.size() || path[at + run.size()] == '\\'))
            return true;
        // With no further backslash there is no further component start, so the search ends false.
        at = path.find('\\', at);
        if (at == std::string_view::npos)
            return false;
    }
    return false;
}

bool StartsWithComponents(std::string_view path, std::string_view run) noexcept
{
    // An empty run matches any path, which the catch-all FileType rule relies on. Otherwise the
    // run must be a prefix ending at a backslash or at the path's end, so "CLSID" matches
    // "CLSID\x" but not "CLSIDx".
    return run.empty() || (path.size() >= run.size() && EqualIgnoringAsciiCase(path.substr(0, run.size()), run) &&
                           (path.size() == run.size() || path[run.size()] == '\\'));
}

} // namespace

EntryKind KindOfValue(std::string_view rootName, std::string_view keyPath) noexcept
{
    // ClassesPath is asked once, before the loop; an empty optional makes every Classes rule fail.
    const std::optional<std::string_view> classes = ClassesPath(rootName, keyPath);
    // With no backslash, rfind gives npos and npos + 1 wraps to 0, so the whole path is the key
    // name.
    const std::string_view keyName = keyPath.substr(keyPath.rfind('\\') + 1);
    for (const KindRule& rule : kRules) {
        const bool matches = rule.where == Where::Anywhere  ? HoldsComponents(keyPath, rule.components)
                             : rule.where == Where::Classes ? classes && StartsWithComponents(*classes, rule.components)
                                                            : EqualIgnoringAsciiCase(keyName, rule.components);
        if (matches)
            return rule.kind;
    }
    return EntryKind::OtherValue;
}

EntryKindName NameOf(EntryKind kind) noexcept
{
    for (const KindText& known : kNames)
        if (known.kind == kind)
            return known.name;
    // A kind missing from kNames gets the last entry's name, OtherValue's, so that entry must stay
    // last.
    return kNames.back().name;
}

EntryKind KindOfEntry(std::string_view rootName, std::string_view keyPath)
{
    const EntryKind kind = KindOfValue(rootName, keyPath);
    const std::optional<std::string_view> classes = ClassesPath(rootName, keyPath);
    const std::optional<HKEY> root = RootKeyFromName(rootName);
    // Only a FileType below the classes, with a known root and a first name that is not an
    // extension (no leading '.'), goes on to the registry check. Every other kind is returned as
    // KindOfValue gave it.
    if (kind != EntryKind::FileType || !classes || classes->empty() || (*classes)[0] == '.' || !root)
        return kind;
    // The class is the first name below the classes; its key holds the mark.
    const std::string_view className = classes->substr(0, classes->find('\\'));
    // The key path is cut right after the class name, taking classes as the tail of keyPath: for
    // "Software\Classes\myapp\shell\open" with classes "myapp\shell\open", className is "myapp"
    // and classKey is "Software\Classes\myapp".
    const std::string classKey(keyPath.substr(0, keyPath.size() - classes->size() + className.size()));
    const UniqueHKey key = OpenKey(*root, classKey, KEY_QUERY_VALUE);
    // With null type and data pointers the query only tests that the value exists; a key that
    // fails to open leaves the kind FileType.
    if (key && ::RegQueryValueExW(key.get(), L"URL Protocol", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
        return EntryKind::UrlProtocol;
    return kind;
}

} // namespace zarnex
