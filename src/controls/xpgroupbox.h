#pragma once
// The program's frame: a container drawn as a thin light-grey rectangle with rounded
// corners, its top line running through the middle of a blue title at the top left.

#include "win/BaseWindow.h"
#include "win/UniqueHandle.h"

#include <string>

namespace zarnex {

class xpgroupbox : public BaseWindow<xpgroupbox> {
public:
    bool Create(HWND parent, int id, const RECT& bounds, const std::string& caption, HFONT font) noexcept;

    [[nodiscard]] std::string Caption() const;
    void Caption(const std::string& vData);
    [[nodiscard]] COLORREF BackColor() const noexcept { return backColor_; }
    void BackColor(COLORREF vData);
    void Font(HFONT vData);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Paint(HDC dc);

    std::wstring caption_;
    HFONT font_ = nullptr; // owned by the host
    COLORREF backColor_ = RGB(255, 255, 0);
    UniqueGdiObject backBrush_;
};

} // namespace zarnex
