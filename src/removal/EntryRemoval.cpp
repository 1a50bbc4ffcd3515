#include "removal/EntryRemoval.h"

#include "backup/RegFile.h"
#include "backup/RegistryBackup.h"
#include "leftovers/LeftoverRecheck.h"
#include "leftovers/ProgramFolders.h"
#include "readings/EmptyExtensionKey.h"
#include "readings/ValueReadings.h"
#include "registry/cRegSearch.h"
#include "removal/WholeKeyRemoval.h"
#include "registry/NativeKey.h"
#include "registry/RegKey.h"
#include "win/Text.h"
#include "win/UniqueHandle.h"

namespace zarnex {

namespace {

// Whether the row's entry is still there at all.
bool EntryExists(const ResultRow& row)
{
    const UniqueHKey key = OpenKey(row.Root, row.KeyPath, KEY_QUERY_VALUE);
    if (!key || row.Kind == RowKind::Key)
        return static_cast<bool>(key);
    const std::wstring name = Widen(row.ValueName);
    return ::RegQueryValueExW(key.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) != ERROR_FILE_NOT_FOUND;
}

// Whether the value of the row, with the text the scan saw, is still invalid: its file
// is still missing (looked for anew: it may have appeared since), or it still goes with
// what the removal takes. The missing file goes to *missing.
bool IsStillInvalid(const ResultRow& row, const RemovalContext& context, PathLookup& paths, std::string* missing)
{
    paths.ForgetPaths();
    return IsMissingFileValue(row.RootName, row.KeyPath, row.ValueName, row.ValueText, paths, missing) ||
           IsStillLeftover(row, context);
}

// Why the key row's entry may not be removed as listed; nothing when it may: it is
// still there and still invalid.
std::optional<RemovalOutcome> RecheckKey(const ResultRow& row, const RemovalContext& context)
{
    if (row.Root == nullptr)
        return RemovalOutcome::Changed;
    if (!EntryExists(row))
        return RemovalOutcome::Gone;
    // HKEY_CLASSES_ROOT shows only empty extension keys; another account's are its classes'.
    const bool emptyExtension = row.Type == EntryKind::EmptyExtension || row.Root == HKEY_CLASSES_ROOT;
    const bool still = emptyExtension ? IsEmptyExtensionKey(row.Root, row.KeyPath) : IsStillLeftover(row, context);
    if (still)
        return std::nullopt;
    // Another program may have deleted it while it was judged: then it is no longer there.
    return EntryExists(row) ? RemovalOutcome::Changed : RemovalOutcome::Gone;
}

} // namespace

HKEY EntryRemoval::KeyOf(const ResultRow& row, LONG* error)
{
    // The rows of one key come one after another: the last few keys stay open.
    constexpr size_t kKept = 16;
    for (const OpenedKey& opened : openKeys_)
        if (opened.root == row.Root && opened.path == row.KeyPath) {
            *error = ERROR_SUCCESS;
            return opened.key.get();
        }
    const std::wstring path = Widen(row.KeyPath);
    UniqueHKey key = OpenKeyPath(row.Root, path, KEY_QUERY_VALUE | KEY_SET_VALUE, 0, error);
    // A key that may be read but not changed: its values are checked, and refused as they go.
    if (!key && *error == ERROR_ACCESS_DENIED)
        key = OpenKeyPath(row.Root, path, KEY_QUERY_VALUE, 0, error);
    if (!key)
        return nullptr;
    if (openKeys_.size() == kKept)
        openKeys_.erase(openKeys_.begin());
    openKeys_.push_back({row.Root, row.KeyPath, std::move(key)});
    return openKeys_.back().key.get();
}

std::optional<RemovalOutcome> EntryRemoval::RecheckValue(const ResultRow& row, StoredValue& now)
{
    if (row.Root == nullptr)
        return RemovalOutcome::Changed;
    LONG answer = ERROR_SUCCESS;
    const HKEY key = KeyOf(row, &answer);
    if (key != nullptr)
        answer = ReadStoredValue(key, Widen(row.ValueName), now);
    if (answer == ERROR_FILE_NOT_FOUND)
        return RemovalOutcome::Gone;
    if (answer != ERROR_SUCCESS || TextOf(now) != row.ValueText)
        return RemovalOutcome::Changed;
    return std::nullopt;
}

// Deletes the row's value when it is still invalid and still exactly the undo file's
// copy (the bytes the scan's text was read from). It is read and deleted through one
// handle with nothing between but the comparison: the registry has no "delete if
// unchanged", and this is as near as it comes. A file that appears between the last
// look and the deletion makes the value valid again: the file found missing is looked
// for once more after the deletion, and the value put back as it was.
RemovalResult EntryRemoval::DeleteValueIfUnchanged(const ResultRow& row, const StoredValue& saved)
{
    std::string missing;
    if (!IsStillInvalid(row, context_, paths_, &missing))
        return {EntryExists(row) ? RemovalOutcome::Changed : RemovalOutcome::Gone, ERROR_SUCCESS};
    LONG answer = ERROR_SUCCESS;
    const HKEY key = KeyOf(row, &answer);
    if (key == nullptr)
        return FromError(answer);
    StoredValue now;
    answer = ReadStoredValue(key, saved.Name, now);
    if (answer == ERROR_FILE_NOT_FOUND || answer == ERROR_KEY_DELETED)
        return {RemovalOutcome::Gone, answer};
    if (answer != ERROR_SUCCESS || now != saved)
        return {RemovalOutcome::Changed, answer};
    answer = ::RegDeleteValueW(key, saved.Name.c_str());
    if (answer != ERROR_SUCCESS)
        return FromError(answer);
    // A value that goes with what the removal takes (no file of its own is missing)
    // has nothing to appear. A file it was judged by that appeared meanwhile makes it
    // valid again: the one it named, or, for a list, any of them (the list is read again).
    paths_.ForgetPaths();
    const bool list = row.ValueText.find('\0') != std::string::npos ||
                      row.ValueText.find(":\\", row.ValueText.find(":\\") + 2) != std::string::npos;
    const bool appeared = !missing.empty() && (paths_.StateOf(missing) != PathState::Missing ||
                                               (list && !IsMissingFileValue(row.RootName, row.KeyPath, row.ValueName,
                                                                            row.ValueText, paths_)));
    if (appeared) {
        // Put back unless another program has written it meanwhile; told as it ends.
        StoredValue meanwhile;
        if (ReadStoredValue(key, saved.Name, meanwhile) != ERROR_FILE_NOT_FOUND ||
            WriteStoredValue(key, saved) == ERROR_SUCCESS)
            return {RemovalOutcome::Changed, ERROR_SUCCESS};
    }
    return {RemovalOutcome::Removed, ERROR_SUCCESS};
}

EntryRemoval::EntryRemoval(std::vector<ResultRow> rows, SetAsideJournal journal)
    : rows_(std::move(rows)), saved_(rows_.size()), unsaved_(rows_.size(), RemovalOutcome::NotSaved),
      went_(rows_.size(), false), journal_(std::move(journal))
{
}

std::string EntryRemoval::WriteUndoFile(const std::string& backupsFolder, const SYSTEMTIME& now,
                                        const std::function<void()>& yield)
{
    // What the removal takes with it is read once, before anything goes.
    context_ = ContextOf(rows_);
    std::vector<const EntrySnapshot*> entries; // held once, in saved_
    std::vector<std::string> programs;         // the program that left each, for the file's notes
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (yield)
            yield();
        const ResultRow& row = rows_[i];
        StoredValue value;
        if (const std::optional<RemovalOutcome> why =
                row.Kind == RowKind::Key ? RecheckKey(row, context_) : RecheckValue(row, value)) {
            unsaved_[i] = *why;
            continue;
        }
        // What was read right now is what the undo file holds.
        saved_[i] = row.Kind == RowKind::Key ? SnapshotKey(row.Root, row.RootName, row.KeyPath)
                                             : EntrySnapshot{Widen(row.RootName + "\\" + row.KeyPath), false,
                                                             {std::move(value)}, {}};
        if (saved_[i] && !ImportsExactly(*saved_[i]))
            saved_[i].reset(); // nothing is removed that could not be given back as it was
        if (saved_[i]) {
            entries.push_back(&*saved_[i]);
            programs.push_back(row.Program);
        } else
            unsaved_[i] = EntryExists(rows_[i]) ? RemovalOutcome::NotSaved : RemovalOutcome::Gone;
    }
    if (entries.empty())
        return {};

    ::CreateDirectoryW(Widen(backupsFolder).c_str(), nullptr);
    const std::string folder = backupsFolder + "\\";
    const std::string path = folder + FreeFileName(BackupFileName(now, "Removed"), {folder});
    // Written under a name of its own first: only a file proven whole ever bears an
    // undo file's name, whenever the program is stopped.
    const std::string part = path + ".part";
    // Written and read back a piece at a time: a value of any size is held once, as
    // its bytes, never as its text whole.
    std::string error = WriteRegFile(part, entries, yield, programs);
    if (error.empty()) {
        // What is on the disk is what the registry editor will import: read it back as
        // the editor would and hold it against every entry about to go.
        if (!RegFileHolds(part, entries, yield, programs))
            error = "The undo file did not read back as the entries it was to hold.";
        else if (!::MoveFileExW(Widen(part).c_str(), Widen(path).c_str(), MOVEFILE_WRITE_THROUGH))
            error = SystemErrorText(::GetLastError());
        if (!error.empty())
            ::DeleteFileW(Widen(part).c_str());
    }
    if (!error.empty()) {
        saved_.assign(rows_.size(), std::nullopt);
        unsaved_.assign(rows_.size(), RemovalOutcome::NotSaved);
        return path + "\n" + error;
    }
    undoFile_ = path;
    return {};
}

RemovalResult EntryRemoval::Delete(size_t i)
{
    if (i >= rows_.size())
        return {};
    const RemovalResult result = DeleteEntry(i);
    went_[i] = result.Outcome == RemovalOutcome::Removed;
    return result;
}

std::string EntryRemoval::KeepOnlyWhatWent(const std::function<void()>& yield)
{
    if (undoFile_.empty())
        return {};
    std::vector<const EntrySnapshot*> entries;
    std::vector<std::string> programs;
    bool all = true;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!saved_[i])
            continue;
        if (went_[i]) {
            entries.push_back(&*saved_[i]);
            programs.push_back(rows_[i].Program);
        } else {
            all = false;
        }
    }
    if (all)
        return {};
    const std::wstring path = Widen(undoFile_);
    if (entries.empty()) {
        if (!::DeleteFileW(path.c_str()))
            return SystemErrorText(::GetLastError());
        undoFile_.clear();
        return {};
    }
    // Written beside it and proven first: the file that holds more is replaced only by
    // one proven to hold what went.
    const std::string part = undoFile_ + ".part";
    std::string error = WriteRegFile(part, entries, yield, programs);
    if (error.empty() && !RegFileHolds(part, entries, yield, programs))
        error = "The undo file did not read back as the entries it was to hold.";
    if (error.empty() &&
        !::MoveFileExW(Widen(part).c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = SystemErrorText(::GetLastError());
    if (!error.empty())
        ::DeleteFileW(Widen(part).c_str());
    return error;
}

RemovalResult EntryRemoval::DeleteEntry(size_t i)
{
    if (!saved_[i])
        return {unsaved_[i], ERROR_SUCCESS};
    const ResultRow& row = rows_[i];
    // Within a key this removal took whole: it went with it, and the undo file holds it.
    for (const ResultRow* removed : removedKeys_)
        if (removed->Root == row.Root && row.KeyPath.size() > removed->KeyPath.size() &&
            row.KeyPath[removed->KeyPath.size()] == '\\' &&
            EqualIgnoringAsciiCase(std::string_view(row.KeyPath).substr(0, removed->KeyPath.size()), removed->KeyPath) &&
            !EntryExists(row))
            return {RemovalOutcome::Removed, ERROR_SUCCESS};
    // Looked at again right before it goes, not in a pass before all of them: another
    // program may have made it valid (its file is back) or changed it meanwhile. A value
    // is held against the undo file's bytes as it goes, which says all the text would.
    const EntrySnapshot& saved = *saved_[i];
    if (row.Kind == RowKind::Value)
        return saved.Values.size() == 1 ? DeleteValueIfUnchanged(row, saved.Values.front())
                                        : RemovalResult{RemovalOutcome::Changed, ERROR_SUCCESS};
    if (const std::optional<RemovalOutcome> why = RecheckKey(row, context_))
        return {*why, ERROR_SUCCESS};
    // Compared in place first: a key changed since the undo file was written is never
    // moved at all.
    if (const std::optional<EntrySnapshot> now = SnapshotKey(row.Root, row.RootName, row.KeyPath); !now)
        return {EntryExists(row) ? RemovalOutcome::Changed : RemovalOutcome::Gone, ERROR_SUCCESS};
    else if (*now != saved)
        return {RemovalOutcome::Changed, ERROR_SUCCESS};
    const RemovalResult result = RemoveWholeKey(row.Root, row.RootName, row.KeyPath, saved, undoFile_, journal_,
                                                stepHook_);
    if (result.Outcome == RemovalOutcome::Removed)
        removedKeys_.push_back(&row);
    return result;
}

} // namespace zarnex
