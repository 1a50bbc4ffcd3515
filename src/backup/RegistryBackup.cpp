/*
 * Names, dates and finds backup files, runs the system registry editor hidden and waits for it,
 * and checks the files it writes. BackupFileName and TimeOfBackupName work as a pair: the stamp
 * one writes in parentheses is what the other reads back, so a change to one format needs the same
 * change in the other. RunRegistryEditor starts the editor from the Windows folder with the
 * caller's arguments and keeps the caller's window answering through yield. IsRegistryExport
 * judges a file by its first bytes, and EndsWithTheLastKey by its last key header compared against
 * the live registry.
 */
#include "backup/RegistryBackup.h"

#include "win/Text.h"
#include "win/UniqueHandle.h"

#include <algorithm>
#include <cstdio>

namespace zarnex {

std::string BackupFileName(const SYSTEMTIME& t, const std::string& monthName)
{
    char stamp[64];
    // Hours, minutes and seconds are not zero-padded: 12 April 2003, 09:05:07 gives
    // (04-12-2003)'9-5-7.reg after the month's name, and TimeOfBackupName reads padded and
    // unpadded fields alike.
    std::snprintf(stamp, sizeof stamp, "(%02u-%02u-%04u)'%u-%u-%u.reg", t.wMonth, t.wDay, t.wYear, t.wHour,
                  t.wMinute, t.wSecond);
    return monthName + stamp;
}

std::optional<SYSTEMTIME> TimeOfBackupName(std::string_view name) noexcept
{
    const size_t open = name.find('(');
    if (open == std::string_view::npos)
        return std::nullopt;
    unsigned month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // sscanf needs a NUL-terminated string, which a string_view is not; the copy is capped well
    // above the 21 characters the widest stamp takes.
    const std::string stamp(name.substr(open, std::min<size_t>(name.size() - open, 40)));
    // All six fields must be read, each within its range, or the name holds no time; the field
    // widths keep a long number from running into the next field.
    if (std::sscanf(stamp.c_str(), "(%2u-%2u-%4u)'%2u-%2u-%2u", &month, &day, &year, &hour, &minute, &second) != 6 ||
        month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    return time;
}

std::string MonthName(const SYSTEMTIME& localTime)
{
    wchar_t name[80] = {};
    // The picture MMMM asks for the month's full name; a failed call gives the empty text, so
    // BackupFileName's result then begins with the stamp.
    if (::GetDateFormatW(LOCALE_USER_DEFAULT, 0, &localTime, L"MMMM", name, 80) == 0)
        return {};
    return Narrow(name);
}

std::string FreeFileName(const std::string& fileName, std::initializer_list<std::string> folders)
{
    // Only the last dot splits, so a.b.reg keeps a.b as its stem; a name without a dot gets its
    // number at the end.
    const size_t dot = fileName.rfind('.');
    const std::string stem = fileName.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
    // The first try is the name itself, then name (2).reg, name (3).reg and so on; the loop
    // returns only a name free in every folder.
    for (int copy = 1;; ++copy) {
        const std::string candidate = copy == 1 ? fileName : stem + " (" + std::to_string(copy) + ")" + extension;
        bool taken = false;
        for (const std::string& folder : folders)
            taken = taken || ::GetFileAttributesA((folder + candidate).c_str()) != INVALID_FILE_ATTRIBUTES;
        if (!taken)
            return candidate;
    }
}

bool IsRegistryExport(const std::string& path)
{
    const UniqueFile file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    // 80 bytes hold the byte-order mark and the 36-character header in UTF-16LE, which take 74.
    unsigned char head[80] = {};
    DWORD read = 0;
    if (!::ReadFile(file.get(), head, sizeof head, &read, nullptr))
        return false;

    // Unicode exports: a byte-order mark and the version 5 header in UTF-16LE.
    static constexpr char kUnicodeHeader[] = "Windows Registry Editor Version 5.00";
    // Each header character must appear as its ASCII byte followed by a zero byte; a file with the
    // mark but too short for the header falls to the 8-bit test below, which fails on its first
    // byte.
    if (read >= 2 + 2 * (sizeof kUnicodeHeader - 1) && head[0] == 0xFF && head[1] == 0xFE) {
        for (size_t i = 0; i < sizeof kUnicodeHeader - 1; ++i)
            if (head[2 + 2 * i] != static_cast<unsigned char>(kUnicodeHeader[i]) || head[3 + 2 * i] != 0)
                return false;
        return true;
    }
    const std::string text(reinterpret_cast<const char*>(head), read);
    // rfind from position 0 is a starts-with test: a REGEDIT4 export, or the version 5 header in
    // 8-bit text.
    return text.rfind("REGEDIT4", 0) == 0 || text.rfind(kUnicodeHeader, 0) == 0;
}

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

std::optional<DWORD> RunRegistryEditor(const std::string& arguments, const std::function<void()>& yield)
{
    // The editor is named by its full path: a regedit.exe lying in the current
    // folder or beside the program is never the one started.
    char windows[MAX_PATH] = {};
    // A result of MAX_PATH or more is the size the path would need, so the folder did not fit.
    const UINT length = ::GetWindowsDirectoryA(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::nullopt;
    const std::string editor = std::string(windows) + "\\regedit.exe";
    // The command line begins with the program's name, as a child expects of its first word.
    std::string commandLine = "regedit " + arguments;

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // The flag makes the child take wShowWindow, so the editor's window stays hidden.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    // CreateProcessA takes the command line through a non-const pointer, hence the mutable string.
    if (!::CreateProcessA(editor.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return std::nullopt;
    // Both handles are closed on every return below.
    const UniqueKernelHandle processHandle(process.hProcess);
    const UniqueKernelHandle threadHandle(process.hThread);

    // The window keeps answering while the editor works.
    const HANDLE waitFor = processHandle.get();
    // WAIT_OBJECT_0 means the editor exited; WAIT_OBJECT_0 + 1 means input arrived, and yield runs
    // before the next wait. Any other result also ends the loop.
    while (::MsgWaitForMultipleObjects(1, &waitFor, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        if (yield)
            yield();
    DWORD exitCode = 0;
    if (!::GetExitCodeProcess(processHandle.get(), &exitCode))
        return std::nullopt;
    return exitCode;
}

bool EndsWithTheLastKey(const std::string& path, HKEY root, std::string_view rootName)
{
    // The last key the editor writes: the last sub key, at every level, of the root.
    std::wstring last = Widen(std::string(rootName));
    HKEY key = root;
    UniqueHKey opened;
    // Each round opens the last sub key by enumeration index and goes one level deeper; the depth
    // bound keeps the walk finite. Assigning to opened closes the key opened before, so only the
    // deepest stays open, and the root, which is not owned here, is never closed.
    for (int depth = 0; depth < 512; ++depth) {
        DWORD subKeys = 0;
        if (::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr) != ERROR_SUCCESS || subKeys == 0)
            break;
        // Registry key names are at most 255 characters, so 256 holds any name with its NUL;
        // length comes back without the NUL.
        wchar_t name[256];
        DWORD length = 256;
        HKEY next = nullptr;
        if (::RegEnumKeyExW(key, subKeys - 1, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
            ::RegOpenKeyExW(key, name, 0, KEY_READ, &next) != ERROR_SUCCESS)
            break;
        last.append(L"\\").append(name, length);
        opened = UniqueHKey(next);
        key = next;
    }
    // The file's last key header, from its last few kilobytes (UTF-16LE).
    const UniqueFile file(::CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.get(), &size))
        return false;
    // At most the last 64 KiB, rounded down to an even count so that the bytes fill whole UTF-16
    // characters.
    const LONGLONG tail = std::min<LONGLONG>(size.QuadPart, 64 * 1024) & ~1LL;
    LARGE_INTEGER at{};
    at.QuadPart = size.QuadPart - tail;
    std::wstring text(static_cast<size_t>(tail) / 2, L'\0');
    DWORD read = 0;
    if (!::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN) ||
        !::ReadFile(file.get(), text.data(), static_cast<DWORD>(tail), &read, nullptr))
        return false;
    text.resize(read / 2);
    // The last line that starts with [ is the last key header; its name runs from just after the [
    // to the ].
    const size_t header = text.rfind(L"\r\n[");
    if (header == std::wstring::npos)
        return false;
    const size_t close = text.find(L"]\r\n", header);
    // Letter case is ignored, as in registry names: a file ending in
    // [HKEY_CURRENT_USER\Software\Zz] matches when Software is the root's last sub key and Zz is
    // Software's last.
    return close != std::wstring::npos &&
           ::CompareStringOrdinal(text.data() + header + 3, static_cast<int>(close - header - 3), last.data(),
                                  static_cast<int>(last.size()), TRUE) == CSTR_EQUAL;
}

} // namespace zarnex
