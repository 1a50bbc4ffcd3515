#pragma once
// The program's own push button, drawn in the Windows XP style whatever the system's
// theme: one of five cells of a picture strip (normal, pressed, disabled, hot,
// highlighted) stretched over the whole surface so that its 3-pixel border keeps its
// thickness, with the caption centred on top. It follows the mouse to show the hot
// and pressed looks, and finds the mouse gone by polling the cursor every 10 ms.
// A click is reported to the parent as WM_COMMAND with BN_CLICKED; so is the access
// key marked by "&" in the caption (the dialog manager sends BM_CLICK). Space and
// Enter raise only the key events. The window text is the caption.

#include "win/BaseWindow.h"
#include "win/UniqueHandle.h"

#include <functional>
#include <string>

namespace zarnex {

class xpcmdbutton : public BaseWindow<xpcmdbutton> {
public:
    enum Cell : short { kNormal = 0, kPressed = 1, kDisabled = 2, kHot = 3, kHighlighted = 4 };
    static constexpr UINT_PTR kHoverTimer = 1;

    // The events besides Click, for a host that wants them; X and Y in pixels.
    struct Events {
        std::function<void(short button, short shift, float x, float y)> MouseDown, MouseMove, MouseUp;
        std::function<void()> MouseOut;
        std::function<void(short keyCode, short shift)> KeyDown, KeyUp;
        std::function<void(short keyAscii)> KeyPress;
    };

    bool Create(HWND parent, int id, const RECT& bounds, const std::string& caption, HFONT font) noexcept;

    [[nodiscard]] std::string Caption() const;
    void Caption(const std::string& vData);
    [[nodiscard]] bool Enabled() const noexcept;
    void Enabled(bool New_Enabled);
    void Font(HFONT vData);
    [[nodiscard]] long State() const noexcept { return state_; }
    void State(long vData);

    Events& On() noexcept { return events_; }

    // The cell shown now.
    [[nodiscard]] short ShownCell() const noexcept { return shownCell_; }

    // Paints one cell of the strip over a surface of W x H pixels, by the nine pieces.
    void RenderCell(HDC dc, short cell, int W, int H) const;

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Click();
    void PaintCell(short cell);
    void PaintResting();
    void HoverCheck();
    void OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] SIZE ClientSize() const noexcept;
    void Paint(HDC dc);

    std::wstring caption_;
    HFONT font_ = nullptr; // owned by the host
    long state_ = 0;
    short restingCell_ = kNormal;
    short shownCell_ = kNormal;
    bool pressed_ = false; // the left button went down over the button
    Events events_;
    UniqueGdiObject strip_;
    UniqueMemoryDc surfaceDc_; // the retained surface: the last cell painted
    UniqueGdiObject surface_;
    HGDIOBJ surfaceOld_ = nullptr;
    SIZE surfaceSize_{};
};

} // namespace zarnex
