/*
 * Finds the file that a registry text points to. A leading '@' and surrounding blanks are removed
 * first. A quoted text takes the path inside the quotes. An unquoted text is tried first as an
 * icon reference "path,index" and then as a command line split at its spaces. IsFilePath decides
 * what counts as a file: a drive letter, ":\", and a name with a dotted extension of one to four
 * letters or digits.
 */
#include "scan/FileReference.h"

namespace zarnex {

namespace {

bool IsAsciiLetter(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) noexcept
{
    // Only spaces and tabs count as blanks. A text made only of blanks gives an empty view.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "path,index" of an icon or a resource ("app.exe,0", "app.dll,-101"): the path.
std::optional<std::string_view> IconFile(std::string_view text) noexcept
{
    // The last comma is used. In "C:\a,b\x.dll,-5" the index is "-5" and the path is
    // "C:\a,b\x.dll". "x.dll," and "x.dll,-" give nothing, because no digits are left.
    const size_t comma = text.rfind(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    std::string_view index = Trimmed(text.substr(comma + 1));
    if (!index.empty() && index.front() == '-')
        index.remove_prefix(1);
    if (index.empty())
        return std::nullopt;
    for (const char c : index)
        if (!IsAsciiDigit(c))
            return std::nullopt;
    return Trimmed(text.substr(0, comma));
}

std::optional<FileReference> QuotedReference(std::string_view text)
{
    // The search starts at 1 to skip the opening quote. Without a closing quote there is no
    // reference, and any text after the closing quote is ignored.
    const size_t close = text.find('"', 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string_view file = text.substr(1, close - 1);
    if (!IsFilePath(file)) {
        const std::optional<std::string_view> icon = IconFile(file);
        if (!icon || !IsFilePath(*icon))
            return std::nullopt;
        file = *icon;
    }
    return FileReference{file, {}, {}};
}

std::optional<FileReference> UnquotedReference(std::string_view text)
{
    // "C:\App\app.dll,-101" gives File "C:\App\app.dll", with Whole holding the full text.
    if (const std::optional<std::string_view> icon = IconFile(text); icon && IsFilePath(*icon))
        return FileReference{*icon, {}, text};

    // As Windows reads a command line without quotes: the parts ending just before
    // each space, then the whole text; the first that ends in an extension is the
    // program's file.
    FileReference reference;
    // For "C:\Program Files\App\app.exe /s" the parts are "C:\Program", which has no extension and
    // goes to Programs, and then "C:\Program Files\App\app.exe", which becomes File. Later parts
    // also go to Programs unless they contain '*' or '?'.
    for (size_t space = text.find(' '); space != std::string_view::npos; space = text.find(' ', space + 1)) {
        const std::string_view part = text.substr(0, space);
        if (reference.File.empty() && IsFilePath(part))
            reference.File = part;
        else if (part.find_first_of("*?") == std::string_view::npos)
            reference.Programs.push_back(part);
    }
    // If no part before a space is a file, the whole text must be one. Whole then stays empty.
    if (reference.File.empty()) {
        if (!IsFilePath(text))
            return std::nullopt;
        reference.File = text;
    } else {
        reference.Whole = text;
    }
    return reference;
}

} // namespace

bool IsFilePath(std::string_view path) noexcept
{
    // The path must start with a drive letter, colon and backslash, so relative and UNC paths
    // fail.
    if (path.size() < 4 || !IsAsciiLetter(path[0]) || path[1] != ':' || path[2] != '\\')
        return false;
    // A second ":\" means a second path follows.
    if (path.find(":\\", 3) != std::string_view::npos || path.find_first_of("\"<>|") != std::string_view::npos)
        return false;
    // The search always finds a backslash, since the one at index 2 was checked above.
    const std::string_view name = path.substr(path.rfind('\\') + 1);
    const size_t dot = name.rfind('.');
    // A name such as ".exe" has nothing before its dot and is rejected.
    if (dot == std::string_view::npos || dot == 0)
        return false;
    const std::string_view extension = name.substr(dot + 1);
    // "app.exe" passes. "notes.backup" (six characters) and "file." (empty extension) fail.
    if (extension.empty() || extension.size() > 4)
        return false;
    for (const char c : extension)
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c))
            return false;
    return true;
}

std::optional<FileReference> ReadFileReference(std::string_view text)
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '@') // an indirect string: "@C:\App\app.dll,-101"
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    // Only the first character decides between the quoted and the unquoted reading.
    return text.front() == '"' ? QuotedReference(text) : UnquotedReference(text);
}

} // namespace zarnex
