// Takes pictures of every panel of a running Zarnex, at the design size and
// maximized, for a person to look at. Run by scripts/screenshots inside Wine's
// virtual desktop:  zarnex_screenshots.exe <path of zarnex.exe> <output folder>

#include "window/FormDesign.h"
#include "win/UniqueHandle.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace zarnex;

void Settle(DWORD milliseconds)
{
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < milliseconds) {
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&message);
        ::Sleep(20);
    }
}

void SaveArea(RECT r, const std::string& path);

// The window's picture as a 24-bit BMP file.
void Save(HWND window, const std::string& path)
{
    RECT r;
    ::GetWindowRect(window, &r);
    SaveArea(r, path);
}

// What the screen shows in r, as a 24-bit BMP file.
void SaveArea(RECT r, const std::string& path)
{
    // A maximized window's frame reaches past the screen's edges.
    RECT screenRect{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::IntersectRect(&r, &r, &screenRect);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    const HDC screen = ::GetDC(nullptr);
    const UniqueMemoryDc memory(::CreateCompatibleDC(screen));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    const UniqueGdiObject bitmap(::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const HGDIOBJ old = ::SelectObject(memory.get(), bitmap.get());
    ::BitBlt(memory.get(), 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    ::SelectObject(memory.get(), old);
    ::ReleaseDC(nullptr, screen);

    const int stride = ((width * 3) + 3) & ~3;
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + stride * height),
                          0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(stride) * height);
}

void Click(HWND window, int id)
{
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// A row's or a cell's rectangle, asked of the list in Zarnex's own process: the
// rectangle must lie in that process's memory.
RECT RemoteRect(HWND list, UINT message, int item, int code, int subItem = 0)
{
    DWORD processId = 0;
    ::GetWindowThreadProcessId(list, &processId);
    const UniqueKernelHandle process(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                                   processId));
    RECT r{code, subItem, 0, 0};
    if (!process)
        return r;
    void* remote = ::VirtualAllocEx(process.get(), nullptr, sizeof r, MEM_COMMIT, PAGE_READWRITE);
    ::WriteProcessMemory(process.get(), remote, &r, sizeof r, nullptr);
    ::SendMessageA(list, message, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote));
    ::ReadProcessMemory(process.get(), remote, &r, sizeof r, nullptr);
    ::VirtualFreeEx(process.get(), remote, 0, MEM_RELEASE);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ::MapWindowPoints(list, nullptr, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void MouseTo(POINT at)
{
    ::SetCursorPos(at.x, at.y);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = at.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = at.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    ::SendInput(1, &in, sizeof in);
}

void MouseClick(POINT at, DWORD down, DWORD up)
{
    MouseTo(at);
    INPUT in[2]{};
    for (INPUT& one : in)
        one.type = INPUT_MOUSE;
    in[0].mi.dwFlags = down;
    in[1].mi.dwFlags = up;
    ::SendInput(2, in, sizeof(INPUT));
}

void Key(WORD key)
{
    INPUT in[2]{};
    for (INPUT& one : in) {
        one.type = INPUT_KEYBOARD;
        one.ki.wVk = key;
    }
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
}

// The message box Zarnex shows over its window, once it is up.
HWND WaitForMessageBox(HWND window, DWORD milliseconds)
{
    const DWORD start = ::GetTickCount();
    do {
        for (HWND box = ::FindWindowA("#32770", nullptr); box; box = ::FindWindowExA(nullptr, box, "#32770", nullptr))
            if (::GetWindow(box, GW_OWNER) == window && ::IsWindowVisible(box))
                return box;
        Settle(100);
    } while (::GetTickCount() - start < milliseconds);
    return nullptr;
}

bool IsTicked(HWND list, int row)
{
    return (::SendMessageA(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK) >> 12) == 2;
}

// The results panel with the rows a scan found: some ticked, one selected with its
// reason in the status bar; then the popup of an entry; then the tip of a cut-off cell.
void ShootRows(HWND window, const std::string& folder, const std::string& size)
{
    Click(window, ControlId::kCmdClean + 0); // a scan
    if (const HWND box = WaitForMessageBox(window, 30000)) { // the end-of-scan message
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        Settle(500);
    }
    const HWND list = ::GetDlgItem(::GetDlgItem(window, ControlId::kXpf + 0), ControlId::kCList);
    if (!list)
        return;
    // Ticks by the keyboard: the first and the third row. Input goes where the
    // desktop's focus is, which may take a moment to come: tried again until it took.
    const RECT first = RemoteRect(list, LVM_GETITEMRECT, 0, LVIR_LABEL);
    for (int attempt = 0; attempt < 5; ++attempt) {
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(ControlId::kCmdClean + 6, BN_CLICKED), 0); // Unselect All
        ::SetForegroundWindow(window);
        Settle(300);
        MouseClick(POINT{first.left + 20, (first.top + first.bottom) / 2}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
        Settle(300);
        Key(VK_HOME);
        Key(VK_SPACE);
        Key(VK_DOWN);
        Key(VK_DOWN);
        Key(VK_SPACE);
        Key(VK_UP);
        Settle(500);
        if (IsTicked(list, 0) && !IsTicked(list, 1) && IsTicked(list, 2) &&
            ::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 1)
            break;
    }
    Save(window, folder + "\\" + size + "-results-rows.bmp");

    // Remove Selected asks first; the answer is No.
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(ControlId::kCmdClean + 5, BN_CLICKED), 0);
    if (const HWND question = WaitForMessageBox(window, 5000)) {
        Settle(500);
        RECT area{};
        ::GetWindowRect(window, &area);
        RECT box{};
        ::GetWindowRect(question, &box);
        ::UnionRect(&area, &area, &box);
        SaveArea(area, folder + "\\" + size + "-results-question.bmp");
        ::PostMessageA(question, WM_COMMAND, IDNO, 0);
        Settle(500);
    }

    // The popup of the selected entry, grown to its size.
    const RECT second = RemoteRect(list, LVM_GETITEMRECT, 1, LVIR_LABEL);
    HWND tip = nullptr;
    for (int attempt = 0; attempt < 5 && !tip; ++attempt) {
        MouseClick(POINT{second.left + 20, (second.top + second.bottom) / 2}, MOUSEEVENTF_RIGHTDOWN,
                   MOUSEEVENTF_RIGHTUP);
        Settle(1500);
        tip = ::FindWindowA("ZarnexTip", nullptr);
    }
    RECT all{};
    ::GetWindowRect(window, &all);
    if (tip) {
        RECT popup{};
        ::GetWindowRect(tip, &popup);
        ::UnionRect(&all, &all, &popup);
    }
    SaveArea(all, folder + "\\" + size + "-results-popup.bmp");
    Key(VK_ESCAPE);
    MouseClick(POINT{first.left + 20, (first.top + first.bottom) / 2}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    Settle(500);

    // The tip of a cut-off data cell (the third row's long path).
    const RECT cell = RemoteRect(list, LVM_GETSUBITEMRECT, 2, LVIR_LABEL, 3);
    MouseTo(POINT{cell.left + 10, (cell.top + cell.bottom) / 2});
    Settle(200);
    MouseTo(POINT{cell.left + 12, (cell.top + cell.bottom) / 2});
    Settle(2000);
    ::GetWindowRect(window, &all);
    for (HWND tip = ::FindWindowA(TOOLTIPS_CLASSA, nullptr); tip; tip = ::FindWindowExA(nullptr, tip, TOOLTIPS_CLASSA, nullptr))
        if (::IsWindowVisible(tip)) {
            RECT r{};
            ::GetWindowRect(tip, &r);
            ::UnionRect(&all, &all, &r);
        }
    SaveArea(all, folder + "\\" + size + "-results-tip.bmp");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: zarnex_screenshots <zarnex.exe> <folder>\n");
        return 2;
    }
    const std::string folder = argv[2];
    std::string commandLine = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        std::fprintf(stderr, "cannot start %s\n", argv[1]);
        return 2;
    }
    HWND window = nullptr;
    for (int i = 0; i < 100 && !window; ++i) {
        Settle(100);
        window = ::FindWindowA("ZarnexMain", nullptr);
    }
    if (!window) {
        std::fprintf(stderr, "no Zarnex window\n");
        return 2;
    }
    ::SetForegroundWindow(window);

    struct Shot {
        int command;
        const char* name;
    };
    // The results panel last: a click on its button while it shows would start a scan.
    const Shot shots[] = {{1, "backup"}, {2, "options"}, {7, "about"}, {0, "results"}};
    for (const char* size : {"design", "maximized"}) {
        if (std::string(size) == "maximized") {
            ::PostMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            Settle(1500);
        }
        for (const Shot& shot : shots) {
            Click(window, ControlId::kCmdClean + shot.command);
            Settle(800);
            Save(window, folder + "\\" + size + "-" + shot.name + ".bmp");
        }
        if (std::string(size) == "design")
            ShootRows(window, folder, size);
    }
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    ::WaitForSingleObject(process.hProcess, 5000);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    return 0;
}
