#pragma once
// One removal at a time on the machine: the window's and /clean's removals hold a
// named mutex from the undo file to the last deletion, so that what each reports
// (removed, or why not) is what it did, not what another removal did meanwhile.

#include "win/UniqueHandle.h"

#include <windows.h>

namespace zarnex {

class RemovalLock {
public:
    // Waits up to `milliseconds` for the other removals to end (INFINITE: as long as
    // they take). A removal whose process was killed holds it no longer.
    explicit RemovalLock(DWORD milliseconds);
    ~RemovalLock();
    RemovalLock(const RemovalLock&) = delete;
    RemovalLock& operator=(const RemovalLock&) = delete;

    // True when this removal may go on.
    [[nodiscard]] bool Held() const noexcept { return held_; }

private:
    UniqueKernelHandle mutex_;
    bool held_ = false;
};

} // namespace zarnex
