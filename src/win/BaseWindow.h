#pragma once
// The base of every window class of the program: one static window procedure that
// finds the C++ object from lpCreateParams at WM_NCCREATE, keeps it in GWLP_USERDATA
// and hands every message to the object's HandleMessage. No exception leaves it.

#include <windows.h>

namespace zarnex {

template <typename Derived>
class BaseWindow {
public:
    [[nodiscard]] HWND Handle() const noexcept { return hwnd_; }

protected:
    BaseWindow() = default;
    ~BaseWindow() = default;
    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;

    // Registers the class once per process; later calls find it registered.
    static bool RegisterWindowClass(const char* className, UINT style, HBRUSH background, HCURSOR cursor,
                                    HICON icon = nullptr) noexcept
    {
        const HINSTANCE instance = ::GetModuleHandleA(nullptr);
        WNDCLASSEXA existing{};
        existing.cbSize = sizeof existing;
        if (::GetClassInfoExA(instance, className, &existing))
            return true;
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = style;
        wc.lpfnWndProc = &BaseWindow::WindowProc;
        wc.hInstance = instance;
        wc.hCursor = cursor ? cursor : ::LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.hIconSm = icon;
        wc.lpszClassName = className;
        return ::RegisterClassExA(&wc) != 0;
    }

    HWND CreateWindowFor(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                         int width, int height, HWND parent, HMENU menuOrId) noexcept
    {
        return ::CreateWindowExA(exStyle, className, title, style, x, y, width, height, parent, menuOrId,
                                 ::GetModuleHandleA(nullptr), static_cast<Derived*>(this));
    }

    // What the derived class does not handle.
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept
    {
        return ::DefWindowProcA(hwnd_, message, wParam, lParam);
    }

    HWND hwnd_ = nullptr;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept
    {
        Derived* self = nullptr;
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            self = static_cast<Derived*>(create->lpCreateParams);
            self->hwnd_ = hwnd;
            ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        } else {
            self = reinterpret_cast<Derived*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        }
        if (self == nullptr)
            return ::DefWindowProcA(hwnd, message, wParam, lParam);

        LRESULT result = 0;
        try {
            result = self->HandleMessage(message, wParam, lParam);
        } catch (...) {
            // A handler that failed (out of memory, in practice) loses its one
            // message; the window and the program go on.
            result = ::DefWindowProcA(hwnd, message, wParam, lParam);
        }
        if (message == WM_NCDESTROY) {
            ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            self->hwnd_ = nullptr;
        }
        return result;
    }
};

} // namespace zarnex
