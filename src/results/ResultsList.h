#pragma once
// The results list: a report-view list with a check box and four columns per row.
// Each row keeps its kind and the exact root, path and value name it was found
// under, apart from the texts it shows, so removal never guesses from a column.
// The rows live here; the list view only shows them (an owner-data list), which
// keeps appending cheap however long the list grows.

#include <windows.h>

#include <commctrl.h>

#include "results/CellTips.h"
#include "entries/ResultRow.h"
#include "win/UniqueHandle.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnex {

class ResultsList {
public:
    // Takes over a list view created with LVS_REPORT | LVS_OWNERDATA.
    void Attach(HWND listView);
    // The text a row shows in a column, in the user's language; without one, its
    // English columns (ResultRow::Column).
    using CellText = std::function<std::string(const ResultRow& row, int column)>;
    void ShowCellsWith(CellText text) { cellText_ = std::move(text); }
    [[nodiscard]] std::string CellTextOf(const ResultRow& row, int column) const
    {
        return cellText_ ? cellText_(row, column) : row.Column(column);
    }
    // The whole text a cell's tip shows, where the cell shows less than the row holds
    // (a root by its short name); without one, the cell's text.
    void ShowWholeTextsWith(CellText text) { wholeText_ = std::move(text); }
    // Told of each row the user ticks or unticks (by its box or Space), after it is.
    using TickEvent = std::function<void(size_t index)>;
    void WhenUserTicks(TickEvent event) { userTicked_ = std::move(event); }
    [[nodiscard]] HWND Handle() const noexcept { return list_; }
    [[nodiscard]] const CellTips& Tips() const noexcept { return tips_; }

    void Clear();
    // Appending is cheap however long the list grows: the list view learns its new
    // length as ShowArrivals says, or at the next Flush.
    void Append(ResultRow row);
    // Shows the rows appended since, as often as a user can see them arrive: every 250 ms
    // while they come into view, every second once they arrive below it.
    void ShowArrivals() noexcept;
    // Shows every row appended so far.
    void Flush() noexcept;
    void Remove(size_t index);
    // The rows at these places, in ascending order.
    void Remove(const std::vector<size_t>& indexes);
    // All rows at once, in the order shown; replacing them shows the new ones.
    [[nodiscard]] std::vector<ResultRow> TakeRows();
    void SetRows(std::vector<ResultRow> rows);
    [[nodiscard]] size_t Count() const noexcept { return rows_.size(); }
    [[nodiscard]] const ResultRow& Row(size_t index) const { return rows_.at(index); }
    void SetTicked(size_t index, bool ticked);
    void SetAllTicked(bool ticked);
    [[nodiscard]] std::optional<size_t> Selected() const noexcept;

    // Sorts the rows by a column's text, letter case ignored; the same column again
    // reverses the order. Ticks and the selection stay with their rows, and rows
    // appended later join the order when they are shown. The heading shows an arrow.
    void SortBy(int column);
    // The column the rows are sorted by (-1: the order found), and whether downwards.
    [[nodiscard]] int SortColumn() const noexcept { return sortColumn_; }
    [[nodiscard]] bool SortDescending() const noexcept { return sortDescending_; }

    // WM_NOTIFY from the list view: cell texts, check boxes ticked by mouse or space,
    // a click on a column heading. True when handled, with *result set.
    bool OnNotify(const NMHDR& header, LRESULT* result);

    // The heading's arrow shows the sort, after any heading is set anew.
    void ShowSortArrow() noexcept;

private:
    void ShowCount() noexcept;
    [[nodiscard]] bool ArrivalsInView() const noexcept;
    void Toggle(size_t index);
    void Sort();

    // The cell's text cut in the middle to its column's width, its end kept.
    // Draws a cell whose text is a path, cut in its middle to fit; the rest as the list draws them.
    LRESULT Draw(NMLVCUSTOMDRAW& draw);

    HWND list_ = nullptr;
    CellTips tips_;
    CellText cellText_;
    CellText wholeText_;
    TickEvent userTicked_;
    std::vector<ResultRow> rows_;
    size_t shownCount_ = 0;
    unsigned long long shownAt_ = 0; // GetTickCount64 of the last count shown
    unsigned long long showArrivalsEvery_ = 250; // ms: rows arriving in view, or below it
    std::wstring cell_; // the text last handed to the list view
    int sortColumn_ = -1;
    bool sortDescending_ = false;
    size_t sortedCount_ = 0; // rows in order; those after it were appended since
};

} // namespace zarnex
