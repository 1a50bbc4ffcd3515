/*
 * Builds the test window over the registry sandbox, with its own copy of the program's Language
 * folder when asked, and drives it as a user or its own controls would. Clicks and list
 * notifications go in as window messages, either sent at once or posted to the queue. Combo boxes
 * and the results list are read back as text. Real mouse input is injected, and the message pump
 * is run afterwards so the window sees it.
 */
#include "support/MainWindowFixture.h"

#include "win/MessagePump.h"

#include "program/ProgramInfo.h"

#include <filesystem>

namespace zarnex::test {

namespace {

// Null when not wanted, so the constructor passes the window an empty program path.
std::unique_ptr<TempFolder> MakeProgramFolder(bool wanted)
{
    if (!wanted)
        return nullptr;
    auto folder = std::make_unique<TempFolder>("Zarnex Program");
    // The bytes are handed over as UTF-8, so a non-ASCII folder name is not read in the ANSI code
    // page.
    const auto utf8 = [](const std::string& s) { return std::filesystem::path(std::u8string(s.begin(), s.end())); };
    std::filesystem::copy(utf8(ProgramFolder() + "\\Language"), utf8(folder->Path() + "\\Language"));
    return folder;
}

} // namespace

// program is declared before window, so it exists when the window is built with its path. The
// message-box callback records the text in messages and returns whatever answer gives for the
// box's type.
MainWindowFixture::MainWindowFixture(bool privateProgramFolder)
    : program(MakeProgramFolder(privateProgramFolder)),
      window(
          [this](HWND, const std::string& text, const std::string&, UINT type) {
              messages.push_back(text);
              return answer(text, type);
          },
          program ? program->Path() : std::string())
{
}

void MainWindowFixture::Click(int id)
{
    ::SendMessageA(window.Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(window.Control(id)));
}

// Posted rather than sent: the click waits in the queue until the window next pumps messages.
void MainWindowFixture::ClickLater(int id)
{
    ::PostMessageA(window.Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(window.Control(id)));
}

std::vector<std::string> MainWindowFixture::Rows()
{
    std::vector<std::string> rows;
    const ResultsList& list = window.Results();
    for (size_t i = 0; i < list.Count(); ++i) {
        const ResultRow& row = list.Row(i);
        rows.push_back(row.Column(0) + "|" + row.Column(1) + "|" + row.Column(2) + "|" + row.Column(3));
    }
    return rows;
}

std::vector<std::string> MainWindowFixture::Entries(int id) const
{
    std::vector<std::string> entries;
    const HWND list = window.Control(id);
    const int count = static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        entries.push_back(ComboText(list, i));
    return entries;
}

std::string MainWindowFixture::Chosen(int id) const
{
    const HWND list = window.Control(id);
    const LRESULT chosen = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
    return chosen == CB_ERR ? std::string() : ComboText(list, static_cast<int>(chosen));
}

void MainWindowFixture::Choose(int id, const std::string& entry)
{
    const auto entries = Entries(id);
    // Every matching entry is selected in turn, so with duplicates the last one stays chosen. With
    // no match the selection is left as it was.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == entry)
            ::SendMessageA(window.Control(id), CB_SETCURSEL, i, 0);
}

void MainWindowFixture::TickAutoClean()
{
    ::SendMessageA(window.Control(ControlId::kChAutoClean), BM_SETCHECK, BST_CHECKED, 0);
}

namespace {

INPUT MouseInput(POINT at, DWORD flags)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Absolute input is scaled to 0..65535 across the primary screen: on a 1920-pixel-wide screen,
    // x = 1919 gives 65535 and x = 959 gives 32750.
    in.mi.dx = at.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = at.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    return in;
}

} // namespace

void MainWindowFixture::PressAndRelease(POINT press, POINT release, Button button)
{
    ::Sleep(::GetDoubleClickTime() + 50);
    const bool left = button == Button::Left;
    INPUT inputs[] = {MouseInput(press, 0), MouseInput(press, left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN),
                      MouseInput(release, 0), MouseInput(release, left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP)};
    ::SendInput(4, inputs, sizeof(INPUT));
    // Injected input reaches the window through its queue later, so about 200 ms of pumping
    // follows before the test looks at the result.
    for (int i = 0; i < 20; ++i) {
        DoEvents();
        ::Sleep(10);
    }
}

void MainWindowFixture::PointerTo(POINT at)
{
    INPUT move = MouseInput(at, 0);
    ::SendInput(1, &move, sizeof(INPUT));
    DoEvents();
}

} // namespace zarnex::test
