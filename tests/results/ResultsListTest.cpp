// The results list as a user meets it: ticks that show, a reason for every row,
// whole texts, sorting, the keyboard, and entries the user keeps.

#include "console/CommandLine.h"
#include "program/Settings.h"
#include "entries/EntryKinds.h"
#include "results/frmTip.h"
#include "support/MainWindowFixture.h"
#include "win/MessagePump.h"

#include <commctrl.h>

#include <algorithm>
#include <set>

namespace zarnex {
namespace {

using test::RegistrySandbox;
namespace Id = ControlId;

class ResultsListTest : public test::MainWindowFixture {
protected:
    HWND List() const { return window.Control(Id::kCList); }

    // Scans a registry with the given values under HKEY_CURRENT_USER\Software\App,
    // each naming a missing program.
    void ScanValues(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\App", name,
                                       files.Path() + "\\" + name + ".exe");
        ClickCommand(0);
    }

    void Select(int row)
    {
        ListView_SetItemState(List(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_SetItemState(List(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < window.Results().Count(); ++i)
            names.push_back(window.Results().Row(i).ValueName);
        return names;
    }

    // The pixels of the box at the start of a row, as the list draws them.
    std::vector<COLORREF> BoxPixels(int row)
    {
        RECT client{};
        ::GetClientRect(List(), &client);
        const HDC screen = ::GetDC(nullptr);
        const UniqueMemoryDc dc(::CreateCompatibleDC(screen));
        const UniqueGdiObject bitmap(::CreateCompatibleBitmap(screen, client.right, client.bottom));
        ::ReleaseDC(nullptr, screen);
        const HGDIOBJ old = ::SelectObject(dc.get(), bitmap.get());
        ::SendMessageA(List(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT | PRF_ERASEBKGND);
        RECT item{};
        ListView_GetItemRect(List(), row, &item, LVIR_BOUNDS);
        const int size = ::GetSystemMetrics(SM_CXSMICON);
        std::vector<COLORREF> pixels;
        for (int y = item.top; y < item.top + size && y < item.bottom; ++y)
            for (int x = item.left; x < item.left + size; ++x)
                pixels.push_back(::GetPixel(dc.get(), x, y));
        ::SelectObject(dc.get(), old);
        return pixels;
    }

    // Pixels drawn darker than the list's white background: a box's frame, a mark.
    static int DarkPixels(const std::vector<COLORREF>& pixels)
    {
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](COLORREF c) {
            return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 200;
        }));
    }
};

TEST_F(ResultsListTest, TickedAndUntickedRowsShowTheirBoxes)
{
    ScanValues({"a", "b"});
    ASSERT_EQ(window.Results().Count(), 2u);
    window.Results().SetTicked(1, true);
    const std::vector<COLORREF> unticked = BoxPixels(0);
    const std::vector<COLORREF> ticked = BoxPixels(1);

    // Each shows a box (its frame is dark), the ticked one a mark besides.
    EXPECT_GT(DarkPixels(unticked), 8);
    EXPECT_GT(DarkPixels(ticked), DarkPixels(unticked) + 3);
    EXPECT_NE(unticked, ticked);
    // Select All ticks them all: both rows now look ticked.
    ClickCommand(4);
    EXPECT_EQ(BoxPixels(0), BoxPixels(1));
    EXPECT_EQ(BoxPixels(0), ticked);
}

// A click on a row's text selects it, to read why it is listed; only a click on its
// box ticks it.
TEST_F(ResultsListTest, AClickOnARowsTextSelectsWithoutTicking)
{
    ScanValues({"a", "b"});
    ::ShowWindow(window.Handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(window.Handle());
    DoEvents();
    const auto atScreen = [&](POINT point) {
        ::ClientToScreen(List(), &point);
        return point;
    };
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(column);
        RECT cell{};
        ListView_GetSubItemRect(List(), 1, column, LVIR_LABEL, &cell);
        const POINT middle = atScreen({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
        PressAndRelease(middle, middle);
        EXPECT_EQ(window.Results().Selected(), std::optional<size_t>(1));
        EXPECT_FALSE(window.Results().Row(0).Ticked || window.Results().Row(1).Ticked);
    }
    // The box at the start of the row.
    RECT label{};
    ListView_GetSubItemRect(List(), 1, 0, LVIR_LABEL, &label);
    RECT icon{};
    ListView_GetItemRect(List(), 1, &icon, LVIR_ICON);
    const POINT box = atScreen({icon.left - ::GetSystemMetrics(SM_CXSMICON) / 2, (label.top + label.bottom) / 2});
    PressAndRelease(box, box);
    EXPECT_TRUE(window.Results().Row(1).Ticked);
    EXPECT_FALSE(window.Results().Row(0).Ticked);
}

TEST_F(ResultsListTest, EveryRowSaysWhyItIsListedInBothLanguages)
{
    const std::string missing = files.Path() + "\\missing.exe";
    struct Case {
        HKEY root;
        std::string key;
        EntryKind kind;
    };
    const std::vector<Case> cases = {
        {HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", EntryKind::StartupProgram},
        {HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App", EntryKind::UninstallEntry},
        {HKEY_LOCAL_MACHINE, "Software\\Classes\\App.Doc\\shell\\open\\command", EntryKind::FileType},
        {HKEY_CURRENT_USER, "Software\\Classes\\appmeeting\\shell\\open\\command", EntryKind::UrlProtocol},
        {HKEY_CURRENT_USER, "Software\\Classes\\Applications\\app.exe\\shell\\open\\command", EntryKind::OpenWith},
        {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\app.exe",
         EntryKind::ApplicationPath},
        {HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID\\{1}\\InprocServer32", EntryKind::ComClass},
        {HKEY_LOCAL_MACHINE, "Software\\Classes\\TypeLib\\{2}\\1.0\\0\\win64", EntryKind::TypeLibrary},
        {HKEY_LOCAL_MACHINE, "Software\\Classes\\Icon.Doc\\DefaultIcon", EntryKind::Icon},
        {HKEY_CURRENT_USER, "AppEvents\\Schemes\\Apps\\.Default\\Notify\\.Current", EntryKind::Sound},
        {HKEY_LOCAL_MACHINE, "Software\\Vendor\\App", EntryKind::OtherValue},
    };
    for (const Case& c : cases)
        RegistrySandbox::SetString(c.root, c.key, "", missing);
    // "appmeeting:" links: a protocol, by its mark.
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Classes\\appmeeting", "URL Protocol", "");
    // A file type that still opens keeps its broken icon apart.
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Classes\\Icon.Doc\\shell\\open\\command", "",
                               files.WriteFile("viewer.exe"));
    RegistrySandbox::SetDword(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
                              files.Path() + "\\shared.dll", 1);
    // WinHelp's index: a help file's name, and the folder it lies in.
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\Help", "app.hlp", files.Path());
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, ".abc");
    ClickCommand(0);

    std::set<EntryKind> kinds;
    for (size_t i = 0; i < window.Results().Count(); ++i) {
        const ResultRow& row = window.Results().Row(i);
        kinds.insert(row.Type);
        // Its row, or the row of the leftover key that holds it.
        for (const Case& c : cases) {
            if (c.key == row.KeyPath || c.key.rfind(row.KeyPath + "\\", 0) == 0) {
                EXPECT_EQ(row.Type, c.kind) << c.key;
            }
        }
    }
    EXPECT_EQ(kinds.size(), cases.size() + 3); // and a shared DLL, a help file, an empty extension

    // Selecting a row, by mouse or keyboard, says why in the status bar.
    const HWND status = window.Control(Id::kStatusBar);
    for (size_t i = 0; i < window.Results().Count(); ++i) {
        const ResultRow& row = window.Results().Row(i);
        Select(static_cast<int>(i));
        if (row.Kind == RowKind::Key && row.Root == HKEY_CLASSES_ROOT) {
            EXPECT_EQ(WindowText(status), "Empty file extension: .abc holds nothing");
        } else if (row.Type == EntryKind::StartupProgram) {
            EXPECT_EQ(WindowText(status), "Startup program: " + missing + " does not exist");
        } else if (row.Type == EntryKind::SharedDll) {
            EXPECT_EQ(WindowText(status), "Shared DLL: " + files.Path() + "\\shared.dll does not exist");
        }
    }

    // A row's reason belongs with the list: another panel reads Ready.
    ClickCommand(2);
    EXPECT_EQ(WindowText(status), "Ready");

    // Every kind has its own words in each language file.
    for (const char* language : {"English.lng", "Russian.lng"}) {
        cINI ini;
        ini.INIFile(window.ProgramFolder() + "\\Language\\" + language);
        std::set<std::string> words;
        for (int kind = 0; kind <= static_cast<int>(EntryKind::OtherValue); ++kind) {
            const std::string text = ini.GetValue("Main", NameOf(static_cast<EntryKind>(kind)).LanguageKey);
            EXPECT_FALSE(text.empty()) << language << " " << kind;
            words.insert(text);
        }
        EXPECT_EQ(words.size(), static_cast<size_t>(EntryKind::OtherValue) + 1) << language;
        for (const char* key : {"75", "76"})
            EXPECT_NE(ini.GetValue("Main", key).find("%1"), std::string::npos) << language << " " << key;
    }
}

TEST_F(ResultsListTest, AHeadingSortsTheRowsAndTicksStayWithThem)
{
    ScanValues({"b", "c", "a"});
    ASSERT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"})); // as the registry lists them
    window.Results().SetTicked(1, true); // "b"
    Select(1);

    const auto clickHeading = [&](int column) {
        NMLISTVIEW click{};
        click.iItem = -1;
        click.iSubItem = column;
        NotifyFromList(click, LVN_COLUMNCLICK);
    };
    const auto arrow = [&](int column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        ::SendMessageW(ListView_GetHeader(List()), HDM_GETITEMW, static_cast<WPARAM>(column),
                       reinterpret_cast<LPARAM>(&item));
        return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
    };
    clickHeading(2);
    clickHeading(2); // again: the other way
    EXPECT_EQ(Names(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(arrow(2), HDF_SORTDOWN);
    EXPECT_EQ(arrow(1), 0);
    EXPECT_TRUE(window.Results().Row(1).Ticked);
    EXPECT_EQ(window.Results().Selected(), std::optional<size_t>(1));

    clickHeading(3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(arrow(3), HDF_SORTUP);
    EXPECT_EQ(arrow(2), 0);


    // Removal works on the order shown: the ticked row goes, whatever its place.
    clickHeading(2);
    clickHeading(2);
    ClickCommand(5);
    EXPECT_EQ(Names(), (std::vector<std::string>{"c", "a"}));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, "Software\\App", "b"));

    // The Kind column sorts too, and the arrow stays through a change of language.
    clickHeading(4);
    EXPECT_EQ(arrow(4), HDF_SORTUP);
    EXPECT_EQ(arrow(2), 0);
    ClickCommand(2);
    Choose(Id::kLangCombo, "Russian");
    Click(Id::kCmdLang);
    EXPECT_EQ(arrow(4), HDF_SORTUP);
}

TEST_F(ResultsListTest, RowsFoundShowWithinAQuarterSecondInViewAndWithinASecondBelowIt)
{
    ResultsList& list = window.Results();
    const auto shown = [&] { return static_cast<size_t>(ListView_GetItemCount(List())); };
    const auto append = [&] {
        const std::string name = std::to_string(list.Count()) + ".v";
        list.Append(ResultRow{RowKind::Value, HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "Software\\App", name,
                              files.Path() + "\\" + name + ".exe", false, EntryKind::OtherValue});
    };
    // Into view: a quarter second after the last one shown, the next shows at once.
    list.Flush();
    ::Sleep(300);
    append();
    EXPECT_EQ(shown(), list.Count());

    // Below the view only the scroll bar would change: the list is told once a second.
    for (int i = ListView_GetCountPerPage(List()) + 5; i > 0; --i)
        append();
    list.Flush();
    ASSERT_EQ(shown(), list.Count());
    ::Sleep(300);
    append();
    EXPECT_EQ(shown(), list.Count() - 1);
    ::Sleep(800);
    list.ShowArrivals(); // as the window's timer does during a scan
    EXPECT_EQ(shown(), list.Count());
}

TEST_F(ResultsListTest, SpaceTicksAndUnticksTheSelectedRow)
{
    ScanValues({"a", "b"});
    ::SetFocus(List());
    Select(1);
    const auto press = [&](WORD key) {
        NMLVKEYDOWN down{};
        down.wVKey = key;
        NotifyFromList(down, LVN_KEYDOWN);
    };
    press(VK_SPACE);
    EXPECT_FALSE(window.Results().Row(0).Ticked);
    EXPECT_TRUE(window.Results().Row(1).Ticked);
    press(VK_SPACE);
    EXPECT_FALSE(window.Results().Row(1).Ticked);
    // The arrow keys move the selection as in any list.
    ::SendMessageA(List(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(window.Results().Selected(), std::optional<size_t>(0));
}

TEST_F(ResultsListTest, TickingARowTicksTheRowsItGoesWith)
{
    // A program's file type whose program is gone, and the extension that names it: the
    // extension goes only with its file type.
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Classes\\.zq", "", "zqfile");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Classes\\zqfile\\shell\\open\\command", "",
                               "\"" + files.Path() + "\\gone\\zq.exe\" \"%1\"");
    ClickCommand(0);
    const auto rowOf = [&](const std::string& keyEnd) -> int {
        for (size_t i = 0; i < window.Results().Count(); ++i) {
            const std::string& path = window.Results().Row(i).KeyPath;
            if (path.size() >= keyEnd.size() && path.compare(path.size() - keyEnd.size(), keyEnd.size(), keyEnd) == 0)
                return static_cast<int>(i);
        }
        return -1;
    };
    const int extension = rowOf("\\.zq");
    const int type = rowOf("\\zqfile");
    ASSERT_GE(extension, 0);
    ASSERT_GE(type, 0);
    ClickCommand(4 + 2); // Unselect All
    ::SetFocus(List());
    Select(extension);
    NMLVKEYDOWN space{};
    space.wVKey = VK_SPACE;
    NotifyFromList(space, LVN_KEYDOWN);
    EXPECT_TRUE(window.Results().Row(static_cast<size_t>(extension)).Ticked);
    EXPECT_TRUE(window.Results().Row(static_cast<size_t>(type)).Ticked);

    // The file type unticked by hand: the extension stays, and the user is told why.
    Select(type);
    NotifyFromList(space, LVN_KEYDOWN);
    ASSERT_FALSE(window.Results().Row(static_cast<size_t>(type)).Ticked);
    messages.clear();
    ClickCommand(5);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("not ticked"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("zqfile"), std::string::npos) << messages[0];
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CURRENT_USER, "Software\\Classes\\.zq"));
    messages.clear();

    // Both ticked: both go, and nothing is said to have changed.
    NotifyFromList(space, LVN_KEYDOWN);
    ClickCommand(5);
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CURRENT_USER, "Software\\Classes\\.zq"));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CURRENT_USER, "Software\\Classes\\zqfile"));
    for (const std::string& message : messages)
        EXPECT_EQ(message.find("changed"), std::string::npos) << message;
}

// From either side: ticking a class ticks its handler and its approval, ticking the
// handler ticks its class and the approval.
TEST_F(ResultsListTest, RowsThatGoTogetherTickTogetherFromEitherSide)
{
    const std::string id = "{5E2B1C7A-9D44-4F0B-8C1E-000000000777}";
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID\\" + id + "\\InprocServer32", "",
                               files.Path() + "\\gone\\ext.dll");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Classes\\*\\shellex\\ContextMenuHandlers\\ZqExt", "", id);
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved",
                               id, "Zq extension");
    ClickCommand(0);
    ASSERT_EQ(window.Results().Count(), 3u);
    const auto rowOf = [&](const std::string& part) -> int {
        for (size_t i = 0; i < window.Results().Count(); ++i)
            if ((window.Results().Row(i).KeyPath + "|" + window.Results().Row(i).ValueName).find(part) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    };
    const int klass = rowOf("CLSID\\" + id + "|");
    const int handler = rowOf("ZqExt");
    const int approval = rowOf("Approved|");
    ASSERT_GE(klass, 0);
    ASSERT_GE(handler, 0);
    ASSERT_GE(approval, 0);
    NMLVKEYDOWN space{};
    space.wVKey = VK_SPACE;
    for (const int first : {klass, handler}) {
        SCOPED_TRACE(first == klass ? "the class first" : "the handler first");
        ClickCommand(6); // Unselect All
        ::SetFocus(List());
        Select(first);
        NotifyFromList(space, LVN_KEYDOWN);
        for (const int row : {klass, handler, approval})
            EXPECT_TRUE(window.Results().Row(static_cast<size_t>(row)).Ticked) << row;
    }
}

TEST_F(ResultsListTest, ACutOffCellShowsItsWholeTextInATip)
{
    const std::string longName(120, 'n');
    ScanValues({"a"});
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\App", longName, files.Path() + "\\x.exe");
    ClickCommand(0);
    ASSERT_EQ(window.Results().Count(), 2u);
    const int row = window.Results().Row(0).ValueName == "a" ? 1 : 0;
    RECT cell{};
    ListView_GetSubItemRect(List(), row, 2, LVIR_LABEL, &cell);
    EXPECT_EQ(Narrow(window.Results().Tips().TipAt(POINT{cell.left + 4, cell.top + 2})), longName);
    // The data column holds a long path: cut off too.
    ListView_GetSubItemRect(List(), row, 3, LVIR_LABEL, &cell);
    EXPECT_EQ(Narrow(window.Results().Tips().TipAt(POINT{cell.left + 4, cell.top + 2})),
              files.Path() + "\\x.exe");
    // A cell that shows all its text has no tip; a root shown by its short name has its
    // whole name in one.
    ListView_GetSubItemRect(List(), row, 1, LVIR_LABEL, &cell);
    EXPECT_EQ(window.Results().Tips().TipAt(POINT{cell.left + 4, cell.top + 2}), L"");
    ListView_GetSubItemRect(List(), row, 0, LVIR_LABEL, &cell);
    EXPECT_EQ(window.Results().Tips().TipAt(POINT{cell.left + 20, cell.top + 2}), L"HKEY_CURRENT_USER");

    // The list's items hold the whole texts (what a screen reader reads, what a copy
    // takes); they are cut only where they are drawn.
    const auto itemText = [&](int column) {
        wchar_t text[1024] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 1024;
        ::SendMessageW(List(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return Narrow(text);
    };
    EXPECT_EQ(itemText(2), longName);
    EXPECT_EQ(itemText(3), files.Path() + "\\x.exe");

    // A right click that lands on the tip reaches the cell under it: the popup opens.
    // The click is real input, so the platform decides which window it goes to.
    ListView_GetSubItemRect(List(), row, 2, LVIR_LABEL, &cell);
    POINT at{cell.left + 4, cell.top + 2};
    const HWND tip = window.Results().Tips().Handle();
    ::ShowWindow(window.Handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(window.Handle());
    DoEvents();
    ::MapWindowPoints(List(), nullptr, &at, 1);
    PointerTo(at);
    for (int waited = 0; waited < 3000 && !::IsWindowVisible(tip); waited += 10) {
        DoEvents();
        ::Sleep(10);
    }
    ASSERT_TRUE(::IsWindowVisible(tip));
    PressAndRelease(at, at, Button::Right);
    EXPECT_NE(::FindWindowA("ZarnexTip", nullptr), nullptr);
    // The tip does not come back over the popup while the pointer stays on the cell, nor
    // on another cut cell while the popup is open (the root, shown by its short name).
    const auto restThenTipShows = [&](POINT to) {
        PointerTo(to);
        for (int waited = 0; waited < 1500; waited += 10) {
            DoEvents();
            ::Sleep(10);
        }
        return ::IsWindowVisible(tip) != FALSE;
    };
    EXPECT_FALSE(restThenTipShows(POINT{at.x + 1, at.y}));
    ListView_GetSubItemRect(List(), row, 0, LVIR_LABEL, &cell);
    POINT root{cell.left + 20, cell.top + 2};
    ::MapWindowPoints(List(), nullptr, &root, 1);
    EXPECT_FALSE(restThenTipShows(root));
}

TEST_F(ResultsListTest, AnEntryTheUserKeepsIsNeverListedAgainUntilTheyStopIgnoringIt)
{
    ScanValues({"keep", "other"});
    ASSERT_EQ(Names(), (std::vector<std::string>{"keep", "other"}));
    Select(0);
    // The popup's link asks the window to ignore the selected entry.
    NMITEMACTIVATE click{};
    click.iItem = 0;
    NotifyFromList(click, NM_RCLICK);
    ASSERT_NE(window.Tip(), nullptr);
    const HWND link = ::GetDlgItem(window.Tip()->Handle(), frmTip::kIgnoreLinkId);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(WindowText(link), "&Always ignore this entry");
    // A click as the mouse makes it: down and up on the command.
    ::SendMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::SendMessageA(link, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    for (int i = 0; i < 5; ++i)
        DoEvents();
    EXPECT_EQ(Names(), (std::vector<std::string>{"other"}));
    EXPECT_EQ(Text(Id::kLblCount), "1");

    // Kept with the settings, as a person reads it.
    const auto stored = RegistrySandbox::ReadRaw(HKEY_LOCAL_MACHINE, Settings::kKey, Settings::kIgnored);
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_MULTI_SZ));

    // A new scan leaves it out and says so; /scan and the automatic cleanup too.
    ClickCommand(0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"other"}));
    const std::string status = WindowText(window.Control(Id::kStatusBar));
    EXPECT_NE(status.find("1 ignored entry was not listed."), std::string::npos) << status;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
    RunCommandLine(
        CommandLineAction::Scan, files.Path(), [&](const std::string& line) { lines.push_back(line); },
        [&](const std::string& line) { errors.push_back(line); });
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\tother\t"), std::string::npos);
    EXPECT_EQ(errors, (std::vector<std::string>{"zarnex: 1 ignored entry was not listed"}));
    TickAutoClean();
    ClickCommand(0);
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, "Software\\App", "keep"));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_CURRENT_USER, "Software\\App", "other"));
    ::SendMessageA(window.Control(Id::kChAutoClean), BM_SETCHECK, BST_UNCHECKED, 0);

    // The Options panel lists it, and stops ignoring it on request.
    ClickCommand(2);
    const HWND ignored = window.Control(Id::kIgnoredList);
    ASSERT_EQ(::SendMessageW(ignored, LB_GETCOUNT, 0, 0), 1);
    wchar_t text[512] = {};
    ::SendMessageW(ignored, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(Narrow(text), "HKEY_CURRENT_USER\\Software\\App \"keep\"");
    EXPECT_FALSE(::IsWindowEnabled(window.Control(Id::kCmdUnignore))); // nothing chosen yet
    ::SendMessageW(ignored, LB_SETCURSEL, 0, 0);
    ::SendMessageW(::GetParent(ignored), WM_COMMAND, MAKEWPARAM(Id::kIgnoredList, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(ignored)); // as a click on it says
    EXPECT_TRUE(::IsWindowEnabled(window.Control(Id::kCmdUnignore)));
    Click(Id::kCmdUnignore);
    EXPECT_EQ(::SendMessageW(ignored, LB_GETCOUNT, 0, 0), 0);
    EXPECT_FALSE(::IsWindowEnabled(window.Control(Id::kCmdUnignore)));
    ClickCommand(0); // back to the results, and a scan
    EXPECT_EQ(Names(), (std::vector<std::string>{"keep"}));
}

} // namespace
} // namespace zarnex
