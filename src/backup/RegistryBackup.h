#pragma once
// Whole-registry backups through the system's registry editor, which runs as a
// hidden child process: naming a backup, exporting, importing, and telling an
// export from any other file.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zarnex {

// The backup's file name for a local date and time and the month's full name in the
// user's language: April(04-12-2003)'9-5-7.reg for 12 April 2003, 09:05:07.
[[nodiscard]] std::string BackupFileName(const SYSTEMTIME& localTime, const std::string& monthName);

// The time a backup's name holds (as BackupFileName writes it); nothing for a name
// without one.
[[nodiscard]] std::optional<SYSTEMTIME> TimeOfBackupName(std::string_view name) noexcept;

// The month's full name under the user's regional settings.
[[nodiscard]] std::string MonthName(const SYSTEMTIME& localTime);

// The first name of the form "name.reg", "name (2).reg", ... that names no file in
// any of the given folders (each ending in "\").
[[nodiscard]] std::string FreeFileName(const std::string& fileName, std::initializer_list<std::string> folders);

// True when the file starts as the registry editor's exports do.
[[nodiscard]] bool IsRegistryExport(const std::string& path);

// Runs the registry editor hidden with the given arguments and waits for it, running
// yield whenever window messages arrive. Its exit code, or nothing when it could
// not be started. (Wine's editor answers 0 even when it failed.)
[[nodiscard]] std::optional<DWORD> RunRegistryEditor(const std::string& arguments,
                                                     const std::function<void()>& yield);

// True when the export at path ends with the key the registry editor writes last for
// the root: the last sub key, at every level. A whole export does, whatever space is
// left on its disk; one cut short between two keys by a full disk does not.
[[nodiscard]] bool EndsWithTheLastKey(const std::string& path, HKEY root, std::string_view rootName);

// Quoted for a command line: a path with spaces stays one argument.
[[nodiscard]] std::string Quoted(const std::string& path);

} // namespace zarnex
