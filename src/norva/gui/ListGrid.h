#pragma once

#include <utility>

namespace norva {

// The geometry of a list panel as a value: the slot pool's grid (the given columns and rows plus
// one spare line along the scroll axis), the widget size and gaps, paging, and the grid of the
// records. Places count from 1; positions are in the scroller's space.
struct ListGrid {
    bool horizontal = false;
    // The pool's grid, spare line included.
    int cols = 1;
    int rows = 1;
    // Places across the scroll axis (the given rows when horizontal, else the given columns).
    int fixed = 1;
    double itemWidth = 10;
    double itemHeight = 10;
    double hGap = 0;
    double vGap = 0;
    bool paged = false;
    double pageHGap = 0;
    double pageVGap = 0;
    // The grid of the records.
    int maxCols = 1;
    int maxRows = 1;

    // The given columns and rows (without the spare).
    int givenCols() const { return horizontal ? cols - 1 : cols; }
    int givenRows() const { return horizontal ? rows : rows - 1; }
    // Columns then rows, with the spare line along the scroll axis.
    void setMode(int columns, int givenRowCount, bool horizontalMode);
    // The record grid for a count; a paged grid counts whole pages.
    void setCount(int count);

    // The size of the visible grid.
    std::pair<double, double> activeSize() const;
    // The size of a page (paged grids).
    std::pair<double, double> pageSize() const;
    std::pair<double, double> itemPos(int col, int row) const;
    int dataIndex(int col, int row) const;
    std::pair<int, int> coordByIndex(int index) const;
    // The record grid line (row, or column when horizontal) shown at a scroll offset.
    int lineAt(double offset) const;
    // Pages across and down (paged grids).
    std::pair<int, int> pageCounts() const;
};

} // namespace norva
