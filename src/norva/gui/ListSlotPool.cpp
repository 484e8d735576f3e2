/*
 * Keeps a fixed set of slots in one vector, sorted by screen place, and reuses them as the list
 * scrolls. build fills the vector from a grid; recycleRows and recycleCols then test the first and
 * last slot against the viewport and hand over to one of the four move methods. Since front and
 * back must be the outermost slots, each move restores the row-major order. Later calls need a
 * grid with the same cols and rows as the one given to build.
 */
#include "norva/gui/ListSlotPool.h"

#include "norva/gui/ListPanel.h"

#include <algorithm>

namespace norva {

void ListSlotPool::build(const ListGrid& grid, const MakeSlot& make)
{
    m_slots.clear();
    m_slots.reserve(static_cast<std::size_t>(grid.cols) * static_cast<std::size_t>(grid.rows));
    // Ids, columns and rows count from 1: with 3 columns, row 2 column 1 gets id 4.
    for (int r = 1; r <= grid.rows; ++r)
        for (int c = 1; c <= grid.cols; ++c)
            m_slots.push_back(make((r - 1) * grid.cols + c, c, r));
}

std::vector<ListSlotPtr> ListSlotPool::recycleRows(double sy, const ListGrid& grid, double activeHeight)
{
    if (m_slots.empty())
        return {};
    const ListSlot& first = *m_slots.front();
    const ListSlot& last = *m_slots.back();
    // A gap has opened above the first row: y 100 with sy -90 gives 10. Row 1 has nothing before
    // it, so it stays. Slot positions are not written here, so the caller must move the returned
    // slots before testing again.
    if (first.y + sy > 0 && first.row > 1)
        return moveTop(grid);
    // The mirror case: y 200, sy -60 and height 50 end at 190, short of an active height of 200.
    if (last.y + sy + grid.itemHeight < activeHeight && last.row < grid.maxRows)
        return moveBottom(grid);
    return {};
}

std::vector<ListSlotPtr> ListSlotPool::recycleCols(double sx, const ListGrid& grid, double activeWidth)
{
    if (m_slots.empty())
        return {};
    const ListSlot& first = *m_slots.front();
    const ListSlot& last = *m_slots.back();
    if (first.x + sx > 0 && first.col > 1)
        return moveLeft(grid);
    if (last.x + sx + grid.itemWidth < activeWidth && last.col < grid.maxCols)
        return moveRight(grid);
    return {};
}

int ListSlotPool::firstLine(const ListGrid& grid) const
{
    if (m_slots.empty())
        return 1;
    return grid.horizontal ? m_slots.front()->col : m_slots.front()->row;
}

void ListSlotPool::placeFirstLine(const ListGrid& grid, int first)
{
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.cols; ++c) {
            // Indexes without a check, so the pool must already be built.
            ListSlot& slot = *m_slots[static_cast<std::size_t>(r * grid.cols + c)];
            if (grid.horizontal)
                slot.col = first + c;
            else
                slot.row = first + r;
        }
    }
}

std::vector<ListSlotPtr> ListSlotPool::moveTop(const ListGrid& grid)
{
    const auto n = static_cast<std::ptrdiff_t>(grid.cols);
    // Read before the reordering, which changes the front slot.
    const int row = m_slots.front()->row - 1;
    // These copies keep the slots alive while erase drops the pool's own pointers.
    std::vector<ListSlotPtr> moved(m_slots.end() - n, m_slots.end());
    m_slots.erase(m_slots.end() - n, m_slots.end());
    m_slots.insert(m_slots.begin(), moved.begin(), moved.end());
    for (const auto& slot : moved)
        slot->row = row;
    return moved;
}

std::vector<ListSlotPtr> ListSlotPool::moveBottom(const ListGrid& grid)
{
    const auto n = static_cast<std::ptrdiff_t>(grid.cols);
    const int row = m_slots.back()->row + 1;
    std::vector<ListSlotPtr> moved(m_slots.begin(), m_slots.begin() + n);
    m_slots.erase(m_slots.begin(), m_slots.begin() + n);
    m_slots.insert(m_slots.end(), moved.begin(), moved.end());
    for (const auto& slot : moved)
        slot->row = row;
    return moved;
}

std::vector<ListSlotPtr> ListSlotPool::moveLeft(const ListGrid& grid)
{
    const auto cols = static_cast<std::ptrdiff_t>(grid.cols);
    const int col = m_slots.front()->col - 1;
    std::vector<ListSlotPtr> moved;
    for (std::ptrdiff_t r = 0; r < grid.rows; ++r) {
        auto rowBegin = m_slots.begin() + r * cols;
        // Brings the last slot of the row to its front, so A B C becomes C A B; the other rows are
        // untouched.
        std::rotate(rowBegin, rowBegin + (cols - 1), rowBegin + cols);
        moved.push_back(*rowBegin);
    }
    for (const auto& slot : moved)
        slot->col = col;
    return moved;
}

std::vector<ListSlotPtr> ListSlotPool::moveRight(const ListGrid& grid)
{
    const auto cols = static_cast<std::ptrdiff_t>(grid.cols);
    const int col = m_slots.back()->col + 1;
    std::vector<ListSlotPtr> moved;
    for (std::ptrdiff_t r = 0; r < grid.rows; ++r) {
        auto rowBegin = m_slots.begin() + r * cols;
        // The opposite turn: A B C becomes B C A, and the recycled slot is now last.
        std::rotate(rowBegin, rowBegin + 1, rowBegin + cols);
        moved.push_back(*(rowBegin + (cols - 1)));
    }
    for (const auto& slot : moved)
        slot->col = col;
    return moved;
}

} // namespace norva
