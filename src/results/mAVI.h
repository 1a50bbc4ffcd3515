#pragma once
// The busy animation: the platform's animation control, created as a child of a host
// window and driven from here. One animation at a time, for the whole program:
// still on its first frame while the program is idle, looping while a scan runs.

#include <windows.h>

#include <string>

namespace zarnex {

// Replaces any current animation with a new one in parent: the AVI resource of the
// library named by source (the program's own when source is empty), or the clip file
// source when resource is 0. With autoplay the clip loops without end; without it,
// its first frame stands still.
void OpenAnimation(HWND parent, const std::string& source, long resource, bool centre, bool autoplay);

// Stops and removes the current animation; nothing when there is none.
void CloseAnimation();

// Centres the animation window in parent.
void CenterAnimation(HWND parent);

// Registers the animation control's window class (once per process).
void RegisterAnimateClass(DWORD flags);

// The current animation window, or none.
[[nodiscard]] HWND AnimationWindow() noexcept;

} // namespace zarnex
