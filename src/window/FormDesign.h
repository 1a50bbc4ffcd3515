#pragma once
// The main window's design as data, like a dialog template: every control's kind,
// container, place and size in twips, design text and font. The window walks this
// table to create its controls; the language file relabels them afterwards.

#include <span>

namespace zarnex {

enum class ControlKind {
    GroupBox,     // xpgroupbox: a container with a rounded frame and a title
    Frame,        // plain container without border, system window colour
    Button,       // xpcmdbutton
    CheckBox,
    Label,        // transparent unless noted
    LinkLabel,    // label that opens an address when clicked
    ListView,     // report view with a check box per row
    DropDownList,
    ListBox,
    TextBox,      // read-only
    Picture,      // picture or picture box without border
    Line,         // one-pixel line in the system highlight colour
};

enum class FontDesign {
    MsSansSerif,     // MS Sans Serif 8.25, the window's font
    MsSansSerifBold, // MS Sans Serif 8.25 bold
    Arial,           // Arial 8.25 bold
    ArialTitle,      // Arial 9.75 bold
    Verdana,         // Verdana 8.25
};

// Control ids. Control arrays take consecutive ids from a base, by index.
namespace ControlId {
inline constexpr int kWindow = 0;
inline constexpr int kCmdClean = 1000;  // + 0..8 (8: back to the scan's results)
inline constexpr int kCmdBackup = 1020; // + 0..3 (3: Restore selected)
inline constexpr int kXpf = 1040;       // + 0..10
inline constexpr int kImage1 = 1060;    // + 0..9
inline constexpr int kPicture2 = 1080;  // + 0..1
inline constexpr int kLblWWW = 1090;    // + 0, 2
inline constexpr int kLblEmail = 1095;  // + 0
inline constexpr int kLblEmailc = 1097; // + 1
inline constexpr int kCList = 1100;
inline constexpr int kCmdLang = 1101;
inline constexpr int kChAutoClean = 1102;
inline constexpr int kLangCombo = 1103;
inline constexpr int kBackUpList = 1104;
inline constexpr int kTxtDir = 1105;
inline constexpr int kLblie = 1106;
inline constexpr int kLblCount = 1107;
inline constexpr int kPicture1 = 1108;
inline constexpr int kPicture3 = 1109;
inline constexpr int kPicture4 = 1110;
inline constexpr int kLabel3 = 1111;
inline constexpr int kLabel4 = 1112;
inline constexpr int kLbl = 1113;
inline constexpr int kFrame1 = 1114;
inline constexpr int kLblTitle = 1115;
inline constexpr int kLblDisclaimer = 1116;
inline constexpr int kLblpinf0 = 1117;
inline constexpr int kLblpinfc1 = 1118;
inline constexpr int kLblLocName = 1119;
inline constexpr int kLine1 = 1120;
inline constexpr int kLine2 = 1121;
inline constexpr int kImage2 = 1122;
inline constexpr int kLblpinf2_1 = 1123;
inline constexpr int kLblpinf2_11 = 1124;
inline constexpr int kStatusBar = 1125;
inline constexpr int kIgnoredList = 1126;
inline constexpr int kCmdUnignore = 1127;
inline constexpr int kBackupBusy = 1128; // the Backup panel's busy animation, beside Create
inline constexpr int kUndoList = 1129;   // the chosen undo file's entries
} // namespace ControlId

struct ControlDesign {
    int id;
    ControlKind kind;
    int container; // ControlId::kWindow or the id of a group box or frame
    int left, top, width, height; // twips, relative to the container
    const char* text;             // design text, before a language is applied
    FontDesign font;
    bool visible;
    int picture = 0; // bitmap resource shown by a picture, 0 for none
};

// Client area of the window at creation, in twips.
inline constexpr int kDesignClientWidth = 10185;
inline constexpr int kDesignClientHeight = 6750;
inline constexpr int kStatusBarHeight = 255;

// Containers come before what they hold.
[[nodiscard]] std::span<const ControlDesign> FormDesign() noexcept;

// The design of one control; the window's own (all zero) for an id the table lacks.
[[nodiscard]] const ControlDesign& DesignOf(int id) noexcept;

} // namespace zarnex
