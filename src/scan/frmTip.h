#pragma once
// The entry detail popup: a small window at the mouse pointer that shows a result's
// root key, sub key and value name in full. It grows to its size in a short
// animation, closes by itself seven seconds later, and closes at once on a click
// on it, on its close mark, or when it loses the focus.

#include "win/BaseWindow.h"
#include "win/UniqueHandle.h"

#include <string>

namespace zarnex {

class frmTip : public BaseWindow<frmTip> {
public:
    // Timers.
    static constexpr UINT_PTR kGrowTimer = 1;  // eTimer: 1 ms
    static constexpr UINT_PTR kCloseTimer = 2; // Timer: 7000 ms
    static constexpr int kCloseMarkId = 11;     // the picture that closes the popup

    frmTip() = default;
    ~frmTip();

    // Opens the popup with its top-left corner at the screen point (in twips), showing
    // the three texts; its labels come from the language file languageFile.
    bool Open(HWND owner, POINT twips, const std::string& root, const std::string& subKey,
              const std::string& valueName, const std::string& languageFile);
    void Close() noexcept;
    [[nodiscard]] bool IsOpen() const noexcept { return hwnd_ != nullptr; }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void CreateControls(const std::string& root, const std::string& subKey, const std::string& valueName,
                        const std::string& languageFile);
    void Grow();

    UniqueGdiObject labelFont_;
    UniqueGdiObject white_;
    UniqueGdiObject picture_;
    UniqueGdiObject closePicture_;
    HWND closeMark_ = nullptr;
};

} // namespace zarnex
