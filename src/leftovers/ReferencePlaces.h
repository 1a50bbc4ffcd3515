#pragma once
// The places where Windows reads the name of another registry entry and follows it: a
// shell extension's handler naming its class, a default program naming its Capabilities
// key, an interface naming its marshaller, Task Manager's startup state naming a Run
// value. Two tables share this row: the class references (ClassReferences.cpp) and the
// references to other kinds of entry (EntryReferences.cpp). Registrations.h reads them.

#include <span>
#include <string_view>

namespace zarnex {

// Where a place lies.
enum class Under {
    Classes,  // below the classes of a root or an account
    Software, // below a root's or an account's Software key, in either view
};

// Where in the key the name of the entry referred to stands.
enum class IdAt {
    DefaultOrKeyName, // the key's default value, or its own name when that is empty
    DefaultValue,     // the key's default value
    KeyName,          // the key's own name
    ValueName,        // the name of each value of the key
    ValueData,        // the data of the value `value` ("*" every value)
    RecordOf,         // the data of the value `value`, in a key that describes that one entry
    ProgIdKeyName,    // the key's own name is a ProgID (unless the key holds the value `value`)
    SubKeyDefault,    // the default value of the sub key `value`, in a key that describes one entry
};

// What kind of name it is, and so where Windows looks for the entry it names.
enum class Target {
    Class,           // a class id: CLSID in either view, machine or user, packaged COM's index
    ProgId,          // a ProgID: its key in the machine's or the user's classes, and its class
    ClassesKey,      // a key of the classes by its name alone: a ProgID offered, an extension
    KeyPath,         // a key's path below the same root or account (a Capabilities key)
    TypeLib,         // a type library's id, under TypeLib in either view
    AppId,           // an AppID, under AppID
    RunValue,        // a value of that name in the same account's Run key, either view
    AutoPlayHandler, // a handler's name, under AutoplayHandlers\Handlers
};

// `path`: the components below the base, "*" any one, "x*" one starting so, a leading
// "**" any number (at least one). The first place a key matches decides.
struct ReferencePlace {
    Under under;
    std::string_view path;
    IdAt at;
    std::string_view value;
    Target target;
    std::string_view why;
};

// The places where Windows reads a class id (or an add-in's ProgID) and loads that class.
[[nodiscard]] std::span<const ReferencePlace> ClassReferencePlaces() noexcept;

// The places where Windows reads the name of an entry of another kind and follows it.
[[nodiscard]] std::span<const ReferencePlace> EntryReferencePlaces() noexcept;

} // namespace zarnex
