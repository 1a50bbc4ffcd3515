#include "leftovers/ReferencePlaces.h"

namespace zarnex {

namespace {

// Where Windows reads the name of another registry entry and follows it: what kind of
// name it is says where the entry lies (ReferencePlaces.h). Each from Windows' own
// documentation of the place. A newcomer adds a line.
constexpr ReferencePlace kEntryReferences[] = {
    // Default programs: each name in RegisteredApplications names its Capabilities key.
    {Under::Software, "RegisteredApplications", IdAt::ValueData, "*", Target::KeyPath,
     "a default program's Capabilities key"},
    // Open With: the ProgIDs offered for an extension's files.
    {Under::Classes, "**\\OpenWithProgids", IdAt::ValueName, "", Target::ClassesKey,
     "a ProgID offered in Open With"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\*\\OpenWithProgids", IdAt::ValueName, "",
     Target::ClassesKey, "a ProgID the user was offered in Open With"},
    // A MIME type's extension, by which downloads of that type are named and opened.
    {Under::Classes, "MIME\\Database\\Content Type\\*", IdAt::ValueData, "Extension", Target::ClassesKey,
     "the extension of a MIME type"},
    // COM: an interface is marshalled by its proxy/stub class, or from its type library.
    {Under::Classes, "Interface\\*", IdAt::SubKeyDefault, "ProxyStubClsid32", Target::Class,
     "the class that marshals the interface"},
    {Under::Classes, "Wow6432Node\\Interface\\*", IdAt::SubKeyDefault, "ProxyStubClsid32", Target::Class,
     "the class that marshals the interface, for 32-bit programs"},
    {Under::Classes, "Interface\\*", IdAt::SubKeyDefault, "TypeLib", Target::TypeLib,
     "the type library the interface is marshalled from"},
    {Under::Classes, "Wow6432Node\\Interface\\*", IdAt::SubKeyDefault, "TypeLib", Target::TypeLib,
     "the type library the interface is marshalled from, for 32-bit programs"},
    // DCOM: a program's file name names the AppID it runs under.
    {Under::Classes, "AppID\\*", IdAt::RecordOf, "AppID", Target::AppId, "the AppID of a program"},
    // Task Manager's startup state of each Run value, by its name.
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run", IdAt::ValueName, "",
     Target::RunValue, "whether a Run value starts"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run32", IdAt::ValueName, "",
     Target::RunValue, "whether a 32-bit program's Run value starts"},
    // AutoPlay: an event's handlers by name, and a handler that runs a ProgID's verb.
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoplayHandlers\\EventHandlers\\*",
     IdAt::ValueName, "", Target::AutoPlayHandler, "the handlers AutoPlay offers for an event"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoplayHandlers\\Handlers\\*", IdAt::RecordOf,
     "InvokeProgID", Target::ProgId, "an AutoPlay handler that runs a ProgID's verb"},
};

} // namespace

std::span<const ReferencePlace> EntryReferencePlaces() noexcept
{
    return kEntryReferences;
}

} // namespace zarnex
