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
    // The normal set fits the list as it stands, whatever the text size rounds the
    // columns to: no horizontal scroll bar while all rows show. The key and the value
    // give up the room (their long paths lose their middles); the root, the value's
    // name and the kind keep theirs.
    RECT client{};
    if (!wide && ::GetClientRect(list, &client) && client.right > 0 && sum > client.right) {
        const int flexible = pixels[1] + pixels[3];
        const int excess = std::min(sum - static_cast<int>(client.right), flexible - flexible / 4);
        const int fromKey = excess * pixels[1] / flexible;
        pixels[1] -= fromKey;
        pixels[3] -= excess - fromKey;
        sum -= excess;
        if (sum > static_cast<int>(client.right)) // a very narrow list: every column gives way
            for (int& width : pixels)
                width = width * client.right / sum;
    }
    for (const int column : {2, 3, 0, 1, 4})
        ListView_SetColumnWidth(list, column, pixels[static_cast<size_t>(column)]);
}

} // namespace zarnex
