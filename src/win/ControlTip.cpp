/*
 * Creates the tooltip on the first Show and only updates its text afterwards. The tool is
 * identified by the control's handle and its parent, so these must match between adding and
 * updating.
 */
#include "win/ControlTip.h"

#include "win/Text.h"

#include <commctrl.h>

namespace zarnex {

void ControlTip::Show(HWND control, const std::string& text)
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes uId the control's handle. TTF_SUBCLASS lets the tip watch the control's
    // mouse itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = ::GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    if (!tip_) {
        tip_.reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr));
        // When creation fails nothing is shown, and the next call tries again.
        if (!tip_)
            return;
        text_ = Widen(text);
        tool.lpszText = text_.data();
        ::SendMessageW(tip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    text_ = Widen(text);
    tool.lpszText = text_.data();
    ::SendMessageW(tip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace zarnex
