#pragma once
// The file a value's text names, read the ways Windows itself reads such texts:
//   "C:\App\app.exe" "%1"        a quoted path, alone or followed by arguments
//   C:\App\app.exe /x            a command line without quotes
//   C:\App\app.exe,0             an icon or resource reference, also quoted or after "@"
//   C:\App\help.chm::/topic.htm  a help file's topic
//   C:\App\readme.txt            a plain path

#include <optional>
#include <string_view>
#include <vector>

namespace zarnex {

// Parts of the text it was read from, which must outlive it.
struct FileReference {
    // The file: a drive path whose last element ends in an extension.
    std::string_view File;
    // The other readings of a command line without quotes: its parts, each ending
    // just before a space. Windows runs the first of them that is an existing file,
    // trying ".exe" after a part without an extension.
    std::vector<std::string_view> Programs;
    // The whole text, when it is not File and could be a path: whatever exists
    // there makes it valid.
    std::string_view Whole;
};

// Nothing when the text names no single file on a drive: a folder, a file name
// without a path, a network path, a pattern with wildcards, anything else.
[[nodiscard]] std::optional<FileReference> ReadFileReference(std::string_view text);

// True for a text that starts with a drive's root, "X:\".
[[nodiscard]] bool IsDrivePath(std::string_view text) noexcept;

// True for "X:\...\name.ext", with an extension of one to four letters or digits, and
// no second drive path in it (a list of paths names no one file).
[[nodiscard]] bool IsFilePath(std::string_view path) noexcept;

// The parts of a text that lists several drive paths ("C:\a.dll C:\b.dll",
// "C:\a.txt;C:\b.txt"), each from its path's start to the next one's, separators
// trimmed; one part, the text itself, when it starts with no path or holds only one.
[[nodiscard]] std::vector<std::string_view> DrivePathItems(std::string_view text);

} // namespace zarnex
