/*
 * Does the arithmetic of a list laid out in columns and rows: sizes, cell positions, and the
 * mapping between cells and data indices, all counted from 1. setMode fixes the number of cells
 * across the scrolling axis, and setCount derives the extent from it, so setMode and the paged
 * flag must be settled first. The other methods only read these fields.
 */
#include "norva/gui/ListGrid.h"

#include <algorithm>
#include <cmath>

namespace norva {

void ListGrid::setMode(int columns, int givenRowCount, bool horizontalMode)
{
    horizontal = horizontalMode;
    if (horizontal) {
        // One line more than asked for along the scrolling axis; the vertical case adds a row
        // instead.
        cols = columns + 1;
        rows = givenRowCount;
        fixed = givenRowCount;
    } else {
        cols = columns;
        rows = givenRowCount + 1;
        fixed = columns;
    }
}

void ListGrid::setCount(int count)
{
    // Rounds up: 7 items with 3 to a line need 3 lines, and no items need none.
    int lines = (count + fixed - 1) / fixed;
    // Whole pages: a partial last page is reachable and counted.
    if (paged) {
        const int c = givenCols(), r = givenRows();
        const int perPage = c * r;
        // With horizontal pages of 3 x 2, 7 items take 2 pages and so 6 columns.
        lines = (count + perPage - 1) / perPage * (horizontal ? c : r);
    }
    if (horizontal) {
        maxCols = lines;
        maxRows = fixed;
    } else {
        maxCols = fixed;
        maxRows = lines;
    }
}

std::pair<double, double> ListGrid::activeSize() const
{
    const int c = givenCols(), r = givenRows();
    return {c * itemWidth + (c - 1) * hGap, r * itemHeight + (r - 1) * vGap};
}

std::pair<double, double> ListGrid::pageSize() const
{
    // The step from one page to the next, so unlike activeSize it includes the gap after the last
    // cell.
    return {givenCols() * (itemWidth + hGap) + pageHGap, givenRows() * (itemHeight + vGap) + pageVGap};
}

std::pair<double, double> ListGrid::itemPos(int col, int row) const
{
    double x = (col - 1) * (itemWidth + hGap);
    double y = (row - 1) * (itemHeight + vGap);
    if (paged) {
        x += std::floor(static_cast<double>(col - 1) / givenCols()) * pageHGap;
        y += std::floor(static_cast<double>(row - 1) / givenRows()) * pageVGap;
    }
    return {x, y};
}

int ListGrid::dataIndex(int col, int row) const
{
    if (!horizontal)
        return col + (row - 1) * maxCols;
    if (!paged)
        return row + (col - 1) * maxRows;
    // A page is filled row by row before the next one starts. With pages of 3 x 2, column 5, row 2
    // is on page 1 (from 0) at column 2, row 2, which gives 2 + 3 + 6 = 11; coordByIndex(11) leads
    // back to (5, 2).
    const int c = givenCols(), r = givenRows();
    const int page = static_cast<int>(std::floor(static_cast<double>(col - 1) / c));
    const int colIn = (col - 1) - page * c + 1;
    const int rowIn = (row - 1) % r + 1;
    return colIn + (rowIn - 1) * c + page * c * r;
}

std::pair<int, int> ListGrid::coordByIndex(int index) const
{
    const int k = index - 1;
    if (!horizontal) {
        const int across = std::max(1, maxCols);
        return {k % across + 1, k / across + 1};
    }
    if (!paged) {
        const int down = std::max(1, maxRows);
        return {k / down + 1, k % down + 1};
    }
    const int c = givenCols(), r = givenRows();
    const int page = k / (c * r), rem = k % (c * r);
    return {page * c + rem % c + 1, rem / c + 1};
}

int ListGrid::lineAt(double offset) const
{
    const double distance = -offset;
    if (distance <= 0)
        return 1;
    const double pitch = horizontal ? itemWidth + hGap : itemHeight + vGap;
    if (pitch <= 0)
        return 1;
    // The cap keeps the value within the range of int.
    if (!paged)
        return static_cast<int>(std::min(std::floor(distance / pitch), 1e8)) + 1;
    const int per = horizontal ? givenCols() : givenRows();
    const double page = per * pitch + (horizontal ? pageHGap : pageVGap);
    if (page <= 0)
        return 1;
    const double p = std::min(std::floor(distance / page), 1e8);
    const double within = distance - p * page;
    const int in = std::min(static_cast<int>(std::floor(within / pitch)), per - 1);
    return static_cast<int>(p) * per + in + 1;
}

std::pair<int, int> ListGrid::pageCounts() const
{
    const int c = givenCols(), r = givenRows();
    return {(maxCols + c - 1) / c, (maxRows + r - 1) / r};
}

} // namespace norva
