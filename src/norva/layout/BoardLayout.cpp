/*
 * Computes a border arrangement in one pass over the container. update first finds the child of
 * each cell, then lays the side cells in an order set by the mode, and each one laid moves an edge
 * inwards. The later cells are measured from those edges, and the center cell gets the rectangle
 * that remains. A side cell without a usable size of its own stops the pass, so the cells after
 * it, center included, are not touched.
 */
#include "norva/layout/BoardLayout.h"

#include "norva/layout/Direction.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <cmath>

namespace norva {

const PropertyTable& BoardLayout::properties()
{
    using L = BoardLayout;
    static const PropertyTable table = [] {
        PropertyTable t(&BaseLayout::properties());
        // The result of setMode is dropped here: a wrong mode among the parameters is logged, and
        // the remaining keys are still applied.
        t.on<L>("setMode", [](L& l, const SetterArgs& a) { l.setMode(a.value(0)); })
            .on<L>("setPadding",
                   [](L& l, const SetterArgs& a) {
                       l.setPadding(a.optNumber(0), a.optNumber(1), a.optNumber(2), a.optNumber(3));
                   })
            .on<L>("setGap", [](L& l, const SetterArgs& a) { l.setGap(a.optNumber(0), a.optNumber(1)); });
        return t;
    }();
    return table;
}

void BoardLayout::initInternal(const Params&)
{
    m_mode = MODE_VERTICAL;
    m_horizotalGap = m_verticalGap = 0;
    m_paddingTop = m_paddingBottom = m_paddingLeft = m_paddingRight = 0;
}

bool BoardLayout::setMode(const Value& mode)
{
    // No range check: a number other than the two constants makes update skip all side cells and
    // lay only the center, within the paddings.
    if (mode.isNumber()) {
        m_mode = mode.asNumber();
        return true;
    }
    if (mode.isString() && mode.asStringView() == "vertical") {
        m_mode = MODE_VERTICAL;
        return true;
    }
    if (mode.isString() && mode.asStringView() == "horizon") {
        m_mode = MODE_HORIZON;
        return true;
    }
    return fail("BoardLayout: wrong mode: " + toText(mode));
}

void BoardLayout::setPadding(std::optional<double> left, std::optional<double> top,
                             std::optional<double> right, std::optional<double> bottom)
{
    // The order of these lines matters: left reads the old top, and the others read the new left.
    // With an old top of 3, a call giving only top 5 leaves left 3, top 5, right 3 and bottom 3.
    m_paddingLeft = left.value_or(m_paddingTop);
    m_paddingTop = top.value_or(m_paddingLeft);
    m_paddingRight = right.value_or(m_paddingLeft);
    m_paddingBottom = bottom.value_or(m_paddingLeft);
}

void BoardLayout::setGap(std::optional<double> horizontal, std::optional<double> vertical)
{
    m_horizotalGap = horizontal.value_or(0);
    m_verticalGap = vertical.value_or(m_horizotalGap);
}

void BoardLayout::update(Component& container)
{
    struct Cell {
        DisplayObjectPtr child;
        LayoutConfigPtr cfg;
    };
    // Child and configuration are found together, so a cell has both or neither. The code below
    // tests only the child before it uses cfg.
    auto cellOf = [&](double code) {
        for (const auto& c : container.getChildren()) {
            if (!c || !takesPart(*c))
                continue;
            if (auto cfg = configOf(*c); cfg && cfg->cell == code)
                return Cell{c, cfg};
        }
        return Cell{};
    };
    const Cell top = cellOf(Direction::top), bottom = cellOf(Direction::bottom),
               left = cellOf(Direction::left), right = cellOf(Direction::right),
               center = cellOf(Direction::center);

    // Plain names, not a structured binding: the cell lambdas below capture them.
    const double W = container.getWidth(), H = container.getHeight();
    const double pL = m_paddingLeft, pT = m_paddingTop, pR = m_paddingRight, pB = m_paddingBottom;
    const double gH = m_horizotalGap, gV = m_verticalGap;
    const int columns = (left.child ? 1 : 0) + (right.child ? 1 : 0) + (center.child ? 1 : 0);
    const int rows = (top.child ? 1 : 0) + (bottom.child ? 1 : 0) + (center.child ? 1 : 0);
    // Space left for cells once paddings and the gaps between occupied columns are gone; max keeps
    // an empty board from counting a negative gap. With W 300, side paddings 10, gap 5 and left,
    // center and right present, it is 300 - 20 - 10 = 270.
    const double availW = W - pL - pR - std::max(columns - 1, 0) * gH;
    const double availH = H - pT - pB - std::max(rows - 1, 0) * gV;
    // topEdge and leftEdge are coordinates, while bottomTaken and rightTaken are lengths measured
    // from the far side. They start at the paddings, so an absent cell reserves neither room nor
    // gap.
    double topEdge = pT, bottomTaken = pB, leftEdge = pL, rightTaken = pR;

    // The own dimension of a side cell: weighted, fixed, or an error.
    auto ownWidth = [&](const Cell& c, const char* side) -> std::optional<double> {
        // A weight of 1 does not count as a width of its own, so a side cell that has it must be
        // fixed. In the example above, a weight of 0.25 gives floor(270 * 0.25) = 67.
        if (!c.cfg->isFixedWidth() && c.cfg->widthWeight != 1)
            return std::floor(availW * c.cfg->widthWeight);
        if (c.cfg->isFixedWidth())
            return *c.cfg->width;
        fail(std::string("BoardLayout-") + side + " need fixed width!");
        return std::nullopt;
    };
    auto ownHeight = [&](const Cell& c, const char* side) -> std::optional<double> {
        if (!c.cfg->isFixedHeight() && c.cfg->heightWeight != 1)
            return std::floor(availH * c.cfg->heightWeight);
        if (c.cfg->isFixedHeight())
            return *c.cfg->height;
        fail(std::string("BoardLayout-") + side + " need fixed height!");
        return std::nullopt;
    };
    auto lay = [](const Cell& c, double x, double y, double w, double h) {
        sizeChild(*c.child, w, h);
        placeChild(*c.child, x, y);
    };

    // The own height comes from ownHeight, but the width is a share of the span passed in. The
    // edge moves only after the cell is laid, and it includes the gap to the next one.
    auto topCell = [&](double width, double x) {
        auto h = ownHeight(top, "top");
        if (!h)
            return false;
        lay(top, x, pT, std::floor(width * top.cfg->widthWeight), *h);
        topEdge = pT + *h + gV;
        return true;
    };
    auto bottomCell = [&](double width, double x) {
        auto h = ownHeight(bottom, "bottom");
        if (!h)
            return false;
        lay(bottom, x, H - *h - pB, std::floor(width * bottom.cfg->widthWeight), *h);
        bottomTaken = gV + *h + pB;
        return true;
    };
    auto leftCell = [&](double height, double y) {
        auto w = ownWidth(left, "left");
        if (!w)
            return false;
        lay(left, pL, y, *w, std::floor(height * left.cfg->heightWeight));
        leftEdge = pL + *w + gH;
        return true;
    };
    auto rightCell = [&](double height, double y) {
        auto w = ownWidth(right, "right");
        if (!w)
            return false;
        // Placed back from the far side: a width of 67 in the example gives x = 300 - 67 - 10 =
        // 223, and rightTaken becomes 5 + 67 + 10 = 82.
        lay(right, W - *w - pR, y, *w, std::floor(height * right.cfg->heightWeight));
        rightTaken = gH + *w + pR;
        return true;
    };

    // The cells that span the whole container go first, because the other pair is measured from
    // the edges they leave. Testing the child first keeps an empty cell's null cfg from being
    // read.
    if (m_mode == MODE_VERTICAL) {
        if (top.child && !topCell(W - pL - pR, pL))
            return;
        if (bottom.child && !bottomCell(W - pL - pR, pL))
            return;
        if (left.child && !leftCell(H - topEdge - bottomTaken, topEdge))
            return;
        if (right.child && !rightCell(H - topEdge - bottomTaken, topEdge))
            return;
    } else if (m_mode == MODE_HORIZON) {
        if (left.child && !leftCell(H - pT - pB, pT))
            return;
        if (right.child && !rightCell(H - pT - pB, pT))
            return;
        if (top.child && !topCell(W - leftEdge - rightTaken, leftEdge))
            return;
        if (bottom.child && !bottomCell(W - leftEdge - rightTaken, leftEdge))
            return;
    }
    // The center ignores its own weights and fixed sizes. With left and right both 67 wide in the
    // example, it starts at 82 and is 300 - 82 - 82 = 136 wide.
    if (center.child)
        lay(center, leftEdge, topEdge, W - leftEdge - rightTaken, H - topEdge - bottomTaken);
}

} // namespace norva
