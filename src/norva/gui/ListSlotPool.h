#pragma once

#include "norva/gui/ListGrid.h"

#include <functional>
#include <memory>
#include <vector>

namespace norva {

class ListSlot;
using ListSlotPtr = std::shared_ptr<ListSlot>;

// The slot pool of a list panel, in row-major order of the screen places, and its recycling:
// the line of slots that leaves one edge moves to the other and takes the grid line coming into
// view there. The pool only reorders slots and sets their line; the panel rebinds them.
class ListSlotPool {
public:
    using MakeSlot = std::function<ListSlotPtr(int id, int col, int row)>;

    void build(const ListGrid& grid, const MakeSlot& make);
    const std::vector<ListSlotPtr>& slots() const { return m_slots; }
    bool empty() const { return m_slots.empty(); }

    // The slots moved for a scroll offset along the rows (sy) or the columns (sx): at most one
    // line, already given its new row or column; empty when nothing leaves an edge.
    std::vector<ListSlotPtr> recycleRows(double sy, const ListGrid& grid, double activeHeight);
    std::vector<ListSlotPtr> recycleCols(double sx, const ListGrid& grid, double activeWidth);

    // The first grid line the pool shows (a row, or a column when horizontal).
    int firstLine(const ListGrid& grid) const;
    // Gives the pool's lines `first`, `first` + 1, ... (a jump); the caller rebinds every slot.
    void placeFirstLine(const ListGrid& grid, int first);

private:
    std::vector<ListSlotPtr> moveTop(const ListGrid& grid);
    std::vector<ListSlotPtr> moveBottom(const ListGrid& grid);
    std::vector<ListSlotPtr> moveLeft(const ListGrid& grid);
    std::vector<ListSlotPtr> moveRight(const ListGrid& grid);

    std::vector<ListSlotPtr> m_slots;
};

} // namespace norva
