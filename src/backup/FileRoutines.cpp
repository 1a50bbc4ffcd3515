/*
 * Lists the files of a folder tree that match a pattern into one of two drop-down lists, moves,
 * deletes and recycles files, and reads the temporary and system folder paths. FindFiles checks
 * and completes the path, keeps it in fName_ and path_, then hands it to SearchFolder.
 * SearchFolder recurses depth first: at each folder ListFiles adds that folder's own matches
 * before any sub-folder is entered, and yield_ runs before each descent. ReadFolder's two calls
 * serve both folder queries.
 */
#include "backup/FileRoutines.h"

#include "win/Text.h"
#include "win/UniqueHandle.h"

#include <shellapi.h>
#include <shlwapi.h>

namespace zarnex {

namespace {

constexpr size_t kMaxSearchChars = 260;
constexpr char kTooLong[] = "Длина запроса поиска не должна превышать 260 символов.";

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // Only spaces are trimmed: for "  ab " first is 2 and the last non-blank is 3, giving
    // substr(2, 2) = "ab".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsDotEntry(const char* name) noexcept
{
    return std::string_view(name) == "." || std::string_view(name) == "..";
}

// Asks for the length first, then reads the folder; the platform's answer counts
// the terminating NUL.
template <typename Query>
std::string ReadFolder(Query query)
{
    // The first call reports the size with its NUL; the second reports the characters written
    // without it.
    const DWORD needed = query(0, nullptr);
    if (needed == 0)
        return {};
    std::string folder(needed, '\0');
    const DWORD written = query(needed, folder.data());
    // A second answer as large as the first means the folder changed between the two calls, so
    // nothing is returned rather than a cut path.
    if (written == 0 || written >= needed)
        return {};
    folder.resize(written);
    return folder;
}

} // namespace

FileRoutines::FileRoutines(HWND langCombo, HWND backUpList, MessageBoxFunction messageBox,
                           std::function<void()> yield)
    : langCombo_(langCombo), backUpList_(backUpList), messageBox_(std::move(messageBox)), yield_(std::move(yield))
{
}

void FileRoutines::FindFiles(const std::string& fName, const std::string& Path)
{
    fName_ = fName;
    path_ = Path;
    // fName_ and path_ are stored even when the search stops here; a path shorter than a drive
    // root such as "C:\" lists nothing.
    if (fName.empty() || Widen(Path).size() < 3)
        return;
    if (path_.back() != '\\')
        path_ += '\\';
    // The limit counts UTF-16 units of the whole search string, folder plus pattern.
    if (Widen(path_ + fName).size() > kMaxSearchChars) {
        if (messageBox_)
            messageBox_(nullptr, kTooLong, "", MB_ICONSTOP | MB_OK);
        return;
    }
    // The busy cursor shows for the whole search; when none was set before, the arrow is put back.
    const HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_APPSTARTING));
    SearchFolder(path_, fName_);
    ::SetCursor(previous ? previous : ::LoadCursorA(nullptr, IDC_ARROW));
}

void FileRoutines::SearchFolder(const std::string& folder, const std::string& pattern)
{
    WIN32_FIND_DATAA entry;
    // The "*" search finds sub-folders as well as files; a folder that cannot be opened lists
    // nothing at all, not even its own matches.
    const UniqueFindHandle search(::FindFirstFileA((folder + "*").c_str(), &entry));
    if (!search)
        return;
    ListFiles(folder, pattern);
    do {
        if (!IsDotEntry(entry.cFileName) && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (yield_)
                yield_();
            SearchFolder(folder + entry.cFileName + "\\", pattern);
        }
    } while (::FindNextFileA(search.get(), &entry));
}

void FileRoutines::ListFiles(const std::string& folder, const std::string& pattern)
{
    WIN32_FIND_DATAA entry;
    const UniqueFindHandle search(::FindFirstFileA((folder + pattern).c_str(), &entry));
    if (!search)
        return;
    // Only the exact pattern "*.lng" goes to the language list.
    const HWND list = pattern == "*.lng" ? langCombo_ : backUpList_;
    do {
        // Only files: a folder whose name happens to match is no backup or language.
        if (IsDotEntry(entry.cFileName) || (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(entry.cFileName).c_str()));
    } while (::FindNextFileA(search.get(), &entry));
}

bool FileRoutines::MoveFileTo(const std::string& strSource, const std::string& strTarget)
{
    const std::string target = Trimmed(strTarget);
    if (::MoveFileA(Trimmed(strSource).c_str(), target.c_str()))
        return true;
    // Moved to another disk by copying, and the copy failed: what it wrote is a piece.
    const DWORD error = ::GetLastError();
    // A file already at the target belongs there and is left alone; any other failure may have
    // left a partial copy.
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
        ::DeleteFileA(target.c_str());
    ::SetLastError(error); // why, for the caller
    return false;
}

bool FileRoutines::IsDiskFull(const std::string& folder)
{
    // Less than a few blocks of the file system: a write that ran into the end of the
    // disk leaves it so.
    constexpr ULONGLONG kNearlyNothing = 64 * 1024;
    ULARGE_INTEGER available{};
    // When the free space cannot be read, the disk is not taken for full.
    return ::GetDiskFreeSpaceExA(folder.c_str(), &available, nullptr, nullptr) &&
           available.QuadPart < kNearlyNothing;
}

void FileRoutines::FileDelete(const std::string& sFileName)
{
    ::DeleteFileA(sFileName.c_str());
}

bool FileRoutines::CheckFileExists(const std::string& sPath)
{
    return ::PathFileExistsA(sPath.c_str()) != FALSE;
}

void FileRoutines::SendFileToRecycleBin(const std::string& FileName, bool Confirm, bool Silent)
{
    std::string from = FileName;
    // c_str already ends in one NUL; this one makes the second.
    from.push_back('\0'); // the list of sources ends in two NULs
    SHFILEOPSTRUCTA operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_ALLOWUNDO;
    if (!Confirm)
        operation.fFlags |= FOF_NOCONFIRMATION;
    if (Silent)
        operation.fFlags |= FOF_SILENT;
    ::SHFileOperationA(&operation);
}

std::string FileRoutines::GetTempDirectory()
{
    return ReadFolder([](DWORD size, char* buffer) { return ::GetTempPathA(size, buffer); });
}

std::string FileRoutines::GetSystemDirectory()
{
    // The system call takes its buffer before its size, so the lambda reorders the arguments to
    // ReadFolder's form.
    return ReadFolder([](DWORD size, char* buffer) { return ::GetSystemDirectoryA(buffer, size); });
}

} // namespace zarnex
