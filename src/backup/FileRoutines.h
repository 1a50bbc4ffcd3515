#pragma once
// The program's file-system utility: lists the files of a folder tree that match a
// pattern into one of the main window's two drop-down lists, moves and deletes
// files, and names the temporary and system folders. Failures are not reported.

#include "win/MessageBox.h"

#include <windows.h>

#include <functional>
#include <string>

namespace zarnex {

class FileRoutines {
public:
    // langCombo receives "*.lng" listings, backUpList every other; yield runs the
    // window's pending events before each sub-folder is entered.
    FileRoutines(HWND langCombo, HWND backUpList, MessageBoxFunction messageBox, std::function<void()> yield);

    // Appends the bare names of the files matching fName in Path and its sub-folders,
    // a folder's own matches first, then each sub-folder's, depth first.
    void FindFiles(const std::string& fName, const std::string& Path);

    // Blanks around either path are ignored. False when the file could not be moved
    // whole (GetLastError says why); a piece left at the target (a full disk) is deleted.
    bool MoveFileTo(const std::string& strSource, const std::string& strTarget);

    // True when the folder's disk has (nearly) no room left: a file written there just
    // now may have been cut short, even where what is left of it looks whole.
    [[nodiscard]] static bool IsDiskFull(const std::string& folder);
    void FileDelete(const std::string& sFileName);
    [[nodiscard]] bool CheckFileExists(const std::string& sPath);
    void SendFileToRecycleBin(const std::string& FileName, bool Confirm, bool Silent);

    // The temporary folder, ending in "\"; the system folder, without one.
    [[nodiscard]] std::string GetTempDirectory();
    [[nodiscard]] std::string GetSystemDirectory();

private:
    void SearchFolder(const std::string& folder, const std::string& pattern);
    void ListFiles(const std::string& folder, const std::string& pattern);

    HWND langCombo_;
    HWND backUpList_;
    MessageBoxFunction messageBox_;
    std::function<void()> yield_;
    std::string fName_; // the listing under way
    std::string path_;
};

} // namespace zarnex
