#include "app/ListColumns.h"

#include "win/Twips.h"

#include <commctrl.h>

#include <algorithm>

namespace zarnex {

void SetColumnWidths(HWND list, bool wide) noexcept
{
    const std::array<double, 5>& twips = wide ? kWideColumns : kNormalColumns;
    std::array<int, 5> pixels{};
    int sum = 0;
    for (size_t column = 0; column < pixels.size(); ++column) {
        pixels[column] = TwipsToPixels(twips[column]);
        sum += pixels[column];
    }
    // The set fits the list as it stands, whatever the text size rounds the columns to.
    // The key and the value give up room (their long paths lose their middles) or take
    // what is spare; the root, the value's name and the kind keep theirs. Room for the
    // vertical bar is kept while it does not show: rows that fill the list bring it.
    RECT client{};
    if (::GetClientRect(list, &client) && client.right > 0) {
        int width = client.right;
        if ((::GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) == 0)
            width -= ::GetSystemMetrics(SM_CXVSCROLL);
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
    // No heading is cut ("Значение" in a narrow value column): a column narrower than
    // its heading takes the room from the wider of the key and the value.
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
    for (const int column : {2, 3, 0, 1, 4})
        ListView_SetColumnWidth(list, column, pixels[static_cast<size_t>(column)]);
}

void FitColumnsToWidth(HWND list) noexcept
{
    RECT client{};
    if (!::GetClientRect(list, &client) || client.right <= 0)
        return;
    int width = client.right;
    if ((::GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) == 0)
        width -= ::GetSystemMetrics(SM_CXVSCROLL);
    double sum = 0;
    for (const double twips : kNormalColumns)
        sum += twips;
    int given = 0;
    for (size_t column = 0; column < kNormalColumns.size(); ++column) {
        const int pixels = column + 1 == kNormalColumns.size()
                               ? width - given
                               : static_cast<int>(width * kNormalColumns[column] / sum);
        ListView_SetColumnWidth(list, static_cast<int>(column), std::max(pixels, 0));
        given += pixels;
    }
}

} // namespace zarnex
