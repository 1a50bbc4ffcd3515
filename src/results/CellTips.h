#pragma once
// Whole texts for a list's cut-off cells: when the pointer rests on a cell too narrow
// for its text, a tooltip shows all of it. Built on the common tooltip control, so it
// looks and behaves the same on every platform.

#include "win/UniqueHandle.h"

#include <windows.h>

#include <functional>
#include <string>

namespace zarnex {

class CellTips {
public:
    // A cell's text, by row and column.
    using CellText = std::function<std::wstring(int row, int column)>;

    CellTips() = default;
    ~CellTips();
    CellTips(const CellTips&) = delete;
    CellTips& operator=(const CellTips&) = delete;

    // Watches the pointer over a report-view list view.
    void Attach(HWND list, CellText text);

    // What the tip shows for the cell at a point of the list's client area: its
    // whole text when the cell cuts it off, else nothing.
    [[nodiscard]] std::wstring TipAt(POINT client) const;

    [[nodiscard]] HWND Handle() const noexcept { return tip_.get(); }

private:
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self) noexcept;
    static LRESULT CALLBACK TipProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR self) noexcept;
    void PointerAt(POINT client);
    bool PlaceOverCell() const;

    HWND list_ = nullptr;
    UniqueWindow tip_;
    CellText text_;
    int row_ = -1;
    int column_ = -1;
    std::wstring shown_; // the tip's text for the cell under the pointer
};

} // namespace zarnex
