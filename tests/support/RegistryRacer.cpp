// Another program at work while a removal runs, for the race tests. It waits until
// the removal's undo file appears in <folder>\Backups (the moment deletions begin),
// then goes once over its targets in a shuffled order, a millisecond apart, and
// writes a line to <log> for each thing it did:
//
//   zarnex_racer add|rewrite|create <targets> <folder> <log>
//
// <targets> holds a line a target, "key path<TAB>value name<TAB>data", the key path
// below the real HKEY_CURRENT_USER (the racer sees no test's mapped roots).
//   add      writes the value into the key if the key is there (never creates a key);
//            logs "<line> written".
//   rewrite  writes the data over the value if the value is there; "<line> written".
//   create   makes the file the data names (a list's "a;b": its last), and its folder
//            when that is not there, then looks whether
//            the value is still there: "<line> there" or "<line> gone".
// Exit code 0, or 2 when the undo file never appeared or the arguments are wrong.

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

struct Target {
    std::wstring key;
    std::wstring name;
    std::wstring data;
};

std::vector<Target> ReadTargets(const std::string& path)
{
    std::vector<Target> targets;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find('\t');
        const size_t second = line.find('\t', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        targets.push_back({Wide(line.substr(0, first)), Wide(line.substr(first + 1, second - first - 1)),
                           Wide(line.substr(second + 1))});
    }
    return targets;
}

bool UndoFileAppeared(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((folder + L"\\Backups\\Removed(*.reg").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    return true;
}

bool SetString(HKEY key, const Target& target)
{
    return ::RegSetValueExW(key, target.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(target.data.c_str()),
                            static_cast<DWORD>((target.data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool ValueThere(HKEY key, const Target& target)
{
    return ::RegQueryValueExW(key, target.name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// What the racer did to one target; empty when it did nothing.
std::string Race(const std::string& mode, const Target& target)
{
    if (mode == "create") {
        // A list ("a;b") gets its last file: one file of a list makes the whole value valid.
        const std::wstring made = target.data.substr(target.data.rfind(L';') + 1);
        // Its folder too, when that is not there: a program put back whole.
        ::CreateDirectoryW(made.substr(0, made.rfind(L'\\')).c_str(), nullptr);
        const HANDLE file = ::CreateFileW(made.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return {};
        ::CloseHandle(file);
    }
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, target.key.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) !=
        ERROR_SUCCESS)
        return mode == "create" ? "gone" : "";
    std::string done;
    if (mode == "create")
        done = ValueThere(key, target) ? "there" : "gone";
    else if ((mode == "add" || ValueThere(key, target)) && SetString(key, target))
        done = "written";
    ::RegCloseKey(key);
    return done;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const std::string mode = argv[1];
    const std::vector<Target> targets = ReadTargets(argv[2]);
    const std::wstring folder = Wide(argv[3]);
    std::ofstream log(argv[4]);
    if (mode != "add" && mode != "rewrite" && mode != "create")
        return 2;

    const DWORD start = ::GetTickCount();
    while (!UndoFileAppeared(folder)) {
        if (::GetTickCount() - start > 60000)
            return 2;
        ::Sleep(0);
    }
    std::vector<size_t> order(targets.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(12345));
    for (const size_t i : order) {
        const std::string done = Race(mode, targets[i]);
        if (!done.empty())
            log << i << ' ' << done << '\n';
        ::Sleep(1);
    }
    return 0;
}
