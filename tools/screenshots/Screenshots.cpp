// Takes pictures of every panel of a running Zarnex, at the design size and
// maximized, for a person to look at. Run by scripts/screenshots inside Wine's
// virtual desktop:  zarnex_screenshots.exe <path of zarnex.exe> <output folder>

#include "app/FormDesign.h"
#include "win/UniqueHandle.h"

#include <windows.h>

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

// The window's picture as a 24-bit BMP file.
void Save(HWND window, const std::string& path)
{
    RECT r;
    ::GetWindowRect(window, &r);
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
    }
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    ::WaitForSingleObject(process.hProcess, 5000);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    return 0;
}
