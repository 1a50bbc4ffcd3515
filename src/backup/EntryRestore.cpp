#include "backup/EntryRestore.h"

#include "backup/ImportCheck.h"
#include "backup/RegistryBackup.h"
#include "registry/NativeKey.h"
#include "win/Text.h"

#include <memory>
#include <optional>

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

// Every section of the entry: its key made when missing, each value set as the file
// holds it. ERROR_SUCCESS, or the first failure.
LONG WriteBack(const UndoEntry& entry)
{
    for (const RegFileSection& section : entry.Sections) {
        const std::optional<KeyPlace> where = PlaceOfKeyName(section.Key);
        if (!where)
            return ERROR_INVALID_PARAMETER;
        HKEY created = nullptr;
        LONG answer = ::RegCreateKeyExW(where->root, Widen(where->path).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                        &created, nullptr);
        if (answer != ERROR_SUCCESS)
            return answer;
        const UniqueHKey key(created);
        for (const StoredValue& value : section.Values)
            if ((answer = WriteStoredValue(key.get(), value)) != ERROR_SUCCESS)
                return answer;
    }
    return ERROR_SUCCESS;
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
                             const std::string& backupsFolder, const SYSTEMTIME& now)
{
    RestoreResult result;
    std::vector<const UndoEntry*> writing;
    std::vector<EntrySnapshot> overwritten;
    for (const UndoEntry* entry : chosen) {
        if (!PlaceOfKeyName(entry->Key)) {
            result.NotRestored.push_back(UndoEntryName(*entry) + ": its root is not one of the registry's");
            continue;
        }
        if (!ExistsNow(*entry)) {
            writing.push_back(entry);
            continue;
        }
        if (!overwrite) {
            result.Kept.push_back(UndoEntryName(*entry));
            continue;
        }
        // What is there now must come back exactly from the restore's own undo file.
        std::optional<EntrySnapshot> there = WhatIsThere(*entry);
        if (!there || !ImportsExactly(*there)) {
            result.NotRestored.push_back(UndoEntryName(*entry) +
                                         ": what is there now could not be saved exactly, so it was not overwritten");
            continue;
        }
        overwritten.push_back(std::move(*there));
        writing.push_back(entry);
    }
    if (!overwritten.empty()) {
        result.Error = SaveOverwritten(overwritten, backupsFolder, now, result.UndoFile);
        if (!result.Error.empty()) {
            result.UndoFile.clear();
            return result;
        }
    }
    for (const UndoEntry* entry : writing) {
        if (const LONG answer = WriteBack(*entry); answer != ERROR_SUCCESS) {
            result.NotRestored.push_back(UndoEntryName(*entry) + ": " + SystemErrorText(static_cast<unsigned long>(answer)));
            continue;
        }
        // Read back from the registry: only what is there as the file holds it counts.
        if (const std::vector<std::string> differing = NotAsTheFileHolds(entry->Sections); !differing.empty()) {
            result.NotRestored.push_back(UndoEntryName(*entry) + ": not in the registry as written (" +
                                         differing.front() + ")");
            continue;
        }
        result.Restored.push_back(UndoEntryName(*entry));
    }
    return result;
}

} // namespace zarnex
