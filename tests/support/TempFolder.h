#pragma once
// A private folder under the temporary folder, deleted with everything in it when
// the test ends.

#include <string>

namespace zarnex::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& name = "zarnex");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, without a trailing backslash.
    [[nodiscard]] const std::string& Path() const noexcept { return path_; }

    // Writes a file (relative to the folder), creating folders on the way; returns its path.
    std::string WriteFile(const std::string& relative, const std::string& content = {}) const;
    std::string MakeFolder(const std::string& relative) const;

private:
    std::string path_;
};

} // namespace zarnex::test
