/*
 * Checks that each listed entry is still invalid, records the ones that are, writes them to an
 * undo file, and then deletes entries one at a time. WriteUndoFile has to run before Delete. Until
 * it does, every slot in saved_ is empty, so Delete refuses every row. Each delete first compares
 * the entry with the snapshot saved for it, so an entry that changed after the undo file was
 * written stays in the registry.
 */
#include "scan/EntryRemoval.h"

#include "backup/RegFile.h"
#include "backup/RegistryBackup.h"
#include "registry/RegKey.h"
#include "registry/cRegSearch.h"
#include "scan/InvalidEntries.h"
#include "win/Text.h"
#include "win/UniqueHandle.h"

namespace zarnex {

namespace {

// The value's text as the scan saw it, from its bytes in the process code page.
std::optional<std::string> ScannedText(const ResultRow& row)
{
    const UniqueHKey owner = OpenKey(row.Root, row.KeyPath, KEY_READ);
    if (!owner)
        return std::nullopt;
    const HKEY key = owner.get();
    DWORD type = REG_NONE;
    DWORD length = 0;
    // This first query passes no buffer and only returns the type and the byte length needed.
    if (::RegQueryValueExA(key, row.ValueName.c_str(), nullptr, &type, nullptr, &length) != ERROR_SUCCESS)
        return std::nullopt;
    // The buffer gets at least one byte, so data() points to storage even when the value is empty.
    std::vector<unsigned char> data(std::max<DWORD>(length, 1), 0);
    if (::RegQueryValueExA(key, row.ValueName.c_str(), nullptr, &type, data.data(), &length) != ERROR_SUCCESS)
        return std::nullopt;
    return cRegSearch::ValueText(type, data.data(), std::min<size_t>(length, data.size()), true);
}

std::optional<EntrySnapshot> Snapshot(const ResultRow& row)
{
    return row.Kind == RowKind::Key ? SnapshotKey(row.Root, row.RootName, row.KeyPath)
                                    : SnapshotValue(row.Root, row.RootName, row.KeyPath, row.ValueName);
}

} // namespace

std::optional<EntrySnapshot> SnapshotIfStillInvalid(const ResultRow& row, RegistryRoutines& registry)
{
    if (row.Root == nullptr)
        return std::nullopt;
    if (row.Kind == RowKind::Key) {
        // A key row still qualifies only if it sits under HKEY_CLASSES_ROOT and is still an empty
        // extension key. A key row under any other root is never removed.
        if (row.Root != HKEY_CLASSES_ROOT || !IsEmptyExtensionKey(registry, row.KeyPath))
            return std::nullopt;
    } else {
        const std::optional<std::string> text = ScannedText(row);
        PathLookup fresh; // nothing remembered from the scan: the file may have appeared since
        // The value must still read as the exact text the scan saw, and that text must still name
        // a missing file. Any edit or new file keeps the row.
        if (!text || *text != row.ValueText ||
            !IsMissingFileValue(row.RootName, row.KeyPath, row.ValueName, *text, fresh))
            return std::nullopt;
    }
    return Snapshot(row);
}

EntryRemoval::EntryRemoval(std::vector<ResultRow> rows) : rows_(std::move(rows)), saved_(rows_.size()) {}

std::string EntryRemoval::WriteUndoFile(const std::string& backupsFolder, const SYSTEMTIME& now)
{
    RegistryRoutines registry;
    std::vector<EntrySnapshot> entries;
    for (size_t i = 0; i < rows_.size(); ++i) {
        // Every row's slot is reset on each call, so a row that no longer qualifies is left empty
        // and Delete will skip it.
        saved_[i] = SnapshotIfStillInvalid(rows_[i], registry);
        if (saved_[i])
            entries.push_back(*saved_[i]);
    }
    if (entries.empty())
        return {};

    ::CreateDirectoryA(backupsFolder.c_str(), nullptr);
    const std::string folder = backupsFolder + "\\";
    const std::string path = folder + FreeFileName(BackupFileName(now, "Removed"), {folder});
    std::string error = WriteRegFile(path, RegFileText(entries));
    if (!error.empty()) {
        // If the undo file could not be written, every slot is cleared. Delete then returns false
        // for every row, so nothing is removed without a backup.
        saved_.assign(rows_.size(), std::nullopt);
        return path + "\n" + error;
    }
    undoFile_ = path;
    return {};
}

bool EntryRemoval::Delete(size_t i, RegistryRoutines& registry)
{
    // The entry is read again and compared with its saved snapshot. Any difference since the undo
    // file was written makes this refuse, as does an index past the end.
    if (i >= rows_.size() || !saved_[i] || Snapshot(rows_[i]) != saved_[i])
        return false;
    const ResultRow& row = rows_[i];
    if (row.Kind == RowKind::Value)
        registry.DeleteValue(row.Root, row.KeyPath, row.ValueName);
    else
        registry.DeleteKey(row.Root, row.KeyPath);
    return true;
}

} // namespace zarnex
