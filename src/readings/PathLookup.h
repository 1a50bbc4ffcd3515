#pragma once
// What the file system says about the paths a scan meets. Answers are remembered for
// as long as the object lives (one scan, where thousands of values name the same few
// programs); what it remembers is bounded.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zarnex {

enum class PathState {
    Exists,  // a file or folder, whatever its attributes
    Missing, // no such file, no such path
    Unknown, // any other answer: an invalid name, a pattern, drive not ready, access denied
};

class PathLookup {
public:
    [[nodiscard]] PathState StateOf(std::string_view sPath);
    // True when the path names an existing file (not a folder).
    [[nodiscard]] bool IsFile(std::string_view sPath);
    // True when the path ("X:\...") lies on a local fixed drive that is there now.
    // Removable, optical, network and RAM drives, and letters no drive has, are not:
    // what lies there cannot be seen.
    [[nodiscard]] bool OnLocalFixedDrive(std::string_view sPath);

    // Forgets what it learnt of files and folders (one may have appeared since), and
    // keeps what it learnt of drives, which a removal asks of every entry.
    void ForgetPaths() noexcept { answers_.clear(); }

private:
    struct Answer {
        PathState state;
        bool folder;
    };
    const Answer& Find(std::string_view sPath);

    // Looked up by view: a path already known costs no copy.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view path) const noexcept { return std::hash<std::string_view>{}(path); }
    };
    std::unordered_map<std::string, Answer, Hash, std::equal_to<>> answers_;
    std::array<signed char, 26> fixedDrives_{}; // by letter: 0 not asked yet, 1 fixed, -1 not
};

} // namespace zarnex
