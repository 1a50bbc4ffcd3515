#pragma once
// Where a value lies says how the program that reads it reads it: a Run entry is a
// command line, a Fonts entry a file in the Fonts folder, a user's Path a list of
// folders, Winlogon's Shell something Windows needs to log on. One table, in
// Places.cpp, holds every place the scan knows, each with the reading its reader
// uses and why; a value in no place there is an "other value", read by its shape.

#include <string>
#include <string_view>

namespace zarnex {

enum class Reading {
    OtherValue,    // no place says: the text's shape decides (see MissingFileRule.h)
    CommandLine,   // a program and its arguments: the program, or the file a host runs, decides
    FileList,      // programs, libraries or other files in a list: listed only when every one is missing
    NeededToStart, // a list Windows needs to log on or start: never listed, whatever it holds
    Folder,        // a folder or a list of folders: never judged as a file
    FolderByName,  // its name says folder: judged only when the data plainly names a program or library
    NeededFile,    // a file its reader needs, whatever its kind: listed when missing
    FontFile,      // a needed file; a bare name lies in the Fonts folder
    SystemFile,    // a needed file; a bare name lies in System32
    SoundFile,     // a needed file; a bare name lies in the Media folder
    TemplateFile,  // a needed file; a bare name lies in the ShellNew or Templates folders
    NameIsFile,    // the value's name is the file (a list Windows keeps by file name)
    NameIsSystemFile, // the value's name is the file; a bare name lies in System32
    HelpIndex,     // the value's name is a help file, its data the folder it lies in
    PathRule,      // a rule that matches paths and runs nothing: never judged
    Policy,        // policy state, set by administrators or the policy engine: never judged
    WindowsOwn,    // Windows' own configuration and bookkeeping: never judged
};

// True for the readings that never list a value.
[[nodiscard]] bool NeverListed(Reading reading) noexcept;

// The reading of a value by its place: its root ("HKEY_LOCAL_MACHINE", by name), key
// path and value name (empty for the default value).
[[nodiscard]] Reading ReadingOf(std::string_view rootName, std::string_view keyPath,
                                std::string_view valueName);

// True when no value in the key, nor below it, is ever judged: the scan does not walk it.
[[nodiscard]] bool IsNeverJudgedTree(std::string_view rootName, std::string_view keyPath);

// The key's path as the table spells places: the same for every root and account that
// shows it and for both registry views ("Software\Classes\.txt" for HKEY_CLASSES_ROOT\.txt,
// "Software\App" for HKEY_USERS\<SID>\Software\Wow6432Node\App).
[[nodiscard]] std::string PlacePath(std::string_view rootName, std::string_view keyPath);

} // namespace zarnex
