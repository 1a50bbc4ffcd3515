#pragma once
// Processes every user-interface message that is waiting, then returns: the yield
// that keeps the window responsive while long work runs on the UI thread.

namespace zarnex {

void DoEvents() noexcept;

// The program's main message loop; returns the exit code of WM_QUIT.
int RunMessageLoop() noexcept;

} // namespace zarnex
