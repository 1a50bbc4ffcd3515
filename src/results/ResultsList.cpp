#include "results/ResultsList.h"

#include "win/Text.h"
#include "win/UniqueHandle.h"

#include <algorithm>

namespace zarnex {

namespace {

// State image indices. A list view draws state N with image N - 1 of its state
// images (state 0 draws none): the unticked box is image 0, the ticked one image 1.
constexpr int kUnticked = 1;
constexpr int kTicked = 2;

// The check boxes are state images of our own: the list view then toggles nothing
// by itself, on any platform, and every tick goes through Toggle.
HIMAGELIST MakeCheckBoxImages(HWND list)
{
    const int size = ::GetSystemMetrics(SM_CXSMICON);
    const HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR32, 2, 0);
    const HDC screen = ::GetDC(list);
    const UniqueMemoryDc dc(::CreateCompatibleDC(screen));
    for (const int state : {kUnticked, kTicked}) {
        const UniqueGdiObject bitmap(::CreateCompatibleBitmap(screen, size, size));
        const HGDIOBJ old = ::SelectObject(dc.get(), bitmap.get());
        RECT r{0, 0, size, size};
        ::FillRect(dc.get(), &r, ::GetSysColorBrush(COLOR_WINDOW));
        ::InflateRect(&r, -2, -2);
        ::DrawFrameControl(dc.get(), &r, DFC_BUTTON,
                           DFCS_BUTTONCHECK | DFCS_FLAT | (state == kTicked ? DFCS_CHECKED : 0));
        ::SelectObject(dc.get(), old);
        ImageList_Add(images, static_cast<HBITMAP>(bitmap.get()), nullptr);
    }
    ::ReleaseDC(list, screen);
    return images;
}

} // namespace

void ResultsList::Attach(HWND listView)
{
    list_ = listView;
    // Cell texts are handed over as UTF-16, whatever the parent's own format.
    ListView_SetUnicodeFormat(list_, TRUE);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT);
    // The list view owns and destroys its state image list.
    ListView_SetImageList(list_, MakeCheckBoxImages(list_), LVSIL_STATE);
    ListView_SetCallbackMask(list_, LVIS_STATEIMAGEMASK);
    tips_.Attach(list_, [this](int row, int column) {
        if (row < 0 || static_cast<size_t>(row) >= rows_.size())
            return std::wstring();
        const ResultRow& shown = rows_[static_cast<size_t>(row)];
        return Widen(wholeText_ ? wholeText_(shown, column) : CellTextOf(shown, column));
    });
}

LRESULT ResultsList::Draw(NMLVCUSTOMDRAW& draw)
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        break;
    default:
        return CDRF_DODEFAULT;
    }
    const int item = static_cast<int>(draw.nmcd.dwItemSpec);
    const int column = draw.iSubItem;
    if (item < 0 || static_cast<size_t>(item) >= rows_.size() || column == 0)
        return CDRF_DODEFAULT;
    // A text without a path is cut at its end by the list itself; a long path loses its
    // middle, not its end, so that the program's name stays in sight.
    const std::wstring text = Widen(CellTextOf(rows_[static_cast<size_t>(item)], column));
    RECT cell{};
    if (text.find(L'\\') == std::wstring::npos || !ListView_GetSubItemRect(list_, item, column, LVIR_LABEL, &cell))
        return CDRF_DODEFAULT;
    const HDC dc = draw.nmcd.hdc;
    const bool selected = (ListView_GetItemState(list_, item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    const bool focused = ::GetFocus() == list_;
    // The colours the list draws its other cells in: the scheme's selection where the row
    // is selected (the face's while the list has not the focus), the list's own elsewhere.
    const auto set = [](COLORREF colour) { return colour != CLR_NONE && colour != CLR_DEFAULT; };
    COLORREF back = ::GetSysColor(selected ? (focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : COLOR_WINDOW);
    COLORREF fore = ::GetSysColor(selected ? (focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT) : COLOR_WINDOWTEXT);
    if (!selected) {
        if (const COLORREF listText = ListView_GetTextColor(list_); set(listText))
            fore = listText;
        if (const COLORREF textBack = ListView_GetTextBkColor(list_); set(textBack))
            back = textBack;
        else if (const COLORREF listBack = ListView_GetBkColor(list_); set(listBack))
            back = listBack;
    }
    const UniqueGdiObject brush(::CreateSolidBrush(back));
    ::FillRect(dc, &cell, static_cast<HBRUSH>(brush.get()));
    const int margin = 2 * ::GetSystemMetrics(SM_CXEDGE) + 2;
    RECT textArea = cell;
    textArea.left += margin;
    textArea.right -= margin;
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(list_, WM_GETFONT, 0, 0)));
    const std::wstring shown = MiddleCutText(dc, text, textArea.right - textArea.left);
    const COLORREF oldText = ::SetTextColor(dc, fore);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &textArea,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | DT_END_ELLIPSIS);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldText);
    ::SelectObject(dc, old);
    return CDRF_SKIPDEFAULT;
}

void ResultsList::ShowCount() noexcept
{
    shownCount_ = rows_.size();
    shownAt_ = ::GetTickCount64();
    ListView_SetItemCountEx(list_, static_cast<int>(rows_.size()), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    // Telling the list view of its length costs it a new layout and a repaint of its
    // heading (milliseconds on Wine). Four times a second is as often as anyone can see
    // rows arrive; below what the list shows only its scroll bar would change. (Asked
    // here, not of every row: a question to the list view costs tens of microseconds.)
    showArrivalsEvery_ = ArrivalsInView() ? 250 : 1000;
}

void ResultsList::Flush() noexcept
{
    if (sortColumn_ >= 0 && sortedCount_ != rows_.size()) {
        try {
            Sort();
        } catch (...) {
            // Not enough memory to sort: the rows stay in the order they came.
        }
    }
    if (shownCount_ != rows_.size())
        ShowCount();
}

void ResultsList::Clear()
{
    rows_.clear();
    sortedCount_ = 0;
    ShowCount();
    ::InvalidateRect(list_, nullptr, TRUE);
}

std::vector<ResultRow> ResultsList::TakeRows()
{
    std::vector<ResultRow> rows = std::move(rows_);
    Clear();
    return rows;
}

void ResultsList::SetRows(std::vector<ResultRow> rows)
{
    rows_ = std::move(rows);
    sortedCount_ = 0;
    Flush(); // sorted as the list was
    ShowCount();
    ::InvalidateRect(list_, nullptr, TRUE);
}

void ResultsList::SortBy(int column)
{
    if (column < 0 || column > 4)
        return;
    sortDescending_ = column == sortColumn_ && !sortDescending_;
    sortColumn_ = column;
    Sort();
    ShowSortArrow();
}

void ResultsList::Sort()
{
    // Letter case ignored, byte for byte otherwise: a stable order, the same on
    // every platform.
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    const auto before = [&](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
            return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
        });
    };
    const std::optional<size_t> selected = Selected();
    std::vector<size_t> order(rows_.size());
    std::vector<std::string> keys(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        order[i] = i;
        keys[i] = CellTextOf(rows_[i], sortColumn_);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sortDescending_ ? before(keys[b], keys[a]) : before(keys[a], keys[b]);
    });
    std::vector<ResultRow> sorted;
    sorted.reserve(rows_.size());
    std::optional<size_t> newSelected;
    for (size_t i = 0; i < order.size(); ++i) {
        if (selected && order[i] == *selected)
            newSelected = i;
        sorted.push_back(std::move(rows_[order[i]]));
    }
    rows_ = std::move(sorted);
    sortedCount_ = rows_.size();
    // The selection stays with its row.
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (newSelected) {
        const int item = static_cast<int>(*newSelected);
        ListView_SetItemState(list_, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list_, item, FALSE);
    }
    ::InvalidateRect(list_, nullptr, FALSE);
}

void ResultsList::ShowSortArrow() noexcept
{
    const HWND header = ListView_GetHeader(list_);
    for (int column = 0; column < Header_GetItemCount(header); ++column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        ::SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == sortColumn_)
            item.fmt |= sortDescending_ ? HDF_SORTDOWN : HDF_SORTUP;
        ::SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    }
}

void ResultsList::Append(ResultRow row)
{
    rows_.push_back(std::move(row));
    ShowArrivals();
}

void ResultsList::ShowArrivals() noexcept
{
    if (shownCount_ != rows_.size() && ::GetTickCount64() - shownAt_ >= showArrivalsEvery_)
        Flush();
}

bool ResultsList::ArrivalsInView() const noexcept
{
    // A sorted list places them anywhere; otherwise they follow the last row shown.
    const size_t visibleEnd =
        static_cast<size_t>(ListView_GetTopIndex(list_)) + static_cast<size_t>(ListView_GetCountPerPage(list_)) + 1;
    return sortColumn_ >= 0 || shownCount_ < visibleEnd;
}

void ResultsList::Remove(size_t index)
{
    if (index >= rows_.size())
        return;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < sortedCount_)
        --sortedCount_;
    ShowCount();
    // The rows below moved up one place.
    ::InvalidateRect(list_, nullptr, FALSE);
}

void ResultsList::Remove(const std::vector<size_t>& indexes)
{
    // One pass over the rows, and one repaint, however many go.
    size_t kept = 0;
    size_t next = 0;
    size_t keptSorted = 0;
    for (size_t index = 0; index < rows_.size(); ++index) {
        if (next < indexes.size() && indexes[next] == index) {
            ++next;
            continue;
        }
        if (index < sortedCount_)
            ++keptSorted;
        if (kept != index)
            rows_[kept] = std::move(rows_[index]);
        ++kept;
    }
    if (kept == rows_.size())
        return;
    rows_.resize(kept);
    sortedCount_ = keptSorted;
    ShowCount();
    ::InvalidateRect(list_, nullptr, FALSE);
}

void ResultsList::SetTicked(size_t index, bool ticked)
{
    if (index >= rows_.size())
        return;
    rows_[index].Ticked = ticked;
    ListView_RedrawItems(list_, static_cast<int>(index), static_cast<int>(index));
}

void ResultsList::SetAllTicked(bool ticked)
{
    for (ResultRow& row : rows_)
        row.Ticked = ticked;
    ::InvalidateRect(list_, nullptr, FALSE);
}

void ResultsList::Toggle(size_t index)
{
    if (index >= rows_.size())
        return;
    SetTicked(index, !rows_[index].Ticked);
    if (userTicked_)
        userTicked_(index);
}

std::optional<size_t> ResultsList::Selected() const noexcept
{
    const int index = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    if (index < 0 || static_cast<size_t>(index) >= rows_.size())
        return std::nullopt;
    return static_cast<size_t>(index);
}

bool ResultsList::OnNotify(const NMHDR& header, LRESULT* result)
{
    if (header.hwndFrom != list_)
        return false;
    *result = 0;
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
        if (item.iItem < 0 || static_cast<size_t>(item.iItem) >= rows_.size())
            return true;
        const ResultRow& row = rows_[static_cast<size_t>(item.iItem)];
        // The item holds its whole text (what a screen reader reads and a copy takes); a
        // long path is cut, in its middle, only where it is drawn.
        if (item.mask & LVIF_TEXT) {
            cell_ = Widen(CellTextOf(row, item.iSubItem));
            lstrcpynW(item.pszText, cell_.c_str(), item.cchTextMax);
        }
        if (item.mask & LVIF_STATE) {
            item.state = (item.state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(row.Ticked ? kTicked : kUnticked);
            item.stateMask |= LVIS_STATEIMAGEMASK;
        }
        return true;
    }
    case NM_CUSTOMDRAW:
        *result = Draw(reinterpret_cast<NMLVCUSTOMDRAW&>(const_cast<NMHDR&>(header)));
        return true;
    case NM_CLICK:
    case NM_DBLCLK: {
        LVHITTESTINFO hit{};
        hit.pt = reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction;
        // LVHT_ONITEM holds the state icon's bit: a click on a full-row-select list's
        // label reports all three. Only the box itself ticks; a click elsewhere selects.
        if (ListView_HitTest(list_, &hit) >= 0 && (hit.flags & LVHT_ONITEM) == LVHT_ONITEMSTATEICON)
            Toggle(static_cast<size_t>(hit.iItem));
        return true;
    }
    case NM_SETFOCUS:
        // The keyboard enters the list: a row shows where it is, the first when none did.
        if (!rows_.empty() && ListView_GetNextItem(list_, -1, LVNI_FOCUSED) < 0)
            ListView_SetItemState(list_, 0, LVIS_FOCUSED, LVIS_FOCUSED);
        return false;
    case LVN_COLUMNCLICK:
        SortBy(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
        return true;
    case LVN_KEYDOWN:
        if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_SPACE)
            for (int i = ListView_GetNextItem(list_, -1, LVNI_SELECTED); i >= 0;
                 i = ListView_GetNextItem(list_, i, LVNI_SELECTED))
                Toggle(static_cast<size_t>(i));
        return true;
    default:
        return false;
    }
}

} // namespace zarnex
