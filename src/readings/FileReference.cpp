#include "readings/FileReference.h"

#include "win/Text.h"

namespace zarnex {

namespace {

constexpr char kSeparators[] = " \t,;";

bool IsAsciiLetter(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool HasWildcard(std::string_view text) noexcept
{
    return text.find_first_of("*?") != std::string_view::npos;
}

// True when the text may name something on a drive: no character that a path
// cannot hold, no second drive in it.
bool CouldBePath(std::string_view text) noexcept
{
    return text.size() >= 3 && text.find_first_of("\"<>|*?") == std::string_view::npos &&
           text.find(':', 2) == std::string_view::npos;
}

// True when a drive path ("X:\") starts at text[at], at the text's start or after a
// separator or a quote.
bool DrivePathStartsAt(std::string_view text, size_t at) noexcept
{
    return at + 2 < text.size() && IsAsciiLetter(text[at]) && text[at + 1] == ':' && text[at + 2] == '\\' &&
           (at == 0 || std::string_view(" \t,;\"").find(text[at - 1]) != std::string_view::npos);
}

// "C:\App\help.chm::/topic.htm" names the help file.
std::string_view WithoutHelpTopic(std::string_view text) noexcept
{
    const size_t topic = text.find("::");
    if (topic != std::string_view::npos && IsFilePath(text.substr(0, topic)))
        return text.substr(0, topic);
    return text;
}

// "path,index" of an icon or a resource ("app.exe,0", "app.dll,-101"): the path.
std::optional<std::string_view> IconFile(std::string_view text) noexcept
{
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
    const size_t close = text.find('"', 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string_view file = WithoutHelpTopic(text.substr(1, close - 1));
    if (!IsFilePath(file)) {
        const std::optional<std::string_view> icon = IconFile(file);
        if (!icon || !IsFilePath(*icon))
            return std::nullopt;
        file = *icon;
    }
    if (HasWildcard(file))
        return std::nullopt;
    return FileReference{file, {}, {}};
}

// The parts of a command line without quotes that may name a program, each ending
// just before a space.
std::vector<std::string_view> PartsBeforeSpaces(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (size_t space = text.find(' '); space != std::string_view::npos; space = text.find(' ', space + 1))
        if (CouldBePath(text.substr(0, space)))
            parts.push_back(text.substr(0, space));
    return parts;
}

// True when a part of the text, ending before a space, names a file: the text is a
// command line, not a path of its own.
bool HoldsProgramPart(std::string_view text)
{
    for (const std::string_view part : PartsBeforeSpaces(text))
        if (IsFilePath(part))
            return true;
    return false;
}

std::optional<FileReference> UnquotedReference(std::string_view text)
{
    // What may follow a path is not part of it: "C:\App\app.exe;", "...\app.exe."
    text = WithoutHelpTopic(text);
    text = text.substr(0, text.find_last_not_of(" \t,;.") + 1);
    FileReference reference;
    const std::optional<std::string_view> icon = IconFile(text);
    if (icon && IsFilePath(*icon) && !HoldsProgramPart(*icon)) {
        // An icon index only when what stands before the comma names a file on its
        // own: "C:\App\app.exe /scale 1.5,2" is a command line.
        reference.File = *icon;
    } else {
        // As Windows reads a command line without quotes: the parts ending just
        // before each space, then the whole text; the first that ends in an
        // extension is the program's file.
        for (const std::string_view part : PartsBeforeSpaces(text)) {
            if (reference.File.empty() && IsFilePath(part))
                reference.File = part;
            else
                reference.Programs.push_back(part);
        }
        if (reference.File.empty()) {
            if (!IsFilePath(text))
                return std::nullopt;
            reference.File = text;
        } else if (CouldBePath(text)) {
            reference.Whole = text;
        }
    }
    if (HasWildcard(reference.File))
        return std::nullopt;
    return reference;
}

} // namespace

bool IsDrivePath(std::string_view text) noexcept
{
    return text.size() >= 3 && IsAsciiLetter(text[0]) && text[1] == ':' && text[2] == '\\';
}

bool IsFilePath(std::string_view path) noexcept
{
    if (path.size() < 4 || !IsAsciiLetter(path[0]) || path[1] != ':' || path[2] != '\\')
        return false;
    if (path.find(":\\", 3) != std::string_view::npos || path.find_first_of("\"<>|") != std::string_view::npos)
        return false;
    const std::string_view name = path.substr(path.rfind('\\') + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    const std::string_view extension = name.substr(dot + 1);
    if (extension.empty() || extension.size() > 4)
        return false;
    bool letter = false;
    for (const char c : extension) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c))
            return false;
        letter = letter || IsAsciiLetter(c);
    }
    // "Python 3.11", "App\2.0": a version's digits make a folder's name.
    return letter;
}

namespace {

// Switches before a quoted or drive path ("/R "C:\App\add.xll"", "-p C:\App\x.exe"):
// the text from the path on; the text itself when there are none.
std::string_view AfterLeadingSwitches(std::string_view text) noexcept
{
    size_t at = 0;
    while (at < text.size() && (text[at] == '/' || text[at] == '-')) {
        const size_t end = text.find_first_of(" \t", at);
        if (end == std::string_view::npos)
            return text;
        at = text.find_first_not_of(" \t", end);
        if (at == std::string_view::npos)
            return text;
    }
    if (at == 0 || !(text[at] == '"' || DrivePathStartsAt(text, at)))
        return text;
    return text.substr(at);
}

} // namespace

std::optional<FileReference> ReadFileReference(std::string_view text)
{
    text = AfterLeadingSwitches(Trimmed(text));
    if (!text.empty() && text.front() == '@') // an indirect string: "@C:\App\app.dll,-101"
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    return text.front() == '"' ? QuotedReference(text) : UnquotedReference(text);
}

std::vector<std::string_view> DrivePathItems(std::string_view text)
{
    const std::string_view trimmed = Trimmed(text);
    const size_t lead = trimmed.empty() || trimmed.front() != '"' ? 0 : 1;
    std::vector<size_t> starts;
    if (DrivePathStartsAt(trimmed, lead))
        for (size_t at = lead; at < trimmed.size(); ++at)
            if (DrivePathStartsAt(trimmed, at))
                starts.push_back(at > 0 && trimmed[at - 1] == '"' ? at - 1 : at);
    if (starts.size() < 2)
        return {text};
    std::vector<std::string_view> items;
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : trimmed.size();
        items.push_back(Trimmed(trimmed.substr(starts[i], end - starts[i]), kSeparators));
    }
    return items;
}

} // namespace zarnex
