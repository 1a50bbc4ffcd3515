#include "backup/EntryRestore.h"

#include "backup/ImportCheck.h"
#include "backup/RegistryBackup.h"
#include "registry/NativeKey.h"
#include "win/Text.h"

#include <memory>
#include <optional>
#include <utility>

namespace zarnex {

namespace {

// What the entry would overwrite, as it is now; nothing when it cannot be read whole.
std::optional<EntrySnapshot> WhatIsThere(const UndoEntry& entry)
{
    const std::optional<KeyPlace> where = PlaceOfKeyName(entry.Key);
    if (!where)
        return std::nullopt;
    const StoredValue* value = entry.Value();
    return value == nullptr ? SnapshotKey(where->root, where->rootName, where->path)
                            : SnapshotValue(where->root, where->rootName, where->path, Narrow(value->Name));
}

// What writing one entry came to.
enum class Written { Yes, AsTheFileHolds, ThereAgain, Failed };

// Writes the entry back: each section's key made when missing (one call tells whether it
// was there), each value set and read back through the same handle. Unless `overwrite`,
// an entry found there first is not touched: there as the file holds it, or there again.
// *why says what failed.
Written WriteEntry(const UndoEntry& entry, bool overwrite, std::string& why)
{
    bool first = true;
    for (const RegFileSection& section : entry.Sections) {
        const std::optional<KeyPlace> where = PlaceOfKeyName(section.Key);
        if (!where) {
            why = "its root is not one of the registry's";
            return Written::Failed;
        }
        HKEY created = nullptr;
        DWORD disposition = 0;
        const LONG made = ::RegCreateKeyExW(where->root, Widen(where->path).c_str(), 0, nullptr, 0,
                                            KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, &created, &disposition);
        if (made != ERROR_SUCCESS) {
            why = SystemErrorText(static_cast<unsigned long>(made));
            return Written::Failed;
        }
        const UniqueHKey key(created);
        if (std::exchange(first, false) && !overwrite && disposition == REG_OPENED_EXISTING_KEY) {
            // The entry's key was there: a whole key is there again; a value, when it is.
            StoredValue there;
            if (entry.WholeKey || ReadStoredValue(key.get(), entry.Value()->Name, there) == ERROR_SUCCESS)
                return IsAsTheFileHoldsIt(entry) ? Written::AsTheFileHolds : Written::ThereAgain;
        }
        for (const StoredValue& value : section.Values) {
            if (const LONG answer = WriteStoredValue(key.get(), value); answer != ERROR_SUCCESS) {
                why = SystemErrorText(static_cast<unsigned long>(answer));
                return Written::Failed;
            }
            // Read back: only what is there as the file holds it counts.
            StoredValue back;
            if (ReadStoredValue(key.get(), value.Name, back) != ERROR_SUCCESS || back != value) {
                why = "not in the registry as written (" + Narrow(section.Key) + " \"" + Narrow(value.Name) + "\")";
                return Written::Failed;
            }
        }
    }
    return Written::Yes;
}

// Saves what the restore overwrites, proven by reading it back. The empty text, or why not.
std::string SaveOverwritten(const std::vector<EntrySnapshot>& there, const std::string& backupsFolder,
                            const SYSTEMTIME& now, std::string& path)
{
    ::CreateDirectoryW(Widen(backupsFolder).c_str(), nullptr);
    const std::string folder = backupsFolder + "\\";
    path = folder + FreeFileName(BackupFileName(now, kReplacedPrefix), {folder});
    std::vector<const EntrySnapshot*> entries;
    for (const EntrySnapshot& entry : there)
        entries.push_back(&entry);
    std::string error = WriteRegFile(path, entries);
    if (error.empty() && !RegFileHolds(path, entries))
        error = "The undo file did not read back as the entries it was to hold.";
    if (!error.empty()) {
        ::DeleteFileW(Widen(path).c_str());
        return path + "\n" + error;
    }
    return {};
}

} // namespace

RestoreResult RestoreEntries(const std::vector<const UndoEntry*>& chosen, bool overwrite,
                             const std::string& backupsFolder, const SYSTEMTIME& now, const RestoreProgress& between)
{
    RestoreResult result;
    const auto tell = [&](const UndoEntry& entry, Written written, const std::string& why) {
        switch (written) {
        case Written::Yes:
        case Written::AsTheFileHolds:
            result.Restored.push_back(UndoEntryName(entry));
            break;
        case Written::ThereAgain:
            result.Kept.push_back(UndoEntryName(entry));
            result.ThereAgain.push_back(&entry);
            break;
        case Written::Failed:
            result.NotRestored.push_back(UndoEntryName(entry) + ": " + why);
            break;
        }
    };
    // One pass: what is not there is written as it is met; what is there again waits.
    size_t done = 0;
    for (const UndoEntry* entry : chosen) {
        if (between && !between(done++, chosen.size())) {
            result.Stopped = true;
            return result;
        }
        std::string why;
        tell(*entry, WriteEntry(*entry, false, why), why);
    }
    if (!overwrite || result.ThereAgain.empty())
        return result;

    // Overwritten only once what is there now is saved, to come back exactly from the
    // restore's own undo file.
    std::vector<const UndoEntry*> overwriting;
    std::vector<EntrySnapshot> overwritten;
    for (const UndoEntry* entry : result.ThereAgain) {
        std::optional<EntrySnapshot> there = WhatIsThere(*entry);
        if (!there || !ImportsExactly(*there)) {
            result.NotRestored.push_back(UndoEntryName(*entry) +
                                         ": what is there now could not be saved exactly, so it was not overwritten");
            continue;
        }
        overwritten.push_back(std::move(*there));
        overwriting.push_back(entry);
    }
    result.Kept.clear();
    result.ThereAgain.clear();
    if (!overwritten.empty()) {
        result.Error = SaveOverwritten(overwritten, backupsFolder, now, result.UndoFile);
        if (!result.Error.empty()) {
            result.UndoFile.clear();
            return result;
        }
    }
    for (const UndoEntry* entry : overwriting) {
        if (between && !between(done++, chosen.size() + overwriting.size())) {
            result.Stopped = true;
            return result;
        }
        std::string why;
        tell(*entry, WriteEntry(*entry, true, why), why);
    }
    return result;
}

} // namespace zarnex
