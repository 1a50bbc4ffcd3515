/*
 * Parses the arguments after /restore into named values and whole keys plus an overwrite flag,
 * then reads and parses the whole undo file before anything is written. Every named entry must be
 * found in the file, or the run fails with nothing restored; when none is named, every entry in
 * the file is chosen. It then takes the removal lock, gives back the names of keys an interrupted
 * removal set aside, and hands the chosen entries to RestoreEntries. It prints what was restored
 * to out and what was kept or failed to err, and returns kFailed, kNotAllRemoved or kNothingFound.
 */
#include "console/RestoreCommand.h"

#include "console/ExitCodes.h"
#include "program/Settings.h"
#include "backup/EntryRestore.h"
#include "removal/InterruptedRemovals.h"
#include "removal/RemovalLock.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <windows.h>

namespace zarnex {

namespace {

bool SameName(std::wstring_view a, std::wstring_view b)
{
    // TRUE makes the ordinal comparison ignore case, so "HKCU\Software" equals "hkcu\SOFTWARE"
    // with no locale rules involved.
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

bool IsOption(std::wstring_view argument, std::wstring_view name)
{
    // The size check keeps a lone "/" or "-" from counting as an option; "-Overwrite" and
    // "/overwrite" both match "overwrite".
    return argument.size() > 1 && (argument.front() == L'/' || argument.front() == L'-') &&
           SameName(argument.substr(1), name);
}

// One entry the command line names: a value ("/value KEY NAME") or a whole key ("/key KEY").
struct Named {
    // True for /key, and then name stays empty.
    bool wholeKey;
    // Already rewritten by KeyAsFilesNameIt, so it compares against the file's spelling.
    std::wstring key;
    std::wstring name;
    [[nodiscard]] std::string Text() const
    {
        // Used in error messages, e.g. HKEY_CURRENT_USER\Software\App "Size" for a value.
        return wholeKey ? Narrow(key) : Narrow(key) + " \"" + Narrow(name) + "\"";
    }
};

// Returns the first entry whose kind and key match, case ignored, and for a value also its name;
// the pointer stays valid only while entries lives.
const UndoEntry* Find(const std::vector<UndoEntry>& entries, const Named& named)
{
    for (const UndoEntry& entry : entries) {
        if (entry.WholeKey != named.wholeKey || !SameName(entry.Key, named.key))
            continue;
        // Value() is read only for value entries, because the kinds were already found equal.
        if (named.wholeKey || SameName(entry.Value()->Name, named.name))
            return &entry;
    }
    return nullptr;
}

// The key with its root named as the files name it, however it was spelled
// ("HKCU\Software\App" is "HKEY_CURRENT_USER\Software\App"); nothing for no root.
std::optional<std::wstring> KeyAsFilesNameIt(const std::wstring& key)
{
    // With no backslash, slash is npos, the whole string is taken as the root and nothing is
    // appended: "HKCU" becomes "HKEY_CURRENT_USER".
    const size_t slash = key.find(L'\\');
    const std::string_view root = RootNameSpelled(Narrow(key.substr(0, slash)));
    if (root.empty())
        return std::nullopt;
    return Widen(root) + (slash == std::wstring::npos ? std::wstring() : key.substr(slash));
}

// The file as given, or by its name in the Backups folder.
std::string FileOf(const std::wstring& given, const std::string& programFolder)
{
    const std::string path = Narrow(given);
    // A name that exists as given, or that holds a separator or a drive colon, is used unchanged;
    // a bare "undo.reg" that is not found goes to the Backups folder.
    if (::GetFileAttributesW(given.c_str()) != INVALID_FILE_ATTRIBUTES || path.find_first_of("\\/:") != std::string::npos)
        return path;
    return programFolder + Settings::kBackupsTail + "\\" + path;
}

} // namespace

int RunRestoreCommand(const std::vector<std::wstring>& arguments, const std::string& programFolder,
                      const std::function<void(const std::string&)>& out,
                      const std::function<void(const std::string&)>& err)
{
    const auto fail = [&](const std::string& why) {
        err("zarnex: nothing was restored: " + why);
        return kFailed;
    };
    // The first argument is always the file; an empty one is refused.
    if (arguments.empty() || arguments.front().empty())
        return fail("no undo file given (zarnex /restore FILE)");
    std::vector<Named> wanted;
    bool overwrite = false;
    // Options are read left to right, and i skips the operands each one consumes; a "/key" with no
    // operand after it is not understood.
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (IsOption(argument, L"overwrite")) {
            overwrite = true;
        } else if ((IsOption(argument, L"key") && i + 1 < arguments.size()) ||
                   (IsOption(argument, L"value") && i + 2 < arguments.size())) {
            const bool wholeKey = IsOption(argument, L"key");
            // A bad root fails the whole run before the file is opened.
            const std::optional<std::wstring> key = KeyAsFilesNameIt(arguments[i + 1]);
            if (!key)
                return fail("not a registry root: " + Narrow(arguments[i + 1].substr(0, arguments[i + 1].find(L'\\'))) +
                            " (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS and "
                            "HKEY_CURRENT_CONFIG are, or HKCR, HKCU, HKLM, HKU and HKCC)");
            wanted.push_back(Named{wholeKey, *key, wholeKey ? std::wstring() : arguments[i + 2]});
            i += wholeKey ? 1 : 2;
        } else {
            return fail("not understood: " + Narrow(argument));
        }
    }

    // Parsed whole before anything is written: a cut or damaged file is refused.
    const std::string path = FileOf(arguments.front(), programFolder);
    // A failure at any of the three steps leaves nullopt, so a single message covers missing, cut
    // and damaged files.
    const std::optional<std::wstring> text = IsWholeRegFile(path) ? ReadRegFile(path) : std::nullopt;
    std::optional<std::vector<RegFileSection>> sections = text ? ParseRegFileText(*text) : std::nullopt;
    if (!sections)
        return fail(path + " is not there, or is cut short or damaged");
    const std::vector<UndoEntry> entries = UndoEntriesOf(std::move(*sections));
    std::vector<const UndoEntry*> chosen;
    for (const Named& named : wanted) {
        const UndoEntry* entry = Find(entries, named);
        // The first name not found aborts before the lock is taken or anything is written.
        if (entry == nullptr)
            return fail("the file holds no such entry: " + named.Text());
        chosen.push_back(entry);
    }
    // With no names given, every entry is chosen in file order.
    if (wanted.empty())
        for (const UndoEntry& entry : entries)
            chosen.push_back(&entry);

    // Not while a removal runs; and what a removal cut short left set aside gets its
    // name back before anything is written beside it.
    const RemovalLock lock(INFINITE);
    // INFINITE waits for a running removal; if the lock is still not held, the system error
    // explains why.
    if (!lock.Held())
        return fail(SystemErrorText(::GetLastError()));
    // Each key returned could not be renamed; it is reported, but the restore goes on.
    for (const std::string& key :
         FinishInterruptedRemovals(programFolder + Settings::kBackupsTail, SetAsideJournal(Settings::kKey)))
        err("zarnex: a key left set aside by a removal cut short could not be given back its name: " + key);

    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const RestoreResult result = RestoreEntries(chosen, overwrite, programFolder + Settings::kBackupsTail, now);
    // A save failure means nothing was restored, hence kFailed.
    if (!result.Error.empty())
        return fail("what it would overwrite could not be saved first: " + result.Error);
    for (const std::string& entry : result.Restored)
        out("Restored\t" + entry);
    for (const std::string& entry : result.Kept)
        err("Not restored\t" + entry + "\tit is there again (/overwrite overwrites it)");
    for (const std::string& entry : result.NotRestored)
        err("Not restored\t" + entry);
    if (!result.UndoFile.empty())
        out("Undo file\t" + result.UndoFile);
    // Any kept or failed entry gives 3, even if others were restored; all restored gives 0.
    return result.Kept.empty() && result.NotRestored.empty() ? kNothingFound : kNotAllRemoved;
}

} // namespace zarnex
