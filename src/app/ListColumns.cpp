#include "app/ListColumns.h"

#include "win/Twips.h"

#include <commctrl.h>

namespace zarnex {

void SetColumnWidths(HWND list, const std::array<double, 4>& twips) noexcept
{
    for (const int column : {2, 3, 0, 1})
        ListView_SetColumnWidth(list, column, TwipsToPixels(twips[static_cast<size_t>(column)]));
}

} // namespace zarnex
