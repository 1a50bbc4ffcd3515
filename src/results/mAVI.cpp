#include "results/mAVI.h"

#include "win/UniqueHandle.h"

#include <commctrl.h>

#include <cmath>

namespace zarnex {

namespace {

struct Animation {
    bool registered = false;
    UniqueWindow window;
    UniqueModule clipLibrary;
};

Animation& Current()
{
    static Animation animation;
    return animation;
}

// Halves round to the even neighbour.
int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

void RegisterAnimateClass(DWORD flags)
{
    Current().registered = true;
    INITCOMMONCONTROLSEX icc{sizeof icc, flags};
    if (!::InitCommonControlsEx(&icc))
        ::InitCommonControls();
}

void OpenAnimation(HWND parent, const std::string& source, long resource, bool centre, bool autoplay)
{
    Animation& animation = Current();
    if (!animation.registered)
        RegisterAnimateClass(ICC_ANIMATE_CLASS);
    // Another library's clip shows through to its host where it is transparent; the
    // program's own is drawn on the white of its box already.
    const DWORD style = WS_CHILD | WS_VISIBLE | (source.empty() && resource != 0 ? 0 : ACS_TRANSPARENT) |
                        (autoplay ? ACS_AUTOPLAY : 0);

    animation.window.reset();
    animation.clipLibrary.reset();

    LRESULT opened = 0;
    if (resource != 0) {
        // The program's own clip, or one of another library.
        HINSTANCE module = ::GetModuleHandleA(nullptr);
        if (!source.empty()) {
            animation.clipLibrary.reset(::LoadLibraryA(source.c_str()));
            module = animation.clipLibrary.get();
        }
        if (module) {
            animation.window.reset(::CreateWindowExA(0, ANIMATE_CLASSA, "", style, 0, 0, 0, 0, parent, nullptr,
                                                     module, nullptr));
            if (animation.window)
                opened = ::SendMessageA(animation.window.get(), ACM_OPENA, 0, resource);
        }
    } else {
        animation.window.reset(::CreateWindowExA(0, ANIMATE_CLASSA, "", style, 0, 0, 0, 0, parent, nullptr,
                                                 ::GetModuleHandleA(nullptr), nullptr));
        if (animation.window)
            opened = ::SendMessageA(animation.window.get(), ACM_OPENA, 0, reinterpret_cast<LPARAM>(source.c_str()));
    }

    if (opened != 0 && animation.window) {
        if (centre)
            CenterAnimation(parent);
        // Without autoplay, a play request of frame 0 alone: it shows and nothing
        // moves. With autoplay the clip already loops over all its frames; a play
        // request then would stop that loop on Wine, so none is made.
        if (!autoplay)
            ::SendMessageA(animation.window.get(), ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0));
        return;
    }
    animation.window.reset();
    animation.clipLibrary.reset();
}

void CenterAnimation(HWND parent)
{
    const HWND window = Current().window.get();
    if (window == nullptr)
        return;
    RECT host;
    RECT clip;
    ::GetWindowRect(parent, &host);
    ::GetWindowRect(window, &clip);
    const int width = clip.right - clip.left;
    const int height = clip.bottom - clip.top;
    const int x = RoundHalfEven(((host.right - host.left) - width) / 2.0);
    const int y = RoundHalfEven(((host.bottom - host.top) - height) / 2.0);
    ::MoveWindow(window, x, y, width, height, TRUE);
}

void CloseAnimation()
{
    Animation& animation = Current();
    if (animation.window) {
        ::SendMessageA(animation.window.get(), ACM_STOP, 0, 0);
        ::SendMessageA(animation.window.get(), ACM_OPENA, 0, 0);
        animation.window.reset();
    }
    animation.clipLibrary.reset();
}

HWND AnimationWindow() noexcept
{
    return Current().window.get();
}

} // namespace zarnex
