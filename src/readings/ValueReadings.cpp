/*
 * Decides whether one registry value names a missing file, reading it the way its Reading says.
 * IsMissingFileValue gets the reading and the scope, stops at readings that are never listed, and
 * passes the rest to ValueNamesMissingFile. For readings that judge the data alone,
 * ValueNamesMissingFile remembers the verdict in the PathLookup. JudgedAsRead sends each reading
 * to its judge. The judges nest: EveryStringMissing splits a multi-string, EveryMeaningMissing
 * expands variables into one or two meanings, and every string and every meaning must be missing
 * before the value counts as missing. A Windows Installer advertisement is ruled out last.
 */
#include "readings/ValueReadings.h"

#include "readings/CommandLines.h"
#include "readings/FileKinds.h"
#include "readings/FileReference.h"
#include "readings/KnownKeys.h"
#include "readings/MissingFileRule.h"
#include "readings/MissingPaths.h"
#include "readings/PathForms.h"
#include "registry/RegKey.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

namespace zarnex {

namespace {

// The items of a list: a multi-string's strings, each split at commas, semicolons and
// blanks outside quotes (a drive path with blanks in it stays whole).
std::vector<std::string_view> ListItems(std::string_view text)
{
    std::vector<std::string_view> items;
    // The loop runs while start <= size so that the string after the last NUL, or the whole text
    // when it has no NUL, is also read. For example, "a\0b" gives "a" and then "b". start = end +
    // 1 then ends the loop.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\0', start), text.size());
        const std::string_view string = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (string.empty())
            continue;
        const std::vector<std::string_view> paths = DrivePathItems(string);
        // When the string holds several drive paths, or is itself one drive path once blanks and
        // quotes are trimmed, each path is kept whole. Blanks in "C:\Program Files\x.dll"
        // therefore do not split it, and only the separators at the ends are trimmed away.
        if (paths.size() > 1 || IsDrivePath(Trimmed(string, " \t\""))) {
            for (const std::string_view path : paths)
                items.push_back(Trimmed(path, " \t,;"));
            continue;
        }
        size_t at = 0;
        while (at < string.size()) {
            at = string.find_first_not_of(" \t,;", at);
            if (at == std::string_view::npos)
                break;
            size_t stop = at;
            // A quoted item runs to its closing quote and keeps both quotes, so "a b",c gives "a
            // b" and c. An item with no closing quote runs to the end of the string.
            if (string[at] == '"') {
                stop = string.find('"', at + 1);
                stop = stop == std::string_view::npos ? string.size() : stop + 1;
            } else {
                stop = std::min(string.find_first_of(" \t,;", at), string.size());
            }
            items.push_back(string.substr(at, stop - at));
            at = stop;
        }
    }
    return items;
}

// Every file of the list is missing: removing the value drops them all.
bool FileListMissing(std::string_view text, const ValueScope& scope, PathLookup& lookup, std::string* missing)
{
    const std::vector<std::string_view> items = ListItems(text);
    // An empty list names no file, so the value is not counted as missing.
    if (items.empty())
        return false;
    std::string first;
    for (const std::string_view item : items) {
        std::string where;
        const std::string_view file = FileOfText(item);
        // A bare name with no dot that is not a needed file is read as a program name. Anything
        // else is read as a file, and a bare name is looked for in the system folder.
        const bool gone = IsBareName(file) && !IsNeededFile(file) && file.find('.') == std::string_view::npos
                              ? ProgramMissing(file, scope, lookup, &where)
                              : NeededFileMissing(item, BareIn::System, scope, lookup, &where);
        // One item that is there keeps the whole value. The return leaves *missing untouched.
        if (!gone)
            return false;
        if (first.empty())
            first = where;
    }
    // The first missing item's location is written only into an empty *missing, so an answer the
    // caller already has is not overwritten.
    if (missing != nullptr && missing->empty())
        *missing = first;
    return true;
}

// The text's meanings once its variables are expanded, each judged by `judge`: true
// when every meaning names something missing. A variable not known here keeps it.
template <typename Judge>
bool EveryMeaningMissing(const std::string& text, const ValueScope& scope, Judge judge)
{
    // Text with no '%' needs no expansion. It is judged once, in its usual spelling when
    // UsualPathSpelling gives one.
    if (text.find('%') == std::string::npos) {
        const std::optional<std::string> spelt = UsualPathSpelling(text);
        return judge(spelt ? std::string_view(*spelt) : std::string_view(text));
    }
    const std::optional<std::vector<std::string>> expanded = ExpandVariables(text, scope);
    // A variable whose meaning is not known here makes the value count as not missing.
    if (!expanded)
        return false;
    // There can be two meanings: the native one and, under a 32-bit program's key, the one a
    // 32-bit program reads. Both must be judged missing.
    for (const std::string& meaning : *expanded) {
        const std::optional<std::string> spelt = UsualPathSpelling(meaning);
        if (!judge(spelt ? std::string_view(*spelt) : std::string_view(meaning)))
            return false;
    }
    return true;
}

// Every string of a multi-string names something missing (one string: the text).
template <typename Judge>
bool EveryStringMissing(std::string_view text, Judge judge)
{
    // named records whether any non-blank string was judged. Without it, an empty or all-blank
    // multi-string would count as missing.
    bool named = false;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\0', start), text.size());
        const std::string_view item = text.substr(start, end - start);
        start = end + 1;
        if (Trimmed(item).empty())
            continue;
        if (!judge(item))
            return false;
        named = true;
    }
    return named;
}

// A name that says folder: judged only when the data plainly names a program or a
// library ("ExePath"), read then as any value.
bool PlainlyNamesProgram(const std::string& text)
{
    // Only the first string, up to its first NUL, decides whether the data names a program.
    const std::string_view first = Trimmed(std::string_view(text).substr(0, text.find('\0')));
    const std::optional<FileReference> reference = ReadFileReference(DrivePathItems(first).front());
    const std::string_view file = reference ? reference->File : FileOfText(first);
    // When there is no backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // text is the name.
    const std::string_view name = file.substr(file.find_last_of('\\') + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    // The extension after the last dot is compared without regard to letter case, so "Tool.EXE"
    // counts.
    for (const std::string_view kind : {"exe", "dll", "sys", "ocx", "cpl", "scr", "com", "ax", "drv"})
        if (EqualIgnoringAsciiCase(name.substr(dot + 1), kind))
            return true;
    return false;
}


// Windows Installer advertised this verb or class: its descriptor stands beside the
// path, and Windows installs the file from the package when it is first used.
bool IsInstallerAdvertisement(const std::string& rootName, const std::string& keyPath)
{
    // AdvertisedValueName gives the value beside which an advertisement's descriptor would stand.
    // An empty name, or a root name RootKeyFromName does not know, means the key is not
    // advertised.
    const std::string_view name = AdvertisedValueName(keyPath);
    const std::optional<HKEY> root = RootKeyFromName(rootName);
    if (name.empty() || !root)
        return false;
    const UniqueHKey key = OpenKey(*root, keyPath, KEY_QUERY_VALUE);
    DWORD type = REG_NONE;
    // The key counts as advertised only when it opens and that value is there as a REG_MULTI_SZ. A
    // value of any other type, or a key that will not open, does not count.
    return key &&
           ::RegQueryValueExW(key.get(), Widen(name).c_str(), nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_MULTI_SZ;
}

bool JudgedAsRead(Reading reading, std::string_view valueName, const std::string& text, const ValueScope& scope,
                  PathLookup& lookup, std::string* missing)
{
    // Maps each reading to the folder where a bare file name is looked for. NeededFile, and every
    // reading not named here, looks nowhere.
    const auto bareIn = [](Reading r) {
        return r == Reading::FontFile       ? BareIn::Fonts
               : r == Reading::SystemFile   ? BareIn::System
               : r == Reading::SoundFile    ? BareIn::Media
               : r == Reading::TemplateFile ? BareIn::Templates
                                            : BareIn::Nowhere;
    };
    switch (reading) {
    case Reading::OtherValue:
        // A value in no known place is judged under FileRule::ProgramsOnly.
        return NamesMissingFile(text, scope, lookup, missing, FileRule::ProgramsOnly);
    case Reading::FolderByName:
        // The data is read as a file only when its first string ends in a program or library
        // extension. A plain folder path is never judged.
        return PlainlyNamesProgram(text) && NamesMissingFile(text, scope, lookup, missing);
    case Reading::NameIsFile:
        // Only the value's name is read here: FileOfValueName takes the file from it, and the data
        // is ignored.
        return NamesMissingFile(FileOfValueName(valueName), scope, lookup, missing);
    case Reading::NameIsSystemFile:
        return NeededFileMissing(valueName, BareIn::System, scope, lookup, missing);
    case Reading::CommandLine:
        // Every non-blank string of the data, in every meaning it expands to, must be a command
        // line whose program is missing.
        return EveryStringMissing(text, [&](std::string_view item) {
            return EveryMeaningMissing(std::string(item), scope, [&](std::string_view meaning) {
                return CommandLineMissing(meaning, scope, lookup, missing, 0);
            });
        });
    case Reading::FileList:
        return EveryMeaningMissing(text, scope, [&](std::string_view meaning) {
            return FileListMissing(meaning, scope, lookup, missing);
        });
    case Reading::NeededFile:
    case Reading::FontFile:
    case Reading::SystemFile:
    case Reading::SoundFile:
    case Reading::TemplateFile:
        return EveryStringMissing(text, [&](std::string_view item) {
            return EveryMeaningMissing(std::string(item), scope, [&](std::string_view meaning) {
                return NeededFileMissing(meaning, bareIn(reading), scope, lookup, missing);
            });
        });
    case Reading::HelpIndex: {
        // The name is the help file, the data the folder it lies in.
        const std::string_view folder = Trimmed(std::string_view(text).substr(0, text.find('\0')), " \t\"");
        // The folder is trimmed of blanks, tabs and quotes. The value name must be a bare file
        // name.
        if (folder.empty() || !IsBareName(valueName))
            return false;
        // Trailing backslashes are dropped before the join, so the folder "C:\Help\" with the name
        // "app.hlp" gives "C:\Help\app.hlp".
        const std::string file = std::string(folder.substr(0, folder.find_last_not_of('\\') + 1)) + "\\" +
                                 std::string(valueName);
        return EveryMeaningMissing(file, scope, [&](std::string_view meaning) {
            return NeededFileMissing(meaning, BareIn::Nowhere, scope, lookup, missing);
        });
    }
    default:
        return false; // folders, rules, policy, Windows' own: never listed
    }
}

} // namespace

bool TakesValueName(Reading reading) noexcept
{
    // These are the three readings in JudgedAsRead that use valueName.
    return reading == Reading::NameIsFile || reading == Reading::NameIsSystemFile || reading == Reading::HelpIndex;
}

bool ValueNamesMissingFile(Reading reading, std::string_view valueName, const std::string& text,
                           const ValueScope& scope, PathLookup& lookup, std::string* missing)
{
    // Readings that use the value's name are judged afresh each time. The remembered answer is
    // keyed by the text only, so two names with the same data would otherwise share one verdict.
    if (TakesValueName(reading))
        return JudgedAsRead(reading, valueName, text, scope, lookup, missing);
    // The same text read the same way in the same scope names the same file.
    const std::string question = static_cast<char>('A' + static_cast<int>(reading)) + ScopeName(scope);
    const std::optional<std::string> file = lookup.Judged(question, text, [&]() -> std::optional<std::string> {
        // found starts empty because the judges write into *missing only when it is empty. The
        // lambda gives the missing file's location, or nothing when the value names no missing
        // file.
        std::string found;
        if (!JudgedAsRead(reading, valueName, text, scope, lookup, &found))
            return std::nullopt;
        return found;
    });
    // missing may be null; the answer is still given by the return value.
    if (file && missing)
        *missing = *file;
    return file.has_value();
}

bool IsMissingFileValue(const std::string& rootName, const std::string& keyPath, const std::string& valueName,
                        const std::string& valueText, PathLookup& lookup, std::string* missing)
{
    // ReadingOf works out how the value's place says to read it, then the overload below does the
    // rest.
    return IsMissingFileValue(ReadingOf(rootName, keyPath, valueName), rootName, keyPath, valueName, valueText, lookup,
                              missing);
}

bool IsMissingFileValue(Reading reading, const std::string& rootName, const std::string& keyPath,
                        const std::string& valueName, const std::string& valueText, PathLookup& lookup,
                        std::string* missing)
{
    // Readings that are never listed stop here, before any scope is worked out or any path is
    // looked up.
    if (NeverListed(reading))
        return false;
    const ValueScope scope = ScopeOf(rootName, keyPath);
    // Asked of the registry, so only of what would be listed.
    return ValueNamesMissingFile(reading, valueName, valueText, scope, lookup, missing) &&
           !IsInstallerAdvertisement(rootName, keyPath);
}

} // namespace zarnex
