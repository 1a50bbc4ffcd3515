#pragma once
// The main window: the menu of panels, the results list, the backup and options
// panels, the About panel. Its load handler is the program's start-up.

#include "app/FormDesign.h"
#include "controls/xpgroupbox.h"
#include "lang/cINI.h"
#include "registry/RegistryRoutines.h"
#include "win/BaseWindow.h"
#include "win/Container.h"
#include "win/UniqueHandle.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zarnex {

class frmMain : public BaseWindow<frmMain> {
public:
    frmMain();
    ~frmMain();

    // Creates the window and its controls and runs the load handler; the window is
    // shown with nCmdShow. False when the window cannot be created.
    bool Create(int nCmdShow);

    [[nodiscard]] HWND Control(int id) const noexcept;
    [[nodiscard]] const cINI& Ini() const noexcept { return ini_; }
    [[nodiscard]] const std::string& ProgramFolder() const noexcept { return programFolder_; }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void CreateControls();
    HWND CreateControl(const ControlDesign& design, HWND parent);
    [[nodiscard]] HFONT FontFor(FontDesign font) const noexcept;
    void Form_Load();
    void SetColumnWidths(const std::array<double, 4>& twips);
    void chAutoClean_Click();
    void OnCommand(int id, int code);
    RegistryRoutines& Registry();

    std::string programFolder_;
    std::map<int, HWND> controls_;
    std::vector<std::unique_ptr<xpgroupbox>> groupBoxes_;
    std::vector<std::unique_ptr<Container>> frames_;
    std::array<UniqueGdiObject, 5> fonts_;
    cINI ini_;
    std::unique_ptr<RegistryRoutines> registry_;
    bool bScanning_ = false;
};

} // namespace zarnex
