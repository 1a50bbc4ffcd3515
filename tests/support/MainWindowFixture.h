#pragma once
// A main window over a sandbox registry, with message boxes answered by the test:
// each text shown is recorded and answered with OK.

#include "app/frmMain.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"
#include "win/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarnex::test {

class MainWindowFixture : public ::testing::Test {
protected:
    RegistrySandbox sandbox;
    TempFolder files;
    std::vector<std::string> messages;
    frmMain window{[this](HWND, const std::string& text, const std::string&, UINT) {
        messages.push_back(text);
        return IDOK;
    }};

    void SetUp() override { ASSERT_TRUE(window.Create(SW_HIDE)); }

    // What a click on the control sends to the window.
    void Click(int id)
    {
        ::SendMessageA(window.Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(window.Control(id)));
    }
    // The same click, handled once the window next looks at its queue (as during a scan).
    void ClickLater(int id)
    {
        ::PostMessageA(window.Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(window.Control(id)));
    }
    void ClickCommand(int index) { Click(ControlId::kCmdClean + index); }

    [[nodiscard]] std::string Text(int id) const { return WindowText(window.Control(id)); }

    // Every row as its four shown columns joined by "|".
    [[nodiscard]] std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        const ResultsList& list = window.Results();
        for (size_t i = 0; i < list.Count(); ++i) {
            const ResultRow& row = list.Row(i);
            rows.push_back(row.Column(0) + "|" + row.Column(1) + "|" + row.Column(2) + "|" + row.Column(3));
        }
        return rows;
    }

    void TickAutoClean()
    {
        ::SendMessageA(window.Control(ControlId::kChAutoClean), BM_SETCHECK, BST_CHECKED, 0);
    }
};

} // namespace zarnex::test
