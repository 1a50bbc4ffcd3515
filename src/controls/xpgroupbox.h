#pragma once
// The program's frame: a container drawn as a thin light-grey rectangle with rounded
// corners, its top line running through the middle of a blue title at the top left,
// in the Windows XP style. Controls inside it move with it; their notifications go
// on to the parent. It redraws itself completely on every resize and on every change
// of its caption, colour or font.

#include "win/BaseWindow.h"
#include "win/UniqueHandle.h"

#include <string>

namespace zarnex {

class xpgroupbox : public BaseWindow<xpgroupbox> {
public:
    static constexpr int kTitleLeft = 15;

    bool Create(HWND parent, int id, const RECT& bounds, const std::string& caption, HFONT font) noexcept;

    [[nodiscard]] std::string Caption() const;
    void Caption(const std::string& vData);
    [[nodiscard]] COLORREF BackColor() const noexcept { return backColor_; }
    void BackColor(COLORREF vData);
    [[nodiscard]] bool Enabled() const noexcept;
    void Enabled(bool New_Enabled);
    void Font(HFONT vData);

    // The title's place on the box, in pixels.
    [[nodiscard]] RECT TitleRect() const;

    // Draws the box as it looks into dc (its client area's size).
    void DrawFrame(HDC dc);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::wstring caption_;
    HFONT font_ = nullptr; // owned by the host
    COLORREF backColor_ = RGB(255, 255, 0); // a new box is yellow until told otherwise
    UniqueGdiObject backBrush_;
    UniqueGdiObject frame_;
};

} // namespace zarnex
