#pragma once
// What kind of entry a row is, told from where it lies: a startup program, an
// uninstall entry, a file type, a shared DLL, ... One table, in EntryKinds.cpp, says
// which key means which kind; the language files name each kind.

#include <string>
#include <string_view>

namespace zarnex {

enum class EntryKind {
    StartupProgram,
    UninstallEntry,
    FileType,
    UrlProtocol,
    OpenWith,
    ApplicationPath,
    ComClass,
    ShellExtension,
    TypeLibrary,
    SharedDll,
    CompatibilitySetting,
    ProgramName,
    Icon,
    HelpFile,
    Font,
    Sound,
    EmptyExtension,
    OtherValue,
};

// The kind of a value found under root\keyPath (roots by name).
[[nodiscard]] EntryKind KindOfValue(std::string_view rootName, std::string_view keyPath) noexcept;

// The kind of an entry found under root\keyPath, as the registry holds it now: a class
// that holds "URL Protocol" is a protocol ("myapp:" links), not a file type.
[[nodiscard]] EntryKind KindOfEntry(std::string_view rootName, std::string_view keyPath);

// The kind's name: its language file key and its English text.
struct EntryKindName {
    const char* LanguageKey;
    const char* English;
};
[[nodiscard]] EntryKindName NameOf(EntryKind kind) noexcept;

} // namespace zarnex
