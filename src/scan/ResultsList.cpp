#include "scan/ResultsList.h"

#include "win/Text.h"
#include "win/UniqueHandle.h"

namespace zarnex {

namespace {

constexpr int kUnticked = 1; // state image indices
constexpr int kTicked = 2;

// The check boxes are state images of our own: the list view then toggles nothing
// by itself, on any platform, and every tick goes through Toggle.
HIMAGELIST MakeCheckBoxImages(HWND list)
{
    const int size = ::GetSystemMetrics(SM_CXSMICON);
    const HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR32, 3, 0);
    const HDC screen = ::GetDC(list);
    const UniqueMemoryDc dc(::CreateCompatibleDC(screen));
    // Image 0 is never shown; 1 and 2 are the unticked and the ticked box.
    for (int image = 0; image <= kTicked; ++image) {
        const UniqueGdiObject bitmap(::CreateCompatibleBitmap(screen, size, size));
        const HGDIOBJ old = ::SelectObject(dc.get(), bitmap.get());
        RECT r{0, 0, size, size};
        ::FillRect(dc.get(), &r, ::GetSysColorBrush(COLOR_WINDOW));
        if (image != 0) {
            ::InflateRect(&r, -2, -2);
            ::DrawFrameControl(dc.get(), &r, DFC_BUTTON,
                               DFCS_BUTTONCHECK | DFCS_FLAT | (image == kTicked ? DFCS_CHECKED : 0));
        }
        ::SelectObject(dc.get(), old);
        ImageList_Add(images, static_cast<HBITMAP>(bitmap.get()), nullptr);
    }
    ::ReleaseDC(list, screen);
    return images;
}

} // namespace

std::string ResultRow::Column(int column) const
{
    switch (column) {
    case 0:
        return RootName;
    case 1:
        return KeyPath;
    case 2:
        return Kind == RowKind::Key ? "N/A" : ValueName;
    case 3:
        return Kind == RowKind::Key ? "N/A" : ValueText;
    default:
        return {};
    }
}

void ResultsList::Attach(HWND listView)
{
    list_ = listView;
    // Cell texts are handed over as UTF-16, whatever the parent's own format.
    ListView_SetUnicodeFormat(list_, TRUE);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT);
    // The list view owns and destroys its state image list.
    ListView_SetImageList(list_, MakeCheckBoxImages(list_), LVSIL_STATE);
    ListView_SetCallbackMask(list_, LVIS_STATEIMAGEMASK);
}

void ResultsList::ShowCount() noexcept
{
    shownCount_ = rows_.size();
    shownAt_ = ::GetTickCount64();
    ListView_SetItemCountEx(list_, static_cast<int>(rows_.size()), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

void ResultsList::Flush() noexcept
{
    if (shownCount_ != rows_.size())
        ShowCount();
}

void ResultsList::Clear()
{
    rows_.clear();
    ShowCount();
    ::InvalidateRect(list_, nullptr, TRUE);
}

void ResultsList::Append(ResultRow row)
{
    rows_.push_back(std::move(row));
    // Telling the list view of every row costs a repaint each; four times a second
    // is as often as anyone can see them arrive.
    if (::GetTickCount64() - shownAt_ >= 250)
        ShowCount();
}

void ResultsList::Remove(size_t index)
{
    if (index >= rows_.size())
        return;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    ShowCount();
    // The rows below moved up one place.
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
    if (index < rows_.size())
        SetTicked(index, !rows_[index].Ticked);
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
        if (item.mask & LVIF_TEXT) {
            cell_ = Widen(row.Column(item.iSubItem));
            lstrcpynW(item.pszText, cell_.c_str(), item.cchTextMax);
        }
        if (item.mask & LVIF_STATE) {
            item.state = (item.state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(row.Ticked ? kTicked : kUnticked);
            item.stateMask |= LVIS_STATEIMAGEMASK;
        }
        return true;
    }
    case NM_CLICK:
    case NM_DBLCLK: {
        LVHITTESTINFO hit{};
        hit.pt = reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction;
        if (ListView_HitTest(list_, &hit) >= 0 && (hit.flags & LVHT_ONITEMSTATEICON))
            Toggle(static_cast<size_t>(hit.iItem));
        return true;
    }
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
