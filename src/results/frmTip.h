#pragma once
// The entry detail popup: a small window at the mouse pointer that shows a result in
// full: root key, sub key, value name, the value's data, and why it is listed; and
// offers to ignore the entry from then on. It grows to its size in a short
// animation and stays until the user closes it: Esc, a click on it or on its close
// mark, or another window taken. The keyboard goes back where it came from.

#include "win/BaseWindow.h"
#include "win/UniqueHandle.h"

#include <string>

namespace zarnex {

// What the popup shows.
struct TipEntry {
    std::string Root;
    std::string SubKey;
    std::string ValueName;
    std::string Data;
    std::string Reason;
    // For a key that goes whole: the labels of the value's name and data fields, which
    // then say what goes with it; empty for a value.
    std::string ValueNameLabel;
    std::string DataLabel;
};

class frmTip : public BaseWindow<frmTip> {
public:
    // Timers.
    static constexpr UINT_PTR kGrowTimer = 1;  // eTimer: 1 ms
    static constexpr int kCloseMarkId = 11;     // the picture that closes the popup
    static constexpr int kIgnoreLinkId = 30;    // "Always ignore this entry", a command drawn as a link
    // Sent to the owner, as a WM_COMMAND, when the user asks to ignore the entry.
    static constexpr int kIgnoreCommand = 1190;

    frmTip() = default;
    ~frmTip();

    // Opens the popup with its top-left corner at the screen point (in twips), showing
    // the entry; its labels come from the language file languageFile.
    // Esc closes it and gives the focus to `returnFocus`, when given.
    bool Open(HWND owner, POINT twips, const TipEntry& entry, const std::string& languageFile,
              HWND returnFocus = nullptr);
    void Close() noexcept;
    [[nodiscard]] bool IsOpen() const noexcept { return hwnd_ != nullptr; }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void CreateControls(const TipEntry& entry, const std::string& languageFile);
    void Grow();
    void DrawIgnoreCommand(const DRAWITEMSTRUCT& item) const;

    UniqueGdiObject labelFont_;
    UniqueGdiObject background_;
    UniqueGdiObject picture_;
    UniqueGdiObject closePicture_;
    UniqueGdiObject linkFont_;
    HWND closeMark_ = nullptr;
    HWND dataField_ = nullptr;
    HWND owner_ = nullptr;
    HWND returnFocus_ = nullptr;
};

} // namespace zarnex
