/*
 * Checks the grid arithmetic of a list without any widget: how many lines and pages a record count
 * needs, which place an index has, and which line a scroll offset shows. Both tests run over one
 * table of cases, for which makeGrid() builds the grid.
 */
#include "norva/gui/ListGrid.h"

#include <gtest/gtest.h>

using norva::ListGrid;

namespace {

struct GridCase {
    const char* name;
    int columns;
    int rows;
    bool horizontal;
    bool paged;
    int count;
    int maxCols;
    int maxRows;
    std::pair<int, int> pages;
};

// The item sizes and gaps differ between the axes, so mixing up width and height changes the
// results. The count is set last, once mode and paging are known.
ListGrid makeGrid(const GridCase& c)
{
    ListGrid g;
    g.setMode(c.columns, c.rows, c.horizontal);
    g.paged = c.paged;
    g.itemWidth = 30;
    g.itemHeight = 20;
    g.hGap = 2;
    g.vGap = 4;
    g.pageHGap = 10;
    g.pageVGap = 6;
    g.setCount(c.count);
    return g;
}

// Unpaged, 10 records in 3 columns need 4 rows. Paged, 71 records at 5 × 2 a page need 8 pages and
// so 40 columns, though the last page holds a single record.
const GridCase GRID_CASES[] = {
    {"vertical", 3, 2, false, false, 10, 3, 4, {1, 2}},
    {"horizontal", 3, 2, true, false, 11, 6, 2, {2, 1}},
    {"paged horizontal, whole pages", 5, 2, true, true, 70, 35, 2, {7, 1}},
    {"paged horizontal, a partial last page", 5, 2, true, true, 71, 40, 2, {8, 1}},
    {"paged vertical, a partial last page", 2, 3, false, true, 7, 2, 6, {1, 2}},
};

} // namespace

TEST(ListGrid, CountsRecordLinesAndWholePagesAndMapsPlacesBothWays)
{
    for (const GridCase& c : GRID_CASES) {
        SCOPED_TRACE(c.name);
        const ListGrid g = makeGrid(c);
        EXPECT_EQ(g.maxCols, c.maxCols);
        EXPECT_EQ(g.maxRows, c.maxRows);
        if (c.paged) {
            EXPECT_EQ(g.pageCounts(), c.pages);
        }
        EXPECT_EQ(g.givenCols(), c.columns);
        EXPECT_EQ(g.givenRows(), c.rows);
        // Every place of the record grid has one index, and the index leads back to it.
        std::vector<bool> seen(static_cast<std::size_t>(g.maxCols * g.maxRows) + 1, false);
        for (int col = 1; col <= g.maxCols; ++col) {
            for (int row = 1; row <= g.maxRows; ++row) {
                const int index = g.dataIndex(col, row);
                // These two stop the test on failure because index is a subscript into seen just
                // below. In range and without repeats, the indexes cover the whole grid.
                ASSERT_GE(index, 1);
                ASSERT_LE(index, g.maxCols * g.maxRows);
                EXPECT_FALSE(seen[static_cast<std::size_t>(index)]) << "index " << index << " twice";
                seen[static_cast<std::size_t>(index)] = true;
                EXPECT_EQ(g.coordByIndex(index), std::make_pair(col, row));
            }
        }
    }
}

TEST(ListGrid, PlacesAndScrollLinesAgreeAcrossPageGaps)
{
    for (const GridCase& c : GRID_CASES) {
        SCOPED_TRACE(c.name);
        const ListGrid g = makeGrid(c);
        const int lines = c.horizontal ? g.maxCols : g.maxRows;
        for (int line = 1; line <= lines; ++line) {
            const auto [x, y] = c.horizontal ? g.itemPos(line, 1) : g.itemPos(1, line);
            EXPECT_EQ(g.lineAt(-(c.horizontal ? x : y)), line) << "the offset of line " << line;
        }
        EXPECT_EQ(g.lineAt(5), 1) << "an offset past the start shows the first line";
    }
}
