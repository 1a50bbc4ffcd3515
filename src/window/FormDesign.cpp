/*
 * Holds the main window's controls as one constant table and looks rows up by id. FormDesign hands
 * out the whole table in order, so a caller creating controls front to back meets each group box
 * or frame before the controls placed in it. DesignOf scans the same table for a single id. Places
 * stay in twips and texts are design texts, before a language is applied. The picture field names
 * a bitmap resource from resource.h.
 */
#include "window/FormDesign.h"

#include "resource.h"

#include <array>

namespace zarnex {

namespace {

using K = ControlKind;
using F = FontDesign;
namespace Id = ControlId;
// Container id of every top-level row: the menu and the four panels sit directly on the window.
constexpr int W = Id::kWindow;

// Rows must keep containers ahead of their contents: the Info box (kXpf + 5) precedes the labels
// inside it, and kFrame1 precedes the title and disclaimer. The four panels share left 2280,
// overlapping the 2295-wide menu by 15 twips, and only Cleanup List starts visible. The menu and
// Cleanup List are 6495 tall, which with kStatusBarHeight 255 gives kDesignClientHeight 6750.
// Nested places count from their container: kLblCount's 1680, 240 is measured from the Info box's
// corner, itself at 120, 5520 in Cleanup List.
constexpr std::array kDesign = std::to_array<ControlDesign>({
    // The menu down the left side and the four content panels on top of one another.
    {Id::kXpf + 4, K::GroupBox, W, 0, 0, 2295, 6495, "Menu", F::MsSansSerif, true},
    {Id::kXpf + 0, K::GroupBox, W, 2280, 0, 7935, 6495, "Cleanup List", F::MsSansSerif, true},
    {Id::kXpf + 1, K::GroupBox, W, 2280, 0, 7935, 6495, "Back Up Your Registry", F::MsSansSerif, false},
    {Id::kXpf + 2, K::GroupBox, W, 2280, 0, 7935, 5415, "Options", F::MsSansSerif, false},
    {Id::kXpf + 3, K::GroupBox, W, 2280, 0, 6975, 5535, "About", F::MsSansSerif, false},

    // Menu.
    {Id::kImage1 + 0, K::Picture, Id::kXpf + 4, 45, 420, 630, 480, "", F::MsSansSerif, true, IDB_SCAN},
    {Id::kCmdClean + 0, K::Button, Id::kXpf + 4, 720, 480, 1455, 375, "&Start Scan", F::MsSansSerif, true},
    {Id::kImage1 + 1, K::Picture, Id::kXpf + 4, 45, 1260, 630, 480, "", F::MsSansSerif, true, IDB_BACKUP},
    {Id::kCmdClean + 1, K::Button, Id::kXpf + 4, 720, 1320, 1455, 375, "&Backup", F::MsSansSerif, true},
    {Id::kImage1 + 3, K::Picture, Id::kXpf + 4, 45, 2070, 630, 540, "", F::MsSansSerif, true, IDB_OPTIONS},
    {Id::kCmdClean + 2, K::Button, Id::kXpf + 4, 720, 2160, 1455, 375, "&Options", F::MsSansSerif, true},
    {Id::kImage1 + 9, K::Picture, Id::kXpf + 4, 45, 2940, 630, 480, "", F::MsSansSerif, true, IDB_RESULTS},
    {Id::kCmdClean + 8, K::Button, Id::kXpf + 4, 720, 3000, 1455, 375, "Sca&n Results", F::MsSansSerif, true},
    {Id::kPicture3, K::Picture, Id::kXpf + 4, 120, 3840, 1935, 855, "", F::MsSansSerif, true, IDB_BANNER},
    {Id::kImage1 + 5, K::Picture, Id::kXpf + 4, 30, 4950, 660, 525, "", F::MsSansSerif, true, IDB_ABOUT},
    {Id::kCmdClean + 7, K::Button, Id::kXpf + 4, 720, 5040, 1455, 375, "Abou&t", F::MsSansSerif, true},
    {Id::kImage1 + 2, K::Picture, Id::kXpf + 4, 45, 5820, 630, 480, "", F::MsSansSerif, true, IDB_EXIT},
    {Id::kCmdClean + 3, K::Button, Id::kXpf + 4, 720, 5880, 1455, 375, "E&xit", F::MsSansSerif, true},

    // Results panel.
    {Id::kCList, K::ListView, Id::kXpf + 0, 120, 240, 7695, 4815, "", F::MsSansSerif, true},
    {Id::kCmdClean + 4, K::Button, Id::kXpf + 0, 120, 5040, 1575, 255, "Select &All", F::MsSansSerif, true},
    {Id::kCmdClean + 6, K::Button, Id::kXpf + 0, 1800, 5040, 1575, 255, "&Unselect All", F::MsSansSerif, true},
    {Id::kCmdClean + 5, K::Button, Id::kXpf + 0, 5880, 5040, 1935, 255, "&Remove Selected", F::MsSansSerif, true},
    {Id::kXpf + 5, K::GroupBox, Id::kXpf + 0, 120, 5520, 3135, 615, "Info", F::MsSansSerif, true},
    {Id::kImage1 + 4, K::Picture, Id::kXpf + 0, 6960, 5400, 840, 810, "", F::MsSansSerif, true, IDB_LIST},
    {Id::kLblie, K::Label, Id::kXpf + 5, 120, 240, 1695, 255, "Invalid entries:", F::MsSansSerif, true},
    {Id::kLblCount, K::Label, Id::kXpf + 5, 1680, 240, 855, 255, "0", F::MsSansSerif, true},
    {Id::kPicture1, K::Picture, Id::kXpf + 5, 2640, 240, 375, 255, "", F::MsSansSerif, true},

    // Backup panel.
    {Id::kLabel3, K::Label, Id::kXpf + 1, 240, 360, 4215, 975,
     "We recommend backing up the registry before you clean it. If your computer has problems after a "
     "cleanup, restore the backup.",
     F::MsSansSerif, true},
    {Id::kXpf + 6, K::GroupBox, Id::kXpf + 1, 240, 1440, 5655, 855, "Create a Registry Backup", F::MsSansSerif, true},
    {Id::kXpf + 7, K::GroupBox, Id::kXpf + 1, 240, 2880, 5655, 1095, "Restore the Registry", F::MsSansSerif, true},
    {Id::kPicture2 + 0, K::Picture, Id::kXpf + 1, 5880, 4440, 735, 855, "", F::MsSansSerif, true, IDB_SHIELD},
    {Id::kLbl, K::Label, Id::kXpf + 6, 120, 360, 1335, 255, "Backup folder:", F::MsSansSerif, true},
    {Id::kTxtDir, K::TextBox, Id::kXpf + 6, 1440, 360, 1815, 285, "", F::MsSansSerif, true},
    {Id::kImage1 + 6, K::Picture, Id::kXpf + 6, 3480, 360, 240, 240, "", F::MsSansSerif, true, IDB_FOLDER},
    {Id::kCmdBackup + 1, K::Button, Id::kXpf + 6, 3840, 360, 1575, 255, "&Create", F::MsSansSerif, true},
    {Id::kBackupBusy, K::Picture, Id::kXpf + 1, 6000, 1800, 375, 255, "", F::MsSansSerif, true},
    {Id::kBackUpList, K::DropDownList, Id::kXpf + 7, 120, 360, 3135, 315, "", F::MsSansSerif, true},
    {Id::kImage1 + 7, K::Picture, Id::kXpf + 7, 3480, 360, 270, 285, "", F::MsSansSerif, true, IDB_RESTORE},
    {Id::kCmdBackup + 0, K::Button, Id::kXpf + 7, 3840, 360, 1575, 255, "R&estore", F::MsSansSerif, true},
    {Id::kImage1 + 8, K::Picture, Id::kXpf + 7, 3480, 720, 240, 240, "", F::MsSansSerif, true, IDB_DELETE},
    {Id::kCmdBackup + 2, K::Button, Id::kXpf + 7, 3840, 720, 1575, 255, "&Delete", F::MsSansSerif, true},
    {Id::kUndoList, K::ListView, Id::kXpf + 1, 240, 4080, 5520, 1575, "", F::MsSansSerif, true},
    {Id::kCmdBackup + 3, K::Button, Id::kXpf + 1, 240, 5760, 2295, 255, "Restore se&lected", F::MsSansSerif, true},

    // Options panel.
    {Id::kChAutoClean, K::CheckBox, Id::kXpf + 2, 240, 480, 3495, 255, "&Automatic cleanup", F::MsSansSerif, true},
    {Id::kLabel4, K::Label, Id::kXpf + 2, 240, 840, 2775, 735,
     "Tick this box to remove every invalid entry as soon as a scan ends.",
     F::MsSansSerif, true},
    {Id::kXpf + 8, K::GroupBox, Id::kXpf + 2, 3960, 360, 2775, 1815, "Choose a Language", F::MsSansSerif, true},
    {Id::kPicture2 + 1, K::Picture, Id::kXpf + 2, 5880, 4320, 735, 855, "", F::MsSansSerif, true, IDB_SHIELD},
    {Id::kLangCombo, K::DropDownList, Id::kXpf + 8, 240, 480, 2295, 315, "", F::MsSansSerif, true},
    {Id::kPicture4, K::Picture, Id::kXpf + 8, 360, 1080, 615, 615, "", F::MsSansSerif, true, IDB_GLOBE},
    {Id::kCmdLang, K::Button, Id::kXpf + 8, 1440, 1200, 1095, 255, "A&pply", F::MsSansSerif, true},
    {Id::kXpf + 10, K::GroupBox, Id::kXpf + 2, 240, 2400, 5535, 2175, "Ignored entries", F::MsSansSerif, true},
    {Id::kIgnoredList, K::ListBox, Id::kXpf + 10, 120, 360, 5295, 1215, "", F::MsSansSerif, true},
    {Id::kCmdUnignore, K::Button, Id::kXpf + 10, 120, 1740, 1935, 255, "Stop &ignoring", F::MsSansSerif, true},

    // About panel.
    {Id::kFrame1, K::Frame, Id::kXpf + 3, 240, 240, 6255, 1215, "", F::MsSansSerif, true},
    {Id::kLblTitle, K::Label, Id::kFrame1, 120, 120, 2805, 240, "Zarnex", F::ArialTitle, true},
    {Id::kLblDisclaimer, K::Label, Id::kFrame1, 120, 480, 6045, 315,
     "For more information and updates, read the", F::Verdana, true},
    {Id::kLblWWW + 2, K::LinkLabel, Id::kFrame1, 120, 840, 4485, 210, "Zarnex README", F::Arial, true},
    {Id::kLblpinf0, K::Label, Id::kXpf + 3, 360, 1440, 2325, 210, "Author: Zarnex team", F::Arial, true},
    {Id::kLblEmail + 0, K::LinkLabel, Id::kXpf + 3, 2880, 1440, 2655, 255, "E-mail: ", F::Arial, true},
    {Id::kLblpinfc1, K::Label, Id::kXpf + 3, 360, 1800, 1125, 210, "Translation:", F::Arial, true},
    {Id::kLblLocName, K::Label, Id::kXpf + 3, 1440, 1800, 1215, 255, "", F::MsSansSerifBold, true},
    {Id::kLblEmailc + 1, K::LinkLabel, Id::kXpf + 3, 2880, 1800, 2655, 255, "E-mail:", F::Arial, true},
    {Id::kLblWWW + 0, K::Label, Id::kXpf + 3, 360, 2400, 4485, 210, "Icons and pictures: drawn for Zarnex",
     F::Arial, true},
    {Id::kLine2, K::Line, Id::kXpf + 3, 360, 2640, 5880, 15, "", F::MsSansSerif, true},
    {Id::kImage2, K::Picture, Id::kXpf + 3, 5760, 3720, 900, 1560, "", F::MsSansSerif, true, IDB_TALL},
    {Id::kXpf + 9, K::GroupBox, Id::kXpf + 3, 240, 4560, 5295, 855, "Software Information", F::MsSansSerif, true},
    {Id::kLblpinf2_1, K::Label, Id::kXpf + 9, 120, 240, 4575, 255, "Zarnex: a registry cleaner for Windows and Wine",
     F::MsSansSerif, true},
    {Id::kLblpinf2_11, K::Label, Id::kXpf + 9, 120, 480, 4575, 255, "\xC2\xA9 2026 Zarnex developers", F::MsSansSerif,
     true},
    {Id::kLine1, K::Line, Id::kXpf + 9, 120, 735, 5055, 15, "", F::MsSansSerif, true},
});

} // namespace

// Returns a view over the static table, so the span stays valid for the program's life and yields
// rows in declaration order.
std::span<const ControlDesign> FormDesign() noexcept
{
    // The std::array converts to a span of const rows; the array's size, not a sentinel, ends any
    // walk over it.
    return kDesign;
}

// Linear search in table order, one pass per call; the first row whose id matches is returned by
// reference into the table.
const ControlDesign& DesignOf(int id) noexcept
{
    // Fallback row: id kWindow, kind Frame, every place field zero, empty text and the default
    // font. It is static so that the returned reference outlives the call.
    static constexpr ControlDesign kNone{Id::kWindow, K::Frame, W, 0, 0, 0, 0, "", F::MsSansSerif, true};
    // Ids without a row, such as ControlId::kStatusBar, run through the whole loop and reach the
    // fallback.
    for (const ControlDesign& design : kDesign)
        if (design.id == id)
            return design;
    // No row in kDesign uses ControlId::kWindow, so a caller can tell a missing id by comparing
    // the result's id with it.
    return kNone;
}

} // namespace zarnex
