#include "leftovers/ReferencePlaces.h"

namespace zarnex {

namespace {

// Where Windows reads a class id and loads that class: the registrations of shell
// extensions and of other programs' add-ins. A newcomer adds a line.
constexpr ReferencePlace kClassReferences[] = {
    // The shell's handlers of a file type, a kind of file, folders, drives, the desktop.
    {Under::Classes, "**\\shellex\\ContextMenuHandlers\\*", IdAt::DefaultOrKeyName, "", Target::Class, "context menu handler"},
    {Under::Classes, "**\\shellex\\DragDropHandlers\\*", IdAt::DefaultOrKeyName, "", Target::Class, "drag-and-drop handler"},
    {Under::Classes, "**\\shellex\\CopyHookHandlers\\*", IdAt::DefaultOrKeyName, "", Target::Class, "copy hook handler"},
    {Under::Classes, "**\\shellex\\PropertySheetHandlers\\*", IdAt::DefaultOrKeyName, "", Target::Class, "property sheet handler"},
    {Under::Classes, "**\\shellex\\ColumnHandlers\\*", IdAt::DefaultOrKeyName, "", Target::Class, "column handler"},
    {Under::Classes, "**\\shellex\\IconHandler", IdAt::DefaultValue, "", Target::Class, "icon handler"},
    {Under::Classes, "**\\shellex\\DataHandler", IdAt::DefaultValue, "", Target::Class, "data object handler"},
    {Under::Classes, "**\\shellex\\DropHandler", IdAt::DefaultValue, "", Target::Class, "drop target handler"},
    // Preview, thumbnail, info tip, property store and the other handlers by interface.
    {Under::Classes, "**\\shellex\\{*", IdAt::DefaultValue, "", Target::Class, "handler by interface id"},
    {Under::Classes, "PROTOCOLS\\Handler\\*", IdAt::ValueData, "CLSID", Target::Class, "pluggable protocol handler"},
    // Windows Search: a file type's persistent handler, and the filter that handler loads.
    {Under::Classes, "**\\PersistentHandler", IdAt::DefaultValue, "", Target::Class, "persistent handler"},
    {Under::Classes, "**\\PersistentAddinsRegistered\\*", IdAt::DefaultValue, "", Target::Class, "search filter"},
    {Under::Classes, "PROTOCOLS\\Filter\\*", IdAt::ValueData, "CLSID", Target::Class, "pluggable protocol filter"},
    // The shell's lists and namespaces.
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved", IdAt::ValueName, "", Target::Class,
     "approved shell extensions"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\ShellExecuteHooks", IdAt::ValueName, "", Target::Class,
     "execute hook"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\SharedTaskScheduler", IdAt::ValueName, "", Target::Class,
     "shared task"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\*", IdAt::KeyName, "", Target::Class,
     "browser helper object"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\Desktop\\NameSpace\\*", IdAt::KeyName, "", Target::Class,
     "namespace folder on the desktop"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\MyComputer\\NameSpace\\*", IdAt::KeyName, "", Target::Class,
     "namespace folder under This PC"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\ControlPanel\\NameSpace\\*", IdAt::KeyName, "", Target::Class,
     "Control Panel item"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\HideDesktopIcons\\*", IdAt::ValueName, "", Target::Class,
     "a namespace folder's icon on the desktop"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\ShellIconOverlayIdentifiers\\*", IdAt::DefaultValue,
     "", Target::Class, "icon overlay handler"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\PreviewHandlers", IdAt::ValueName, "", Target::Class, "preview handlers"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\PropertySystem\\PropertyHandlers\\*", IdAt::DefaultValue, "", Target::Class,
     "property handler of an extension"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\ShellServiceObjectDelayLoad", IdAt::ValueData, "*", Target::Class,
     "shell service object"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Authentication\\Credential Providers\\*", IdAt::KeyName, "", Target::Class,
     "credential provider"},
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Authentication\\Credential Provider Filters\\*",
     IdAt::KeyName, "", Target::Class, "credential provider filter"},
    // AutoPlay's handlers of media and devices: the key describes the one handler.
    {Under::Software, "Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoplayHandlers\\Handlers\\*", IdAt::RecordOf,
     "CLSID", Target::Class, "AutoPlay handler"},
    // Office's COM add-ins, by ProgID; one named by its manifest is no COM class.
    {Under::Software, "Microsoft\\Office\\*\\Addins\\*", IdAt::ProgIdKeyName, "Manifest", Target::ProgId, "Office add-in"},
    // Internet Explorer's toolbars, buttons and bars.
    {Under::Software, "Microsoft\\Internet Explorer\\Toolbar", IdAt::ValueName, "", Target::Class, "toolbar band"},
    {Under::Software, "Microsoft\\Internet Explorer\\Extensions\\*", IdAt::ValueData, "ClsidExtension", Target::Class,
     "toolbar button"},
    {Under::Software, "Microsoft\\Internet Explorer\\Explorer Bars\\*", IdAt::KeyName, "", Target::Class, "explorer bar"},
};

} // namespace

std::span<const ReferencePlace> ClassReferencePlaces() noexcept
{
    return kClassReferences;
}

} // namespace zarnex
