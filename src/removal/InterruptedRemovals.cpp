#include "removal/InterruptedRemovals.h"

#include "removal/RemovalLock.h"
#include "removal/WholeKeyRemoval.h"
#include "win/Text.h"

#include <windows.h>

namespace zarnex {

std::vector<std::string> FinishInterruptedRemovals(const std::string& backupsFolder, const SetAsideJournal& journal)
{
    // The lock is the owner's own when its removal calls this: the mutex lets it in again.
    const RemovalLock lock(0);
    if (!lock.Held())
        return {};
    // An undo file is renamed to its name only once proven whole, before anything is
    // removed: a piece under its working name belongs to a removal that removed nothing.
    WIN32_FIND_DATAW found;
    const std::wstring folder = Widen(backupsFolder) + L"\\";
    const HANDLE search = ::FindFirstFileW((folder + L"Removed(*.reg.part").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do
            ::DeleteFileW((folder + found.cFileName).c_str());
        while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    return GiveBackSetAsideKeys(journal);
}

} // namespace zarnex
