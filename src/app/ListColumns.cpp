#include "app/ListColumns.h"

#include "win/Twips.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

namespace zarnex {

namespace {

using Widths = std::array<int, 5>;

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
// heading takes the room from the wider of the key and the value.
void FitHeadings(HWND list, Widths& pixels) noexcept
{
    for (size_t column = 0; column < pixels.size(); ++column) {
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
    for (const int column : {2, 3, 0, 1, 4})
        ListView_SetColumnWidth(list, column, pixels[static_cast<size_t>(column)]);
}

} // namespace

void SetColumnWidths(HWND list, bool wide) noexcept
{
    const std::array<double, 5>& twips = wide ? kWideColumns : kNormalColumns;
    Widths pixels{};
    int sum = 0;
    for (size_t column = 0; column < pixels.size(); ++column) {
        pixels[column] = TwipsToPixels(twips[column]);
        sum += pixels[column];
    }
    // The set fits the list as it stands, whatever the text size rounds the columns to.
    // The key and the value give up room (their long paths lose their middles) or take
    // what is spare; the root, the value's name and the kind keep theirs.
    if (const std::optional<int> room = RoomOf(list)) {
        const int width = *room;
        const int flexible = pixels[1] + pixels[3];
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

void FitColumnsToWidth(HWND list) noexcept
{
    const std::optional<int> room = RoomOf(list);
    if (!room)
        return;
    double sum = 0;
    for (const double twips : kNormalColumns)
        sum += twips;
    Widths pixels{};
    int given = 0;
    for (size_t column = 0; column < pixels.size(); ++column) {
        pixels[column] = column + 1 == pixels.size() ? *room - given
                                                     : static_cast<int>(*room * kNormalColumns[column] / sum);
        given += pixels[column];
    }
    FitHeadings(list, pixels);
    Apply(list, pixels);
}

} // namespace zarnex
