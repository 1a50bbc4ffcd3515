// The entry popup, opened and closed as the main window does it.

#include "results/frmTip.h"
#include "program/ProgramInfo.h"
#include "win/UniqueHandle.h"
#include "support/MainWindowFixture.h"
#include "win/MessagePump.h"
#include "win/Twips.h"

#include <commctrl.h>

namespace zarnex {
namespace {

using test::RegistrySandbox;

// Fixture for the entry popup: it starts each test from a scan with two rows, row 0 an empty
// extension key and row 1 a value that names a missing program.
class frmTipTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // An extension key with nothing under it, listed as a key row.
        RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
        RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\App", "path", files.Path() + "\\gone.exe");
        ClickCommand(0);
        // The tests below rely on exactly these two rows and their order, so any other count stops
        // the test here.
        ASSERT_EQ(window.Results().Count(), 2u);
    }

    void Select(int row)
    {
        // Selects and focuses the row but leaves any other row's state as it was.
        ListView_SetItemState(window.Control(ControlId::kCList), row, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
    }

    // What the list sends when a mouse button is released over it.
    void Release(UINT code)
    {
        NMITEMACTIVATE click{};
        // The notification names no item, so the popup's entry can only come from the list's
        // selection.
        click.iItem = -1;
        NotifyFromList(click, code);
    }

    // Null whenever no popup is open; the closing tests rely on this.
    HWND Tip() const { return window.Tip() ? window.Tip()->Handle() : nullptr; }

    static void Settle()
    {
        // Several passes give the messages that a closing event leaves queued time to run before
        // the test checks.
        for (int i = 0; i < 5; ++i)
            DoEvents();
    }

    std::string FieldText(int index) const
    {
        // The three read-only fields, in order: root, sub key, value name.
        std::vector<HWND> fields;
        for (HWND child = ::FindWindowExA(Tip(), nullptr, "EDIT", nullptr); child;
             child = ::FindWindowExA(Tip(), child, "EDIT", nullptr))
            fields.push_back(child);
        return index < static_cast<int>(fields.size()) ? WindowText(fields[static_cast<size_t>(index)]) : "<none>";
    }
};

TEST_F(frmTipTest, OpensAtThePointerWithTheSelectedEntry)
{
    ::SetCursorPos(100, 200);
    Select(1);
    Release(NM_RCLICK);
    ASSERT_NE(Tip(), nullptr);
    RECT r;
    ::GetWindowRect(Tip(), &r);
    // At 96 dpi (15 twips per pixel), 1550 and 3100 twips are about 103 and 207 pixels: just right
    // of and below the pointer at 100,200.
    EXPECT_EQ(r.left, TwipsToPixels(1550));
    EXPECT_EQ(r.top, TwipsToPixels(3100));
    EXPECT_EQ(FieldText(0), "HKEY_CURRENT_USER");
    EXPECT_EQ(FieldText(1), "Software\\App");
    EXPECT_EQ(FieldText(2), "path");

    // A key row says what goes with the key, not a value's name.
    Select(0);
    Release(NM_RCLICK);
    // A key row's third field counts what goes with the key; this key holds no values and no sub
    // keys.
    EXPECT_EQ(FieldText(2), "values: 0, keys below it: 0");
}

TEST_F(frmTipTest, GrowsToItsFullWidthAndStaysUntilTheUserClosesIt)
{
    Select(0);
    Release(NM_RCLICK);
    ASSERT_NE(Tip(), nullptr);
    const DWORD start = ::GetTickCount();
    RECT r{};
    // Polls for up to five seconds while the popup widens; the loop ends on width or timeout, and
    // the checks below tell which it was.
    do {
        DoEvents();
        ::Sleep(1);
        ::GetWindowRect(Tip(), &r);
    } while (r.right - r.left < TwipsToPixels(6700) && ::GetTickCount() - start < 5000);
    EXPECT_GE(r.right - r.left, TwipsToPixels(6700));
    // Allows up to 280 twips past the full width, plus one pixel for rounding in the conversion.
    EXPECT_LT(r.right - r.left, TwipsToPixels(6700 + 280) + 1);
    // KillTimer fails when the window has no timer with that id, so FALSE shows that growing had
    // already stopped.
    EXPECT_FALSE(::KillTimer(Tip(), frmTip::kGrowTimer)) << "growing should have stopped";
    // No timer closes it: a user reading it keeps it.
    for (UINT_PTR timer = 1; timer < 16; ++timer)
        EXPECT_FALSE(::KillTimer(Tip(), timer)) << timer;
}

TEST_F(frmTipTest, EveryClosingEventClosesIt)
{
    const std::vector<std::pair<const char*, std::function<void()>>> closers = {
        {"click on the popup", [&] { ::SendMessageA(Tip(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2)); }},
        {"click on the close mark",
         [&] {
             const HWND mark = ::GetDlgItem(Tip(), frmTip::kCloseMarkId);
             ::SendMessageA(Tip(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(mark), STN_CLICKED),
                            reinterpret_cast<LPARAM>(mark));
         }},
        {"losing the focus", [&] { ::SendMessageA(Tip(), WM_ACTIVATE, WA_INACTIVE, 0); }},
        {"left release over the list", [&] { Release(NM_CLICK); }},
        {"a command button", [&] { ClickCommand(6); }},
    };
    // Each closer gets a freshly opened popup, so one event's effect cannot hide another's.
    for (const auto& [name, close] : closers) {
        SCOPED_TRACE(name);
        Select(0);
        Release(NM_RCLICK);
        ASSERT_NE(Tip(), nullptr);
        close();
        Settle();
        EXPECT_EQ(Tip(), nullptr);
    }
}

TEST_F(frmTipTest, ASecondRightClickReplacesThePopup)
{
    Select(0);
    Release(NM_RCLICK);
    const HWND first = Tip();
    Select(1);
    Release(NM_RCLICK);
    EXPECT_NE(Tip(), nullptr);
    // Passes if the first popup is gone, or if its handle is the current popup; it fails only when
    // a second live window remains.
    EXPECT_FALSE(::IsWindow(first) && first != Tip());
    EXPECT_EQ(FieldText(1), "Software\\App");
    int popups = 0;
    // Counts every top-level window of the popup's class, not just the one the main window holds.
    for (HWND w = ::FindWindowExA(nullptr, nullptr, "ZarnexTip", nullptr); w;
         w = ::FindWindowExA(nullptr, w, "ZarnexTip", nullptr))
        ++popups;
    EXPECT_EQ(popups, 1);
}

// Each label's text, in every language shipped, within its box at 96 and 144 dpi (the
// box and the font scaled as the popup scales them): a label that wraps to more lines
// than its box holds loses the last ones.
TEST_F(frmTipTest, EveryLabelFitsInEveryShippedLanguage)
{
    const std::string folder = ProgramFolder() + "\\Language\\";
    WIN32_FIND_DATAA found;
    const UniqueFindHandle search(::FindFirstFileA((folder + "*.lng").c_str(), &found));
    // Fails when the folder holds no language file, so the loop always has at least one file to
    // check.
    ASSERT_TRUE(search);
    const UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    do {
        SCOPED_TRACE(found.cFileName);
        // A popup opened apart from the main window, with a made-up entry and one language file.
        frmTip tip;
        ASSERT_TRUE(tip.Open(window.Handle(), POINT{0, 0}, TipEntry{"HKEY_CURRENT_USER", "Software", "v", "d", "r", {}, {}},
                             folder + found.cFileName));
        int labels = 0;
        for (HWND child = ::GetWindow(tip.Handle(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            char className[16] = "";
            ::GetClassNameA(child, className, sizeof className);
            const std::wstring text = Widen(WindowText(child));
            // Pictures have no text and the fields are edits; neither is measured.
            if (text.empty() || ::lstrcmpiA(className, "EDIT") == 0)
                continue; // a picture or a field
            ++labels;
            LOGFONTW design{};
            ::GetObjectW(reinterpret_cast<HGDIOBJ>(::SendMessageW(child, WM_GETFONT, 0, 0)), sizeof design, &design);
            RECT box96{};
            ::GetClientRect(child, &box96);
            for (const int dpi : {96, 144}) {
                SCOPED_TRACE(dpi);
                LOGFONTW scaled = design;
                // Scales the font and the box alike; at 144 dpi a height of -16 becomes -24 and a
                // box 100 pixels wide becomes 150.
                scaled.lfHeight = ::MulDiv(design.lfHeight, dpi, 96);
                const UniqueGdiObject font(::CreateFontIndirectW(&scaled));
                const RECT box{0, 0, ::MulDiv(box96.right, dpi, 96), ::MulDiv(box96.bottom, dpi, 96)};
                // DT_CALCRECT keeps the given width and moves the bottom to the wrapped text's
                // height; the right edge grows only when one word is wider than the box.
                RECT needed = box;
                const HGDIOBJ old = ::SelectObject(dc.get(), font.get());
                ::DrawTextW(dc.get(), text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
                ::SelectObject(dc.get(), old);
                EXPECT_LE(needed.bottom, box.bottom) << Narrow(text);
                EXPECT_LE(needed.right, box.right) << Narrow(text);
            }
        }
        // The count guards against a label silently going missing from the popup.
        EXPECT_EQ(labels, 6); // five labels and the command
    } while (::FindNextFileA(search.get(), &found));
}

} // namespace
} // namespace zarnex
