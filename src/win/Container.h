#pragma once
// A plain container: a borderless child window filled with one colour that holds
// other controls and passes their notifications on to its parent.

#include "win/BaseWindow.h"
#include "win/UniqueHandle.h"

namespace zarnex {

class Container : public BaseWindow<Container> {
public:
    // Creates the window as a child of parent; false when the platform refuses.
    bool Create(HWND parent, int id, const RECT& bounds, COLORREF background) noexcept;
    // Fills it with another colour from now on (the user chose another scheme).
    void Background(COLORREF background) noexcept;

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    UniqueGdiObject background_;
};

} // namespace zarnex
