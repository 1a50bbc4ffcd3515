#pragma once
// The exit codes of the program run from a command line.

namespace zarnex {

inline constexpr int kNothingFound = 0;  // /scan: nothing found; /clean, /restore: all done
inline constexpr int kEntriesListed = 1; // /scan only
inline constexpr int kFailed = 2;        // an error: nothing was removed or restored
inline constexpr int kNotAllRemoved = 3; // /clean: some listed entries are still there; /restore: some not restored

} // namespace zarnex
