// The benchmark's measurements, one a run, printed as one line:
//   zarnex_bench floor        a bare walk of the seven roots, as every root shows its keys
//   zarnex_bench once         a bare walk of each stored key once, with the calls the scan
//                             needs: the platform's true floor for it
//   zarnex_bench walk         the engine's walk as a scan sets it up, judging nothing
//   zarnex_bench cli          the scan without a window, as /scan runs it
//   zarnex_bench scan         the real scan, as the main window runs it, on screen
//   zarnex_bench rows N       N rows appended to the results list of a shown window
//   zarnex_bench remove       the window's scan, then its removal of every row it lists
//                             (Select All, Remove Selected), timed from the click
//   zarnex_bench restore N    an undo file of N values written back as Restore does
//   zarnex_bench race N       another program rewriting N listed values while (a) a bare
//                             loop reads, compares and deletes each through one handle and
//                             (b) the removal removes them: the rewrites each loses

#include "console/CommandLine.h"
#include "program/ProgramInfo.h"
#include "window/frmMain.h"
#include "removal/EntryRemoval.h"
#include "backup/EntryRestore.h"
#include "backup/RegFile.h"
#include "backup/UndoEntries.h"
#include "registry/EntrySnapshot.h"
#include "registry/RegistryViews.h"
#include "registry/RootKeys.h"
#include "registry/cRegSearch.h"
#include "scan/InvalidEntries.h"
#include "win/MessagePump.h"
#include "win/Text.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace zarnex;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double PeakMegabytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize / (1024.0 * 1024.0);
}

struct Walk {
    long keys = 0;
    long values = 0;
    const RegistryViews* views = nullptr;
};

// Open, enumerate sub keys, enumerate values: the least any scan can do.
void Floor(HKEY parent, const char* name, Walk& walk)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(parent, name, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    static unsigned char data[4096];
    for (DWORD index = 0;; ++index) {
        char valueName[260];
        DWORD nameLength = 260;
        DWORD type = 0;
        DWORD length = sizeof data;
        if (::RegEnumValueA(key, index, valueName, &nameLength, nullptr, &type, data, &length) != ERROR_SUCCESS)
            break;
        ++walk.values;
    }
    for (DWORD index = 0;; ++index) {
        char sub[260];
        if (::RegEnumKeyA(key, index, sub, 260) != ERROR_SUCCESS)
            break;
        ++walk.keys;
        Floor(key, sub, walk);
    }
    ::RegCloseKey(key);
}

int RunFloor()
{
    Walk walk;
    const auto start = Clock::now();
    for (const RootKey& root : kRootKeys) {
        const auto rootStart = Clock::now();
        const long before = walk.keys;
        Floor(root.hKey, "", walk);
        std::fprintf(stderr, "  %s: %.3f s, %ld keys\n", std::string(root.Name).c_str(), Seconds(rootStart),
                     walk.keys - before);
    }
    std::printf("floor %.4f keys=%ld values=%ld\n", Seconds(start), walk.keys, walk.values);
    return 0;
}

// Open, one question for the counts and the longest name and data, one call for
// each value and each sub key, close: what a scan must do for every stored key.
void Once(HKEY parent, const wchar_t* name, Walk& walk, std::vector<wchar_t>& nameBuffer,
          std::vector<unsigned char>& data)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(parent, name, REG_OPTION_OPEN_LINK, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    DWORD subKeys = 0, longestSubKey = 0, values = 0, longestValueName = 0, longestData = 0;
    if (::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longestSubKey, nullptr, &values,
                           &longestValueName, &longestData, nullptr, nullptr) == ERROR_SUCCESS) {
        if (nameBuffer.size() < std::max(longestSubKey, longestValueName) + 1)
            nameBuffer.resize(std::max(longestSubKey, longestValueName) + 1);
        if (data.size() < longestData + 2)
            data.resize(longestData + 2);
        for (DWORD index = 0; index < values; ++index) {
            DWORD nameLength = static_cast<DWORD>(nameBuffer.size());
            DWORD type = 0;
            DWORD length = static_cast<DWORD>(data.size());
            if (::RegEnumValueW(key, index, nameBuffer.data(), &nameLength, nullptr, &type, data.data(), &length) ==
                ERROR_SUCCESS)
                ++walk.values;
        }
        for (DWORD index = 0; index < subKeys; ++index) {
            DWORD nameLength = static_cast<DWORD>(nameBuffer.size());
            if (::RegEnumKeyExW(key, index, nameBuffer.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                continue;
            ++walk.keys;
            const std::wstring sub(nameBuffer.data(), nameLength);
            // Under HKEY_USERS, the accounts another root shows are walked there.
            if (key == HKEY_USERS && walk.views->SkipsUserKey(Narrow(sub)))
                continue;
            Once(key, sub.c_str(), walk, nameBuffer, data);
        }
    }
    if (key != parent)
        ::RegCloseKey(key);
}

int RunOnce()
{
    const RegistryViews views;
    Walk walk;
    walk.views = &views;
    std::vector<wchar_t> name(256);
    std::vector<unsigned char> data(4096);
    const auto start = Clock::now();
    for (const RootKey& root : kRootKeys)
        if (views.WalksRoot(root.hKey))
            Once(root.hKey, L"", walk, name, data);
    std::printf("once %.4f keys=%ld values=%ld\n", Seconds(start), walk.keys, walk.values);
    return 0;
}

// The engine's walk alone, its owner judging nothing: what the walk costs over the
// bare walk of "once".
class NoJudgement : public cRegSearchEvents {
public:
    void SearchFound(const std::string&, const std::string&, const std::string&, const std::string&, long) override
    {
        ++found;
    }
    void SearchFinished(long) override {}
    bool SearchSkipsKey(const std::string& sRootKey, const std::string& sKey) override
    {
        return IsSkippedByScan(sRootKey, sKey);
    }
    long found = 0;
};

int RunWalk()
{
    NoJudgement owner;
    cRegSearch search(owner, nullptr);
    SetUpScanSearch(search);
    const auto start = Clock::now();
    search.DoSearch();
    std::printf("walk %.4f found=%ld\n", Seconds(start), owner.found);
    return 0;
}

// The scan without a window, as /scan runs it.
int RunCommandLineScan()
{
    long lines = 0;
    const auto start = Clock::now();
    RunCommandLine(
        CommandLineAction::Scan, zarnex::ProgramFolder(), [&](const std::string&) { ++lines; },
        [](const std::string&) {});
    std::printf("cli %.4f listed=%ld\n", Seconds(start), lines);
    return 0;
}

int RunScan()
{
    frmMain window([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
    if (!window.Create(SW_SHOWNORMAL))
        return 2;
    DoEvents();
    const auto start = Clock::now();
    ::SendMessageA(window.Handle(), WM_COMMAND, MAKEWPARAM(ControlId::kCmdClean, BN_CLICKED), 0);
    const double seconds = Seconds(start);
    std::printf("scan %.4f listed=%zu peakMB=%.1f\n", seconds, window.Results().Count(), PeakMegabytes());
    return 0;
}

int RunRemove()
{
    frmMain window([](HWND, const std::string&, const std::string&, UINT type) {
        return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    });
    if (!window.Create(SW_SHOWNORMAL))
        return 2;
    DoEvents();
    const auto click = [&](int id) {
        ::SendMessageA(window.Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    };
    click(ControlId::kCmdClean + 0); // Start Scan
    const size_t listed = window.Results().Count();
    click(ControlId::kCmdClean + 4); // Select All
    const auto start = Clock::now();
    click(ControlId::kCmdClean + 5); // Remove Selected
    const double seconds = Seconds(start);
    std::printf("remove %.4f listed=%zu left=%zu\n", seconds, listed, window.Results().Count());
    return 0;
}

int RunRows(long count)
{
    frmMain window([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
    if (!window.Create(SW_SHOWNORMAL))
        return 2;
    DoEvents();
    ResultsList& list = window.Results();
    const auto start = Clock::now();
    unsigned long long yieldedAt = 0;
    for (long i = 0; i < count; ++i) {
        list.Append(ResultRow{RowKind::Value, HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE",
                              "Software\\Bench\\K" + std::to_string(i), "v",
                              "C:\\missing\\file" + std::to_string(i) + ".txt", false, EntryKind::OtherValue});
        // The window gets its turn as often as during a scan.
        if (::GetTickCount64() - yieldedAt >= 10) {
            yieldedAt = ::GetTickCount64();
            DoEvents();
        }
    }
    list.Flush();
    DoEvents();
    const double seconds = Seconds(start);
    std::printf("rows %ld %.4f us/row=%.2f\n", count, seconds, seconds * 1e6 / count);
    return 0;
}

// What small calls of the scan's own cost, to see where its time goes.
int RunCalls(long count)
{
    cINI ini;
    ini.INIFile(zarnex::ProgramFolder() + "\\Language\\English.lng");
    auto start = Clock::now();
    for (long i = 0; i < count; ++i)
        static_cast<void>(ini.GetValue("Main", "22"));
    std::printf("ini %.2f us/call\n", Seconds(start) * 1e6 / count);
    start = Clock::now();
    for (long i = 0; i < count; ++i)
        static_cast<void>(::GetFileAttributesA("C:\\windows\\notepad.exe"));
    std::printf("attributes(existing) %.2f us/call\n", Seconds(start) * 1e6 / count);
    start = Clock::now();
    for (long i = 0; i < count; ++i)
        static_cast<void>(::GetFileAttributesA(("C:\\ZarnexBench\\missing" + std::to_string(i) + ".txt").c_str()));
    std::printf("attributes(missing) %.2f us/call\n", Seconds(start) * 1e6 / count);
    start = Clock::now();
    for (long i = 0; i < count; ++i) {
        HKEY key = nullptr;
        ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key);
        ::RegCloseKey(key);
    }
    std::printf("open+close %.2f us/call\n", Seconds(start) * 1e6 / count);
    return 0;
}

// How long the one step a removal cannot close lasts: from the moment an entry was last
// compared with its undo file's copy to the end of its deletion (a value: read,
// compared and deleted through one handle; a key set aside: its tree read, compared
// and deleted). Another program's write within it is deleted unseen. Medians.
int RunWindow(long count)
{
    const auto median = [](std::vector<double>& times) {
        std::sort(times.begin(), times.end());
        return times.empty() ? 0.0 : times[times.size() / 2];
    };
    std::vector<double> values;
    std::vector<double> keys;
    const std::wstring data = L"C:\\ZarnexGone\\app.exe";
    for (long i = 0; i < count; ++i) {
        HKEY key = nullptr;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\ZarnexWindow\\App", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          &key, nullptr);
        for (const wchar_t* name : {L"a", L"b", L"c"})
            ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                             static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        zarnex::StoredValue saved;
        static_cast<void>(zarnex::ReadStoredValue(key, L"a", saved));
        zarnex::StoredValue now;
        static_cast<void>(zarnex::ReadStoredValue(key, L"a", now));
        auto start = Clock::now();
        if (now == saved)
            ::RegDeleteValueW(key, L"a");
        values.push_back(Seconds(start) * 1e6);
        ::RegCloseKey(key);

        HKEY parent = nullptr;
        ::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\ZarnexWindow", 0, KEY_ALL_ACCESS, &parent);
        ::RegRenameKey(parent, L"App", L" aside");
        HKEY aside = nullptr;
        ::RegOpenKeyExW(parent, L" aside", REG_OPTION_OPEN_LINK, KEY_READ, &aside);
        const auto tree = zarnex::SnapshotOpenKey(aside, L"HKEY_CURRENT_USER\\Software\\ZarnexWindow\\App");
        ::RegCloseKey(aside);
        start = Clock::now();
        if (tree)
            ::RegDeleteTreeW(parent, L" aside");
        keys.push_back(Seconds(start) * 1e6);
        ::RegCloseKey(parent);
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZarnexWindow");
    std::printf("value: last comparison to deletion %.1f us (median of %ld)\n", median(values), count);
    std::printf("key set aside: last comparison to deletion %.1f us (median of %ld)\n", median(keys), count);
    return 0;
}

// Another program rewriting values while they go: each of `count` values (a key of its
// own under HKCU\Software\ZarnexRace) names a missing program; a writer thread rewrites
// values at random, as fast as it can, to another missing program, but only while the
// value is there. A rewrite is lost when its value is gone at the end: it
// was deleted unseen. Run against (a) the least any deleter can do, a read, a comparison
// and a deletion through one handle, and (b) the removal itself, undo file and all.
int RunRace(long count)
{
    const std::wstring base = L"Software\\ZarnexRace";
    const auto dataOf = [](long i, char version) {
        return L"C:\\ZarnexRaceGone\\" + std::wstring(1, static_cast<wchar_t>(version)) + std::to_wstring(i) + L".exe";
    };
    const auto keyOf = [&](long i) { return base + L"\\App" + std::to_wstring(i); };
    const auto plant = [&] {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, base.c_str());
        for (long i = 0; i < count; ++i) {
            HKEY key = nullptr;
            ::RegCreateKeyExW(HKEY_CURRENT_USER, keyOf(i).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
            const std::wstring data = dataOf(i, 'a');
            ::RegSetValueExW(key, L"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                             static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
            ::RegCloseKey(key);
        }
    };
    // The writer: until the deleter is done, a value at random rewritten, only while it is
    // there (never made anew); true where it wrote.
    const auto write = [&](std::atomic<int>& state, std::vector<char>& wrote) {
        std::mt19937 random(7);
        std::uniform_int_distribution<long> pick(0, count - 1);
        state = 1; // ready
        while (state == 1)
            std::this_thread::yield();
        while (state == 2) {
            const long i = pick(random);
            HKEY key = nullptr;
            if (::RegOpenKeyExW(HKEY_CURRENT_USER, keyOf(i).c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) !=
                ERROR_SUCCESS)
                continue;
            const std::wstring data = dataOf(i, 'b');
            if (::RegQueryValueExW(key, L"v", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                ::RegSetValueExW(key, L"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                 static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS)
                wrote[static_cast<size_t>(i)] = 1;
            ::RegCloseKey(key);
        }
    };
    // Starts the writer and waits until it is ready; its state goes 0 (starting), 1
    // (ready), 2 (writing), 3 (done).
    const auto start = [&](std::atomic<int>& state, std::vector<char>& wrote) {
        std::thread writer(write, std::ref(state), std::ref(wrote));
        while (state != 1)
            std::this_thread::yield();
        state = 2;
        return writer;
    };
    const auto lost = [&](const std::vector<char>& wrote, long& rewrites) {
        long gone = 0;
        rewrites = 0;
        for (long i = 0; i < count; ++i) {
            if (!wrote[static_cast<size_t>(i)])
                continue;
            ++rewrites;
            HKEY key = nullptr;
            const bool there = ::RegOpenKeyExW(HKEY_CURRENT_USER, keyOf(i).c_str(), 0, KEY_QUERY_VALUE, &key) ==
                                   ERROR_SUCCESS &&
                               ::RegQueryValueExW(key, L"v", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
            if (key)
                ::RegCloseKey(key);
            gone += there ? 0 : 1;
        }
        return gone;
    };
    const auto report = [&](const char* name, long gone, long rewrites, double seconds) {
        std::printf("race/%s lost=%ld of %ld rewrites (%.2f%%) in %.2f s\n", name, gone, rewrites,
                    rewrites > 0 ? 100.0 * gone / rewrites : 0.0, seconds);
    };

    // (a) The floor: read, compare, delete, through one handle.
    {
        plant();
        std::atomic<int> state{0};
        std::vector<char> wrote(static_cast<size_t>(count), 0);
        std::thread writer = start(state, wrote);
        const auto began = Clock::now();
        for (long i = 0; i < count; ++i) {
            HKEY key = nullptr;
            if (::RegOpenKeyExW(HKEY_CURRENT_USER, keyOf(i).c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) !=
                ERROR_SUCCESS)
                continue;
            StoredValue now;
            const std::wstring data = dataOf(i, 'a');
            if (ReadStoredValue(key, L"v", now) == ERROR_SUCCESS && now.Type == REG_SZ &&
                now.Bytes.size() == (data.size() + 1) * sizeof(wchar_t) &&
                std::memcmp(now.Bytes.data(), data.c_str(), now.Bytes.size()) == 0)
                ::RegDeleteValueW(key, L"v");
            ::RegCloseKey(key);
        }
        const double seconds = Seconds(began);
        state = 3;
        writer.join();
        long rewrites = 0;
        const long gone = lost(wrote, rewrites);
        report("bare", gone, rewrites, seconds);
    }
    // (b) The removal, as /clean runs it.
    {
        plant();
        std::vector<ResultRow> rows;
        for (long i = 0; i < count; ++i)
            rows.push_back(ResultRow{RowKind::Value, HKEY_CURRENT_USER, "HKEY_CURRENT_USER", Narrow(keyOf(i)), "v",
                                     Narrow(dataOf(i, 'a')), true, EntryKind::OtherValue});
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        const std::string folder = std::string(temp) + "zarnex-bench-race";
        EntryRemoval removal(rows);
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        if (!removal.WriteUndoFile(folder, now).empty())
            return 2;
        std::atomic<int> state{0};
        std::vector<char> wrote(static_cast<size_t>(count), 0);
        std::thread writer = start(state, wrote);
        const auto began = Clock::now();
        for (size_t i = 0; i < rows.size(); ++i)
            static_cast<void>(removal.Delete(i));
        const double seconds = Seconds(began);
        state = 3;
        writer.join();
        long rewrites = 0;
        const long gone = lost(wrote, rewrites);
        report("removal", gone, rewrites, seconds);
        ::DeleteFileA(removal.UndoFile().c_str());
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, base.c_str());
    return 0;
}

// An undo file of `count` entries (a value each, under a key of its own) in a program
// folder of its own; how long reading it takes, and how long the Backup panel takes to
// open with it chosen: its line in the list counted, its entries listed.
int RunUndoList(long count)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "zarnex-bench-undo";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    ::CreateDirectoryA((folder + "\\Backups").c_str(), nullptr);
    const std::string path = folder + "\\Backups\\Removed(12-01-2026)'1-2-3.reg";
    std::wstring text = L"Windows Registry Editor Version 5.00\r\n\r\n";
    for (long i = 0; i < count; ++i) {
        const std::wstring n = std::to_wstring(i);
        text += L"[HKEY_CURRENT_USER\\Software\\ZarnexUndoBench\\App " + n + L"]\r\n\"Path\"=\"C:\\\\ZarnexGone\\\\app" +
                n + L".exe\"\r\n\r\n";
    }
    if (!WriteRegFile(path, text).empty())
        return 2;

    auto start = Clock::now();
    const std::optional<std::wstring> read = IsWholeRegFile(path) ? ReadRegFile(path) : std::nullopt;
    std::optional<std::vector<RegFileSection>> sections = read ? ParseRegFileText(*read) : std::nullopt;
    const size_t entries = sections ? UndoEntriesOf(std::move(*sections)).size() : 0;
    std::printf("undo file of %ld entries: read and parsed in %.3f s (%zu entries)\n", count, Seconds(start), entries);

    frmMain window([](HWND, const std::string&, const std::string&, UINT) { return IDOK; }, folder);
    if (!window.Create(SW_HIDE))
        return 2;
    start = Clock::now();
    ::SendMessageA(window.Handle(), WM_COMMAND, MAKEWPARAM(ControlId::kCmdClean + 1, BN_CLICKED), 0);
    std::printf("Backup panel with it chosen: %.3f s (%zu entries listed)\n", Seconds(start), window.UndoEntries().Count());
    ::DeleteFileA(path.c_str());
    return 0;
}

// An undo file of `count` values (each under a key of its own, none there now) written
// back as the window's Restore does: the file read and parsed, every entry looked at,
// written back and read back in one pass. Each step timed; the file is left
// at <temp>\zarnex-bench-restore.reg for the registry editor's import of the same.
int RunRestore(long count)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "zarnex-bench-restore.reg";
    std::wstring text = L"Windows Registry Editor Version 5.00\r\n\r\n";
    for (long i = 0; i < count; ++i) {
        const std::wstring n = std::to_wstring(i);
        text += L"[HKEY_CURRENT_USER\\Software\\ZarnexRestoreBench\\App " + n +
                L"]\r\n\"Path\"=\"C:\\\\ZarnexGone\\\\app" + n + L".exe\"\r\n\r\n";
    }
    ::DeleteFileA(path.c_str());
    if (!WriteRegFile(path, text).empty())
        return 2;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZarnexRestoreBench");

    auto start = Clock::now();
    const std::optional<std::wstring> read = IsWholeRegFile(path) ? ReadRegFile(path) : std::nullopt;
    std::optional<std::vector<RegFileSection>> sections = read ? ParseRegFileText(*read) : std::nullopt;
    if (!sections)
        return 2;
    const std::vector<UndoEntry> entries = UndoEntriesOf(std::move(*sections));
    const double parsed = Seconds(start);
    std::vector<const UndoEntry*> chosen;
    for (const UndoEntry& entry : entries)
        chosen.push_back(&entry);
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    start = Clock::now();
    const RestoreResult result = RestoreEntries(chosen, false, std::string(temp) + "zarnex-bench-restore", now);
    const double restored = Seconds(start);
    std::printf("restore %ld %.4f parse=%.3f write=%.3f restored=%zu\n", count, parsed + restored, parsed, restored,
                result.Restored.size());
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZarnexRestoreBench");
    return 0;
}

// Plants one value of `megabytes` MB under HKCU\Software\ZarnexLargeValue: a string
// naming a missing program, then a NUL and filler, so that the scan lists it and the
// undo file must carry it byte for byte (as hex).
// One value of `megabytes` MB naming a missing program, in one of three shapes: "nul"
// (the path, a NUL, then filler), "args" (a command line whose arguments fill it) or
// "list" (a REG_MULTI_SZ of missing files).
int PlantLargeValue(long megabytes, const char* shape)
{
    const size_t characters = static_cast<size_t>(megabytes) * 1024 * 1024 / sizeof(wchar_t);
    std::wstring data;
    DWORD type = REG_SZ;
    if (std::strcmp(shape, "list") == 0) {
        type = REG_MULTI_SZ;
        for (long i = 0; data.size() + 40 < characters; ++i) {
            data += L"C:\\ZarnexGone\\part" + std::to_wstring(i) + L".dll";
            data.push_back(L'\0');
        }
        data.push_back(L'\0');
    } else {
        data = std::strcmp(shape, "args") == 0 ? L"\"C:\\ZarnexGone\\large.exe\" -" : L"C:\\ZarnexGone\\large.exe";
        if (std::strcmp(shape, "args") != 0)
            data.push_back(L'\0');
        data.resize(characters - 1, L'x');
        data.push_back(L'\0');
    }
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\ZarnexLargeValue", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                          &key, nullptr) != ERROR_SUCCESS)
        return 2;
    const LONG answer = ::RegSetValueExW(key, L"large", 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                         static_cast<DWORD>(data.size() * sizeof(wchar_t)));
    ::RegCloseKey(key);
    return answer == ERROR_SUCCESS ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "calls") == 0)
        return RunCalls(std::atol(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "floor") == 0)
        return RunFloor();
    if (argc >= 2 && std::strcmp(argv[1], "once") == 0)
        return RunOnce();
    if (argc >= 2 && std::strcmp(argv[1], "walk") == 0)
        return RunWalk();
    if (argc >= 2 && std::strcmp(argv[1], "cli") == 0)
        return RunCommandLineScan();
    if (argc >= 2 && std::strcmp(argv[1], "scan") == 0)
        return RunScan();
    if (argc >= 2 && std::strcmp(argv[1], "remove") == 0)
        return RunRemove();
    if (argc >= 3 && std::strcmp(argv[1], "rows") == 0)
        return RunRows(std::atol(argv[2]));
    if (argc >= 3 && std::strcmp(argv[1], "window") == 0)
        return RunWindow(std::atol(argv[2]));
    if (argc >= 3 && std::strcmp(argv[1], "undo") == 0)
        return RunUndoList(std::atol(argv[2]));
    if (argc >= 3 && std::strcmp(argv[1], "restore") == 0)
        return RunRestore(std::atol(argv[2]));
    if (argc >= 3 && std::strcmp(argv[1], "race") == 0)
        return RunRace(std::atol(argv[2]));
    if (argc >= 3 && std::strcmp(argv[1], "large") == 0)
        return PlantLargeValue(std::atol(argv[2]), argc >= 4 ? argv[3] : "nul");
    std::fprintf(stderr, "usage: zarnex_bench floor | once | scan | rows N | window N | race N | large MB [nul|args|list]\n");
    return 2;
}
