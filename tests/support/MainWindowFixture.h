#pragma once
// A main window over a sandbox registry, with message boxes answered by the test:
// each text shown is recorded and answered by `answer` (OK, or Yes where asked).
// With a private program folder, the window's Language and Backups lie in a
// temporary folder whose name has a space in it.

#include "window/frmMain.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"
#include "win/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zarnex::test {

class MainWindowFixture : public ::testing::Test {
protected:
    explicit MainWindowFixture(bool privateProgramFolder = false);

    RegistrySandbox sandbox;
    TempFolder files;
    std::unique_ptr<TempFolder> program; // the private program folder, when asked for
    std::vector<std::string> messages;
    std::function<int(const std::string& text, UINT type)> answer = [](const std::string&, UINT type) {
        return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    };
    frmMain window;

    void SetUp() override
    {
        // The window of an earlier test in this process posted WM_QUIT as it closed;
        // left in the queue, it would end every wait for a message in this one.
        MSG quit;
        ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        ASSERT_TRUE(window.Create(SW_HIDE));
    }

    // What a click on the control sends to the window.
    void Click(int id);
    // The same click, handled once the window next looks at its queue (as during a scan).
    void ClickLater(int id);
    void ClickCommand(int index) { Click(ControlId::kCmdClean + index); }
    // What the results list sends its window: the notification, its header filled in.
    template <typename Notification>
    void NotifyFromList(Notification& notification, UINT code)
    {
        notification.hdr.hwndFrom = window.Control(ControlId::kCList);
        notification.hdr.idFrom = ControlId::kCList;
        notification.hdr.code = code;
        ::SendMessageA(window.Handle(), WM_NOTIFY, ControlId::kCList, reinterpret_cast<LPARAM>(&notification));
    }

    [[nodiscard]] std::string Text(int id) const { return WindowText(window.Control(id)); }
    // Every row as its four shown columns joined by "|".
    [[nodiscard]] std::vector<std::string> Rows();
    // The entries of a drop-down list, and the one chosen ("" for none).
    [[nodiscard]] std::vector<std::string> Entries(int id) const;
    [[nodiscard]] std::string Chosen(int id) const;
    void Choose(int id, const std::string& entry);

    void TickAutoClean();

    // Real mouse input at screen points: the press, then the release, of the left
    // button or the right. Each press waits out the double-click time, so that none is
    // taken as a double click.
    enum class Button { Left, Right };
    void PressAndRelease(POINT press, POINT release, Button button = Button::Left);
    // The pointer moved to a screen point, as the mouse moves it.
    void PointerTo(POINT at);
};

} // namespace zarnex::test
