#pragma once
// A key that goes whole, removed so that nothing outside it and nothing another program
// writes meanwhile is lost. It is first set aside: renamed, below the same parent, to a
// name of this removal's own (written down first, SetAsideJournal.h), so that a program
// opening it by its name no longer reaches it. Its tree is then deleted bottom-up, every
// key opened as itself (a link is never followed) and compared with the undo file's copy
// right before it goes, its values last, after its sub keys. At the first difference
// the deletion stops and the key gets its name back: what was deleted from the undo
// file's copy, everything else from the set-aside copy itself, read again until it holds
// still, so that a value written meanwhile through a handle opened before is kept.

#include "registry/EntrySnapshot.h"
#include "removal/RemovalOutcome.h"
#include "removal/SetAsideJournal.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace zarnex {

// The moments of a key's removal at which another program's work matters most; a test
// stands in for that program by acting there (or by throwing, as a kill would end it).
enum class RemovalStep {
    KeySetAside,    // renamed; the handle is the set-aside key
    SubKeysDeleted, // every sub key compared and gone; its own values are next
    GivingBack,     // the key is being written back under its name from the set-aside copy
};
using RemovalStepHook = std::function<void(RemovalStep step, HKEY key)>;

// Removes the key root\keyPath (named rootName) when it still is what `saved`, the undo
// file's copy, holds: Removed; Changed when it differed (it is then back under its name,
// with whatever another program wrote); Gone; or the platform's refusal.
[[nodiscard]] RemovalResult RemoveWholeKey(HKEY root, const std::string& rootName, const std::string& keyPath,
                                           const EntrySnapshot& saved, const std::string& undoFile,
                                           const SetAsideJournal& journal, const RemovalStepHook& hook = {});

// Gives every key a removal cut short left set aside its name back: what is left of it,
// and what it lost from the undo file's copy (what another program wrote under its name
// since stays). Call holding the removal lock, so that no removal is running. One line
// for each key that could not be given back, naming it.
[[nodiscard]] std::vector<std::string> GiveBackSetAsideKeys(const SetAsideJournal& journal);

} // namespace zarnex
