#pragma once
// The rule that lists a value: its text names a file on a drive, with a three-letter
// extension, and nothing exists there.

#include <string>
#include <unordered_map>

namespace zarnex {

// What the file system says about a path.
enum class PathState {
    Exists,  // a file or folder, whatever its attributes; for a pattern, any match
    Missing, // no such file, no such path, or not a valid name
    Unknown, // any other failure: drive not ready, access denied, no answer
};

// Looks paths up, remembering the answers for as long as it lives: one scan, where
// thousands of values name the same few programs. What it remembers is bounded.
class PathLookup {
public:
    [[nodiscard]] PathState StateOf(const std::string& sPath);
    // True when the path names an existing file (not a folder).
    [[nodiscard]] bool IsFile(const std::string& sPath);
    // The look-up of a path without wildcards failed for another reason than "not there".
    [[nodiscard]] bool Failed(const std::string& sPath);

private:
    struct Answer {
        PathState state;
        bool folder;
    };
    const Answer& Find(const std::string& sPath);

    std::unordered_map<std::string, Answer> answers_;
};

// True when the value text T names a missing file:
//  1. T ends in a dot and three more characters;
//  2. its second character is ":";
//  3. nothing exists at T, read as Windows reads an unquoted command line: when a
//     part of T that ends just before a space names an existing file, T is a
//     program with arguments. A look-up that fails for another reason than "not
//     there" keeps the value off the list: the program cannot know it is invalid.
//     For a 32-bit program (wow64), a path in the system folder also counts as
//     existing when the file is in SysWOW64;
//  4. T holds no second drive path (no ":\" from its fourth character on).
[[nodiscard]] bool NamesMissingFile(const std::string& T, bool wow64, PathLookup& lookup);
[[nodiscard]] bool NamesMissingFile(const std::string& T, bool wow64 = false);

} // namespace zarnex
