#pragma once
// What the file system says about the paths a scan meets. Answers are remembered for
// as long as the object lives (one scan, where thousands of values name the same few
// programs); what it remembers is bounded.

#include <array>
#include <string>
#include <unordered_map>

namespace zarnex {

enum class PathState {
    Exists,  // a file or folder, whatever its attributes; for a pattern, any match
    Missing, // no such file, no such path, or not a valid name
    Unknown, // any other failure: drive not ready, access denied, no answer
};

class PathLookup {
public:
    [[nodiscard]] PathState StateOf(const std::string& sPath);
    // True when the path names an existing file (not a folder).
    [[nodiscard]] bool IsFile(const std::string& sPath);
    // True when the path ("X:\...") lies on a local fixed drive that is there now.
    // Removable, optical, network and RAM drives, and letters no drive has, are not:
    // what lies there cannot be seen.
    [[nodiscard]] bool OnLocalFixedDrive(const std::string& sPath);

private:
    struct Answer {
        PathState state;
        bool folder;
    };
    const Answer& Find(const std::string& sPath);

    std::unordered_map<std::string, Answer> answers_;
    std::array<signed char, 26> fixedDrives_{}; // by letter: 0 not asked yet, 1 fixed, -1 not
};

} // namespace zarnex
