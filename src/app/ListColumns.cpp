#include "app/ListColumns.h"

#include "win/Twips.h"

#include <commctrl.h>

namespace zarnex {

void SetColumnWidths(HWND list, bool wide) noexcept
{
    const std::array<double, 4>& twips = wide ? kWideColumns : kNormalColumns;
    std::array<int, 4> pixels{};
    int sum = 0;
    for (size_t column = 0; column < pixels.size(); ++column) {
        pixels[column] = TwipsToPixels(twips[column]);
        sum += pixels[column];
    }
    // The normal set fits the list as it stands, whatever the text size rounds the
    // columns to: no horizontal scroll bar while all rows show.
    RECT client{};
    if (!wide && ::GetClientRect(list, &client) && client.right > 0 && sum > client.right)
        for (int& width : pixels)
            width = width * client.right / sum;
    for (const int column : {2, 3, 0, 1})
        ListView_SetColumnWidth(list, column, pixels[static_cast<size_t>(column)]);
}

} // namespace zarnex
