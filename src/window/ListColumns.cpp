#include "window/ListColumns.h"

#include "win/Twips.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <optional>

namespace zarnex {

namespace {

using Widths = std::array<int, 6>;

// The room the columns share: the list's width, less the vertical bar's while it does
// not show (rows that fill the list bring it). Nothing for a list not laid out yet.
std::optional<int> RoomOf(HWND list) noexcept
{
    RECT client{};
    if (!::GetClientRect(list, &client) || client.right <= 0)
        return std::nullopt;
    int width = client.right;
    if ((::GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) == 0)
        width -= ::GetSystemMetrics(SM_CXVSCROLL);
    return width;
}

// No heading is cut ("Значение" in a narrow value column): a column narrower than its
// heading takes the room from the wider of the key and the value. A column of no width
// (the program's, while no row has one) stays hidden.
void FitHeadings(HWND list, Widths& pixels) noexcept
{
    for (size_t column = 0; column < pixels.size(); ++column) {
        if (pixels[column] == 0)
            continue;
        wchar_t text[128] = L"";
        LVCOLUMNW heading{};
        heading.mask = LVCF_TEXT;
        heading.pszText = text;
        heading.cchTextMax = static_cast<int>(std::size(text));
        if (!::SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&heading)))
            continue;
        constexpr int kHeadingMargin = 16; // the heading's own padding and its sort arrow's gap
        const int needed = static_cast<int>(::SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text))) +
                           kHeadingMargin;
        const size_t giver = pixels[1] >= pixels[3] ? 1 : 3;
        if (column == giver || pixels[column] >= needed)
            continue;
        const int taken = std::min(needed - pixels[column], pixels[giver] - needed);
        if (taken > 0) {
            pixels[column] += taken;
            pixels[giver] -= taken;
        }
    }
}

void Apply(HWND list, const Widths& pixels) noexcept
{
    for (const int column : {2, 3, 0, 1, 4, 5})
        ListView_SetColumnWidth(list, column, pixels[static_cast<size_t>(column)]);
}

// What each list's rows need, and whether it shows short roots: kept by list, as the
// maximize button's hook fits the columns without the window.
std::map<HWND, ColumnNeeds>& Needs()
{
    static std::map<HWND, ColumnNeeds> needs;
    return needs;
}

std::map<HWND, bool>& ShortRoots()
{
    static std::map<HWND, bool> shortRoots;
    return shortRoots;
}

int HeadingWidth(HWND list, int column) noexcept
{
    wchar_t text[128] = L"";
    LVCOLUMNW heading{};
    heading.mask = LVCF_TEXT;
    heading.pszText = text;
    heading.cchTextMax = static_cast<int>(std::size(text));
    if (!::SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&heading)))
        return 0;
    constexpr int kHeadingMargin = 16; // the heading's own padding and its sort arrow's gap
    return static_cast<int>(::SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text))) +
           kHeadingMargin;
}

// The columns fitted to the room as it stands, whatever the text size rounds them to:
// the key and the value give up room (their long paths lose their middles) or take what
// is spare; then no heading is cut.
void FitToRoom(HWND list, Widths& pixels, const std::optional<int>& room) noexcept
{
    int sum = 0;
    for (const int column : pixels)
        sum += column;
    if (room) {
        const int width = *room;
        const int flexible = std::max(pixels[1] + pixels[3], 1);
        const int change = std::max(width - sum, -(flexible - flexible / 4));
        const int toKey = change * pixels[1] / flexible;
        pixels[1] += toKey;
        pixels[3] += change - toKey;
        sum += change;
        if (sum > width && width > 0) { // a very narrow list: every column gives way
            int given = 0;
            for (int& column : pixels)
                given += column = column * width / sum;
            pixels[3] += width - given;
        }
    }
    FitHeadings(list, pixels);
    Apply(list, pixels);
}

} // namespace

void RememberColumnNeeds(HWND list, const ColumnNeeds& needs)
{
    Needs()[list] = needs;
}

bool ShowsShortRoots(HWND list) noexcept
{
    const auto found = ShortRoots().find(list);
    return found != ShortRoots().end() && found->second;
}

void SetColumnWidths(HWND list, bool wide) noexcept
{
    const std::array<double, 6>& twips = wide ? kWideColumns : kNormalColumns;
    Widths pixels{};
    for (size_t column = 0; column < pixels.size(); ++column)
        pixels[column] = TwipsToPixels(twips[column]);
    const std::optional<int> room = RoomOf(list);
    const auto needs = Needs().find(list);
    if (!room || needs == Needs().end() || needs->second.widths[1] + needs->second.widths[3] == 0) {
        ShortRoots()[list] = false;
        pixels[5] = 0; // no row, no program
        FitToRoom(list, pixels, room);
        return;
    }
    const ColumnNeeds& need = needs->second;
    const int width = *room;
    Widths wanted{};
    int sum = 0;
    for (size_t column = 0; column < wanted.size(); ++column)
        sum += wanted[column] = std::max(need.widths[column], HeadingWidth(list, static_cast<int>(column)));
    // The program's column shows only when a row has a program.
    if (need.widths[5] == 0) {
        sum -= wanted[5];
        wanted[5] = 0;
    }
    bool shortRoots = false;
    if (sum <= width) {
        // Every text fits whole: what is spare goes to the key and the value.
        pixels = wanted;
        const int spare = width - sum;
        const int toKey = static_cast<int>(static_cast<long long>(spare) * wanted[1] / std::max(wanted[1] + wanted[3], 1));
        pixels[1] += toKey;
        pixels[3] += spare - toKey;
    } else {
        // Tight: the root by its short name, the value's name no wider than the set makes
        // it and the kind no wider than a quarter of the list, their headings at least.
        shortRoots = need.shortRoot > 0;
        pixels[0] = std::max(HeadingWidth(list, 0), shortRoots ? need.shortRoot : std::min(pixels[0], wanted[0]));
        pixels[2] = std::max(HeadingWidth(list, 2), std::min(pixels[2], wanted[2]));
        pixels[4] = std::max(HeadingWidth(list, 4), std::min(width / 4, wanted[4]));
        pixels[5] = wanted[5] == 0 ? 0 : std::max(HeadingWidth(list, 5), std::min(width / 5, wanted[5]));
        // The key and the value share the rest as their texts need it: what is spare in
        // proportion to their needs; where it is short, the one that needs less is cut last.
        const int rest = width - pixels[0] - pixels[2] - pixels[4] - pixels[5];
        const int key = wanted[1];
        const int value = wanted[3];
        if (rest >= key + value)
            pixels[1] = key + static_cast<int>(static_cast<long long>(rest - key - value) * key / (key + value));
        else if (key <= value)
            pixels[1] = std::min(key, rest / 2);
        else
            pixels[1] = rest - std::min(value, rest / 2);
        pixels[3] = rest - pixels[1];
    }
    ShortRoots()[list] = shortRoots;
    FitToRoom(list, pixels, room);
    ::InvalidateRect(list, nullptr, FALSE); // the roots' names may have changed form
}

} // namespace zarnex
