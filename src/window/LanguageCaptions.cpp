/*
 * Maps each section and key of a language file to the control or list column heading it relabels,
 * as one constant table handed out whole by MainWindowCaptions. The table assumes its entries are
 * applied front to back, so where two keys name one control, the later text stays. Keys need not
 * run in numeric order or without gaps. The Localizator section's Name and Email feed labels on
 * the About panel.
 */
#include "window/LanguageCaptions.h"

#include "window/FormDesign.h"

#include <array>

namespace zarnex {

namespace {

namespace Id = ControlId;

// Gives column headings ids counting down from kColumnHeading: Column(0) is kColumnHeading itself,
// and Column(5) is kColumnHeading - 5.
constexpr int Column(int index)
{
    // constexpr, so the kCaptions initializer can call it at compile time.
    return kColumnHeading - index;
}

// In the order they are applied. Key 15 labels the counter frame right after key
// 14, so that frame shows key 15's text.
constexpr auto kCaptions = std::to_array<LanguageCaption>({
    {"Main", "0", Id::kCmdClean + 0},     {"Main", "1", Id::kCmdClean + 1},   {"Main", "2", Id::kCmdClean + 2},
    {"Main", "3", Id::kCmdClean + 7},     {"Main", "4", Id::kCmdClean + 3},   {"Main", "5", Id::kCmdClean + 4},
    {"Main", "6", Id::kCmdClean + 6},     {"Main", "7", Id::kCmdClean + 5},   {"Main", "8", Id::kXpf + 4},
    {"Main", "9", Id::kXpf + 0},          {"Main", "10", Id::kXpf + 5},       {"Main", "11", Id::kXpf + 1},
    {"Main", "12", Id::kXpf + 6},         {"Main", "13", Id::kXpf + 7},       {"Main", "14", Id::kXpf + 2},
    {"Main", "15", Id::kXpf + 5},         {"Main", "16", Id::kXpf + 3},       {"Main", "17", Id::kCmdBackup + 1},
    {"Main", "18", Id::kCmdBackup + 0},   {"Main", "19", Id::kCmdLang},       {"Main", "20", Id::kLabel3},
    {"Main", "21", Id::kLabel4},          {"Main", "22", Id::kLblie},         {"Main", "23", Id::kLblTitle},
    {"Main", "24", Id::kLblDisclaimer},   {"Main", "25", Id::kChAutoClean},   {"Main", "32", Id::kLbl},
    {"Main", "33", Id::kXpf + 8},         {"Localizator", "Name", Id::kLblLocName},
    {"Localizator", "Email", Id::kLblEmailc + 1},                             {"Main", "34", Id::kCmdBackup + 2},
    {"Main", "29", Column(0)},            {"Main", "30", Column(1)},          {"Main", "31", Column(2)},
    {"Main", "42", Column(3), true},      {"Main", "89", Column(4), true},      {"Main", "43", Id::kLblpinf0, true},
    {"Main", "44", Id::kLblpinfc1, true}, {"Main", "45", Id::kLblWWW + 0, true},
    {"Main", "46", Id::kXpf + 9, true},   {"Main", "47", Id::kLblpinf2_1, true},
    {"Main", "80", Id::kXpf + 10, true},  {"Main", "81", Id::kCmdUnignore, true},
    {"Main", "83", Id::kLblpinf2_11, true}, {"Main", "109", Id::kCmdBackup + 3, true},
    {"Main", "122", Id::kCmdClean + 8, true}, {"Main", "134", Column(5), true},
});

} // namespace

std::span<const LanguageCaption> MainWindowCaptions() noexcept
{
    return kCaptions;
}

} // namespace zarnex
