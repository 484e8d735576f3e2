/*
 * Arranges children along one axis in two steps. update filters the children, sizeChildren gives
 * them sizes from the container's current inner area, and place measures the finished block, grows
 * the container if allowed and walks along the main axis setting positions. Placing depends on the
 * final sizes, so a failed sizing step ends the update before any child is moved. columnSize and
 * rowSize serve both place and the public size query, which keeps the two in agreement for the two
 * known directions.
 */
#include "norva/layout/BoxLayout.h"

#include "norva/util/Logger.h"

#include <algorithm>
#include <cmath>

namespace norva {

const PropertyTable& BoxLayout::properties()
{
    using L = BoxLayout;
    static const PropertyTable table = [] {
        PropertyTable t(&BaseLayout::properties());
        t.on<L>("setPadding",
                [](L& l, const SetterArgs& a) {
                    l.setPadding(a.optNumber(0), a.optNumber(1), a.optNumber(2), a.optNumber(3));
                })
            .on<L>("setGap", [](L& l, const SetterArgs& a) { l.setGap(a.optNumber(0), a.optNumber(1)); })
            .on<L>("setAlign", [](L& l, const SetterArgs& a) { l.setAlign(a.optText(0), a.optText(1)); })
            .on<L>("setDirection", [](L& l, const SetterArgs& a) { l.setDirection(a.optText(0)); })
            .on<L>("setParentResizable", [](L& l, const SetterArgs& a) { l.setParentResizable(a.flag(0)); });
        return t;
    }();
    return table;
}

void BoxLayout::initInternal(const Params&)
{
    m_horizotalAlign = HORIZOTAL_LEFT;
    m_horizotalGap = 0;
    m_verticalAlign = VERTICAL_TOP;
    m_verticalGap = 0;
    m_paddingTop = m_paddingBottom = m_paddingLeft = m_paddingRight = 0;
    m_direction = DIRECTION_VERTICAL;
    m_parentResizable = true;
}

void BoxLayout::setPadding(std::optional<double> left, std::optional<double> top, std::optional<double> right,
                           std::optional<double> bottom)
{
    // Unlike in BoardLayout, a single value changes only the left padding.
    m_paddingLeft = left.value_or(m_paddingTop);
    m_paddingTop = top.value_or(m_paddingTop);
    m_paddingRight = right.value_or(m_paddingRight);
    m_paddingBottom = bottom.value_or(m_paddingBottom);
}

void BoxLayout::setGap(std::optional<double> horizontal, std::optional<double> vertical)
{
    m_horizotalGap = horizontal.value_or(0);
    // The vertical gap does not follow the horizontal one here, as it does in BoardLayout.
    m_verticalGap = vertical.value_or(0);
}

void BoxLayout::setAlign(std::optional<std::string> horizontal, std::optional<std::string> vertical)
{
    // A missing name clears the old alignment instead of keeping it, and childX or childY then
    // fails on the empty value.
    m_horizotalAlign = std::move(horizontal);
    m_verticalAlign = std::move(vertical);
}

std::vector<DisplayObjectPtr> BoxLayout::participants(const std::vector<DisplayObjectPtr>& children)
{
    std::vector<DisplayObjectPtr> out;
    out.reserve(children.size());
    for (const auto& c : children)
        if (c && takesPart(*c))
            out.push_back(c);
    return out;
}

std::pair<double, double> BoxLayout::columnSize(const std::vector<DisplayObjectPtr>& children) const
{
    // Returning early also keeps the unsigned size() - 1 below from wrapping round to a huge gap
    // count.
    if (children.empty())
        return {0, m_paddingTop + m_paddingBottom};
    double w = 0, h = m_paddingTop + m_paddingBottom;
    for (const auto& c : children) {
        const auto [cw, ch] = c->getSize();
        w = std::max(w, cw + m_paddingLeft + m_paddingRight);
        h += ch;
    }
    // Children of 40 by 10 and 60 by 20 with paddings of 5 and a gap of 4 give a width of 70 and a
    // height of 10 + 30 + 4 = 44.
    return {w, h + static_cast<double>(children.size() - 1) * m_verticalGap};
}

std::pair<double, double> BoxLayout::rowSize(const std::vector<DisplayObjectPtr>& children) const
{
    if (children.empty())
        return {m_paddingLeft + m_paddingRight, 0};
    double w = m_paddingLeft + m_paddingRight, h = 0;
    for (const auto& c : children) {
        const auto [cw, ch] = c->getSize();
        w += cw;
        h = std::max(h, ch + m_paddingTop + m_paddingBottom);
    }
    return {w + static_cast<double>(children.size() - 1) * m_horizotalGap, h};
}

std::pair<double, double> BoxLayout::getLayoutSize(const std::vector<DisplayObjectPtr>& children) const
{
    const auto taking = participants(children);
    return m_direction == DIRECTION_VERTICAL ? columnSize(taking) : rowSize(taking);
}

// In a column w is one child's bare width; in a row it is the whole block's width with both
// paddings already inside. The isRow terms make up for that difference.
std::optional<double> BoxLayout::childX(double w, double width) const
{
    const double d = width - w;
    if (m_horizotalAlign == HORIZOTAL_LEFT)
        return m_paddingLeft;
    // In a column, a child 40 wide in a width of 100 with paddings 10 and 20 gets floor((60 + 10 -
    // 20) / 2) = 25, the middle of the span from 10 to 80.
    if (m_horizotalAlign == HORIZOTAL_CENTER)
        return std::floor((d + m_paddingLeft - m_paddingRight) / 2) + (isRow() ? m_paddingLeft : 0);
    // In a row with paddings 10 and 20, children totalling 40 make a block of 70. In a width of
    // 100 that gives 30 - 20 + 30 = 40, so they end at 80, just before the right padding.
    if (m_horizotalAlign == HORIZOTAL_RIGHT)
        return d - m_paddingRight + (isRow() ? m_paddingLeft + m_paddingRight : 0);
    fail("Not found direction!");
    return std::nullopt;
}

std::optional<double> BoxLayout::childY(double h, double height) const
{
    const double d = height - h;
    // The mirror of childX: here the column is the case where h is the whole block with its
    // paddings.
    const bool column = m_direction == DIRECTION_VERTICAL;
    if (m_verticalAlign == VERTICAL_TOP)
        return m_paddingTop;
    if (m_verticalAlign == VERTICAL_CENTER)
        return std::floor((d + m_paddingTop - m_paddingBottom) / 2) + (column ? m_paddingTop : 0);
    if (m_verticalAlign == VERTICAL_BOTTOM)
        return d - m_paddingBottom + (column ? m_paddingTop + m_paddingBottom : 0);
    fail("Not found direction!");
    return std::nullopt;
}

bool BoxLayout::sizeChildren(Component& container, const std::vector<DisplayObjectPtr>& children)
{
    const auto [W, H] = container.getSize();
    const double innerW = W - m_paddingLeft - m_paddingRight;
    const double innerH = H - m_paddingTop - m_paddingBottom;
    const double n = static_cast<double>(children.size());
    // Only the main axis has gaps to take off; across it each child has the full inner length to
    // itself.
    const double columns = isRow() ? n : 1;
    const double rows = isRow() ? 1 : n;
    for (const auto& child : children) {
        // A child without a configuration keeps its size but still takes up room in the block.
        const LayoutConfigPtr cfg = configOf(*child);
        if (!cfg)
            continue;
        const auto [w0, h0] = child->getSize();
        double w = w0, h = h0;
        // Deltas go on sizes the layout works out; a kept size must not grow on every pass.
        if (cfg->isFillParentWidth())
            w = std::floor((innerW - (columns - 1) * m_horizotalGap) * cfg->widthWeight) + cfg->widthDelta;
        else if (cfg->isFixedWidth())
            w = *cfg->width + cfg->widthDelta;
        else if (!cfg->isIgnorWidth() && cfg->isRelativeWidth())
            return fail("BoxLayout do not support relative size!");
        if (cfg->isFillParentHeight())
            h = std::floor((innerH - (rows - 1) * m_verticalGap) * cfg->heightWeight) + cfg->heightDelta;
        else if (cfg->isFixedHeight())
            h = *cfg->height + cfg->heightDelta;
        else if (!cfg->isIgnorHeight() && cfg->isRelativeHeight())
            return fail("BoxLayout do not support relative size!");
        // Both dimensions are settled before the child is written, so an unsupported height leaves
        // its width alone too.
        sizeChild(*child, w, h);
    }
    return true;
}

bool BoxLayout::place(Component& container, const std::vector<DisplayObjectPtr>& children, bool row)
{
    const auto [lw, lh] = row ? rowSize(children) : columnSize(children);
    const auto [W, H] = container.getSize();
    // The larger size is used for alignment even when the container may not grow. The free space
    // is then never negative: a row of 140 in a container of 100 starts at the left padding and
    // runs past the right edge.
    const double w2 = std::max(W, lw), h2 = std::max(H, lh);
    if (m_parentResizable)
        container.setSize(w2, h2);
    if (row) {
        // The main axis is aligned once for the whole block, the cross axis for each child. An
        // unknown name on either stops the pass before a child is moved, though the container may
        // already have been resized.
        auto x = childX(lw, w2);
        if (!x)
            return false;
        for (const auto& child : children) {
            const auto [cw, ch] = child->getSize();
            auto y = childY(ch, h2);
            if (!y)
                return false;
            placeChild(*child, *x, *y);
            *x += cw + m_horizotalGap;
        }
    } else {
        auto y = childY(lh, h2);
        if (!y)
            return false;
        for (const auto& child : children) {
            const auto [cw, ch] = child->getSize();
            auto x = childX(cw, w2);
            if (!x)
                return false;
            placeChild(*child, *x, *y);
            *y += ch + m_verticalGap;
        }
    }
    return true;
}

void BoxLayout::update(Component& container)
{
    // This is a separate vector, so the passes below do not walk the container's own list while
    // sizes change.
    const auto children = participants(container.getChildren());
    if (!sizeChildren(container, children))
        return;
    if (m_direction == DIRECTION_VERTICAL)
        place(container, children, false);
    else if (m_direction == DIRECTION_HORIZOTAL)
        place(container, children, true);
}

} // namespace norva
