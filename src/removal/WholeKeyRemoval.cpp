#include "removal/WholeKeyRemoval.h"

#include "backup/RegFile.h"
#include "registry/KeyTree.h"
#include "registry/NativeKey.h"
#include "registry/RegKey.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <algorithm>

namespace zarnex {

namespace {

// The undo file's copies of the keys a deletion took, in the order they went (the
// deepest first).
using Deleted = std::vector<const EntrySnapshot*>;

std::wstring OwnName(std::wstring_view key)
{
    return std::wstring(key.substr(key.rfind(L'\\') + 1));
}

bool HoldsTheSubKeysOf(const std::vector<std::wstring>& names, const EntrySnapshot& saved)
{
    std::vector<std::wstring> savedNames;
    for (const EntrySnapshot& sub : saved.SubKeys)
        savedNames.push_back(OwnName(sub.Key));
    std::sort(savedNames.begin(), savedNames.end());
    return names == savedNames;
}

// Whether the key's values (in the order of their names) are the saved ones; compared
// in place, a large value is never copied for it.
bool HoldsTheValuesOf(const std::vector<StoredValue>& values, const EntrySnapshot& saved)
{
    if (values.size() != saved.Values.size())
        return false;
    std::vector<const StoredValue*> sorted;
    for (const StoredValue& value : saved.Values)
        sorted.push_back(&value);
    std::sort(sorted.begin(), sorted.end(), [](const StoredValue* a, const StoredValue* b) { return a->Name < b->Name; });
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] != *sorted[i])
            return false;
    return true;
}

// Deletes the key bottom-up when it still is what `saved` holds: each sub key opened as
// itself, checked to lie within `tree` and compared right before it goes, the key's own
// values compared last, after its sub keys are gone, so that a value added meanwhile is
// seen. Stops at the first difference (Changed) or refusal; `deleted` says what went.
RemovalResult DeleteAsSaved(HKEY key, const EntrySnapshot& saved, std::wstring_view tree, Deleted& deleted,
                            const RemovalStepHook& hook, bool top)
{
    constexpr RemovalResult kChanged{RemovalOutcome::Changed, ERROR_SUCCESS};
    if (const std::optional<KeyContents> contents = ReadSettled(key);
        !contents || !HoldsTheSubKeysOf(contents->SubKeys, saved))
        return kChanged;
    for (const EntrySnapshot& sub : saved.SubKeys) {
        const std::wstring name = OwnName(sub.Key);
        const UniqueHKey child = OpenOwnKey(key, name);
        // A link put in a key's place is deleted by nobody here, and never followed.
        if (!child || AsLink(key, name, child.get()) || !IsWithinTree(StoredKeyName(child.get()), tree))
            return kChanged;
        if (const RemovalResult result = DeleteAsSaved(child.get(), sub, tree, deleted, hook, false);
            result.Outcome != RemovalOutcome::Removed)
            return result;
    }
    if (top && hook)
        hook(RemovalStep::SubKeysDeleted, key);
    const std::optional<KeyContents> now = ReadSettled(key);
    if (!now || !now->SubKeys.empty() || !HoldsTheValuesOf(now->Values, saved))
        return kChanged;
    if (const LONG answer = DeleteOpenKey(key); answer != ERROR_SUCCESS)
        return FromError(answer);
    deleted.push_back(&saved);
    return {RemovalOutcome::Removed, ERROR_SUCCESS};
}

// Writes back, below `key` (the undo file's copy `top` of it), the keys a deletion took,
// the highest first; what is there stays.
LONG WriteBackDeleted(HKEY key, const EntrySnapshot& top, const Deleted& deleted)
{
    for (auto piece = deleted.rbegin(); piece != deleted.rend(); ++piece) {
        const std::wstring_view path((*piece)->Key);
        if (path.size() <= top.Key.size())
            continue; // the key itself stands
        const std::wstring_view below = path.substr(top.Key.size() + 1);
        const size_t last = below.rfind(L'\\');
        UniqueHKey opened;
        if (last != std::wstring_view::npos && !(opened = OpenKeyPath(key, below.substr(0, last), KEY_READ | KEY_WRITE)))
            return ERROR_PATH_NOT_FOUND;
        const LONG answer = WriteTreeOver(opened ? opened.get() : key, std::wstring(below.substr(last + 1)), **piece,
                                          nullptr);
        if (answer != ERROR_SUCCESS)
            return answer;
    }
    return ERROR_SUCCESS;
}

// Gives the set-aside key its name back below parent: everything the set-aside copy
// holds, read again after each copy until two reads agree (a value written meanwhile
// through a handle opened before it was set aside lands there, and is kept); then the
// keys `saved` lost to a deletion cut short; then the set-aside copy goes.
LONG GiveBack(HKEY parent, const std::wstring& name, HKEY aside, const EntrySnapshot* saved, const Deleted& deleted,
              const RemovalStepHook& hook)
{
    std::optional<EntrySnapshot> previous;
    for (int round = 0;; ++round) {
        std::optional<EntrySnapshot> now = SnapshotAnyTree(aside, name);
        if (!now)
            return ERROR_CANTREAD;
        if (previous && *now == *previous)
            break;
        if (round == 8)
            return ERROR_BUSY; // still being written to: left set aside, and in the journal
        if (const LONG answer = WriteTreeOver(parent, name, *now, previous ? &*previous : nullptr);
            answer != ERROR_SUCCESS)
            return answer;
        if (round == 0 && hook)
            hook(RemovalStep::GivingBack, aside);
        previous = std::move(now);
    }
    if (saved != nullptr && !deleted.empty() && deleted.back() == saved) {
        // All of it may have gone (a removal cut short cannot tell): what it lacks.
        if (const LONG answer = WriteTreeOver(parent, name, *saved, nullptr); answer != ERROR_SUCCESS)
            return answer;
    } else if (saved != nullptr) {
        LONG answer = ERROR_SUCCESS;
        const UniqueHKey key = OpenOwnKey(parent, name, &answer);
        if (!key || (answer = WriteBackDeleted(key.get(), *saved, deleted)) != ERROR_SUCCESS)
            return answer;
    }
    return DeleteTreeWithin(aside, StoredKeyName(aside));
}

std::string ParentPath(const std::string& keyPath)
{
    const size_t last = keyPath.rfind('\\');
    return last == std::string::npos ? std::string() : keyPath.substr(0, last);
}

// The undo file's copy of the key: its section and those below it, as a tree.
std::optional<EntrySnapshot> CopyInUndoFile(const std::string& undoFile, const std::wstring& key)
{
    const std::optional<std::wstring> text = ReadRegFile(undoFile);
    const std::optional<std::vector<RegFileSection>> sections = text ? ParseRegFileText(*text) : std::nullopt;
    if (!sections)
        return std::nullopt;
    std::optional<EntrySnapshot> tree;
    for (const RegFileSection& section : *sections) {
        if (!IsWithinTree(section.Key, key))
            continue;
        if (!tree) {
            if (section.Key.size() != key.size())
                return std::nullopt;
            tree = EntrySnapshot{section.Key, true, section.Values, {}};
            continue;
        }
        // Below a key already placed: its parent is the last key placed on its path.
        EntrySnapshot* holder = &*tree;
        for (bool descended = true; descended;) {
            descended = false;
            for (EntrySnapshot& sub : holder->SubKeys)
                if (IsWithinTree(section.Key, sub.Key)) {
                    holder = &sub;
                    descended = true;
                    break;
                }
        }
        holder->SubKeys.push_back(EntrySnapshot{section.Key, true, section.Values, {}});
    }
    return tree;
}

} // namespace

RemovalResult RemoveWholeKey(HKEY root, const std::string& rootName, const std::string& keyPath,
                             const EntrySnapshot& saved, const std::string& undoFile, const SetAsideJournal& journal,
                             const RemovalStepHook& hook)
{
    LONG answer = ERROR_SUCCESS;
    const std::optional<ParentAndName> place = OpenParentOf(root, keyPath, KEY_READ | KEY_WRITE, &answer);
    if (!place)
        return FromError(answer);
    const HKEY parent = place->parent;
    const std::wstring& name = place->name;
    // The new name sorts before the old one (a space before any other character), and
    // the key never moves forward again: Wine 8's server loses a key's next sibling
    // when the key is renamed to a name that sorts between its own and that sibling's.
    // It is written down first, so that a removal cut short is finished by the next.
    const SetAsideKey entry{rootName, ParentPath(keyPath), name,
                            L" zarnex-removing-" + std::to_wstring(::GetCurrentProcessId()), undoFile};
    bool setAside = name.front() > L' ' && journal.Add(entry);
    if (setAside && ::RegRenameKey(parent, name.c_str(), entry.Aside.c_str()) != ERROR_SUCCESS) {
        journal.Remove(entry);
        setAside = false; // compared and deleted in place
    }
    const UniqueHKey key = OpenOwnKey(parent, setAside ? entry.Aside : name, &answer);
    if (!key)
        return FromError(answer); // set aside but not to be opened: the next removal gives it back
    if (setAside && hook)
        hook(RemovalStep::KeySetAside, key.get());

    Deleted deleted;
    const RemovalResult result = DeleteAsSaved(key.get(), saved, StoredKeyName(key.get()), deleted, hook, true);
    if (result.Outcome == RemovalOutcome::Removed) {
        if (setAside)
            journal.Remove(entry);
        return result;
    }
    // Kept: whole again under its own name, with whatever another program wrote.
    answer = setAside ? GiveBack(parent, name, key.get(), &saved, deleted, hook)
                      : WriteBackDeleted(key.get(), saved, deleted);
    if (setAside && answer == ERROR_SUCCESS)
        journal.Remove(entry);
    if (result.Outcome != RemovalOutcome::Changed)
        return result;
    return answer == ERROR_SUCCESS ? result : FromError(answer);
}

std::vector<std::string> GiveBackSetAsideKeys(const SetAsideJournal& journal)
{
    std::vector<std::string> notGivenBack;
    for (const SetAsideKey& entry : journal.Entries()) {
        const std::string keyName =
            entry.RootName + "\\" + (entry.ParentPath.empty() ? "" : entry.ParentPath + "\\") + Narrow(entry.Name);
        const std::optional<HKEY> root = RootKeyFromName(entry.RootName);
        LONG answer = ERROR_SUCCESS;
        UniqueHKey opened;
        if (root && !entry.ParentPath.empty())
            opened = OpenKeyPath(*root, Widen(entry.ParentPath), KEY_READ | KEY_WRITE, 0, &answer);
        const HKEY parent = opened ? opened.get() : entry.ParentPath.empty() && root ? *root : nullptr;
        const UniqueHKey aside = parent ? OpenOwnKey(parent, entry.Aside, &answer) : UniqueHKey();
        if (!aside) {
            // Nothing set aside is left (it was never renamed, or its parent is gone).
            if (answer == ERROR_FILE_NOT_FOUND)
                journal.Remove(entry);
            else
                notGivenBack.push_back(keyName + ": " + SystemErrorText(static_cast<unsigned long>(answer)));
            continue;
        }
        // What a deletion cut short took comes back from the undo file.
        const std::optional<EntrySnapshot> saved = CopyInUndoFile(entry.UndoFile, Widen(keyName));
        const Deleted whole = saved ? Deleted{&*saved} : Deleted{};
        answer = GiveBack(parent, entry.Name, aside.get(), saved ? &*saved : nullptr, whole, {});
        if (answer == ERROR_SUCCESS)
            journal.Remove(entry);
        else
            notGivenBack.push_back(keyName + ": " + SystemErrorText(static_cast<unsigned long>(answer)));
    }
    return notGivenBack;
}

} // namespace zarnex
