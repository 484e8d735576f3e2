/*
 * Lays out children in two walks over the container's child list: the first settles sizes, the
 * second positions. Both walks use Walk, which remembers the children already done and moves a
 * child behind the others while the sibling it depends on is still open. A pass works on each
 * child as it reaches it and stops at the first missing target or dead loop, so children handled
 * before a failure keep their new size or place. Sizes must be final before positions, because
 * right, bottom and centred placement subtract the child's own size.
 */
#include "norva/layout/RelativeLayout.h"

#include "norva/layout/Direction.h"
#include "norva/util/Logger.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace norva {

namespace {

using List = std::vector<DisplayObjectPtr>;

// The first entry of the working list, in its current order, with that name.
DisplayObjectPtr findTarget(const List& list, const std::optional<std::string>& name)
{
    if (!name)
        return nullptr;
    for (const auto& c : list)
        if (c && c->getName() == name)
            return c;
    return nullptr;
}

// One walk over the working list with the deferral rule: a child whose target is not done yet
// moves to the end and the walk goes on at the same position.
class Walk {
public:
    // The walk owns its list, so deferring reorders it without touching the container's child
    // order.
    explicit Walk(List list) : m_list(std::move(list)) {}
    List& list() { return m_list; }
    bool isDone(const DisplayObject* c) const { return m_done.count(c) != 0; }
    void markDone(const DisplayObject* c) { m_done.insert(c); }
    // False (with the dead-loop text logged) on the eleventh deferral of a child.
    bool defer(std::size_t i, const DisplayObjectPtr& target)
    {
        // Held by value, because erase shifts the later entries and a reference into the list
        // would no longer name this child.
        DisplayObjectPtr child = m_list[i];
        m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(i));
        m_list.push_back(child);
        // Two children naming each other take turns at this position until one is put off for the
        // eleventh time; a child naming itself ends the same way.
        if (++m_deferrals[child.get()] > RelativeLayout::MAX_DEFERRALS) {
            Logger::error("RelativeLayout: try to many count! it's a dead loop! child:" +
                          BaseLayout::nameOf(child.get()) + ", target: " + BaseLayout::nameOf(target.get()));
            return false;
        }
        return true;
    }

private:
    List m_list;
    std::unordered_set<const DisplayObject*> m_done;
    std::unordered_map<const DisplayObject*, int> m_deferrals;
};

bool targetNotFound(const LayoutConfig& cfg)
{
    Logger::error("RelativeLayout: relative target not found! target = " +
                  cfg.relativeTarget.value_or("nil"));
    // The constant false lets a pass log and stop in a single return.
    return false;
}

} // namespace

const PropertyTable& RelativeLayout::properties()
{
    using L = RelativeLayout;
    static const PropertyTable table = [] {
        PropertyTable t(&BaseLayout::properties());
        t.on<L>("setPadding", [](L& l, const SetterArgs& a) {
             l.setPadding(a.optNumber(0), a.optNumber(1), a.optNumber(2), a.optNumber(3));
         }).on<L>("setGap", [](L& l, const SetterArgs& a) { l.setGap(a.optNumber(0), a.optNumber(1)); });
        return t;
    }();
    return table;
}

void RelativeLayout::setPadding(std::optional<double> left, std::optional<double> top,
                                std::optional<double> right, std::optional<double> bottom)
{
    m_paddingLeft = left.value_or(m_paddingTop);
    m_paddingTop = top.value_or(m_paddingTop);
    m_paddingRight = right.value_or(m_paddingRight);
    m_paddingBottom = bottom.value_or(m_paddingBottom);
}

void RelativeLayout::setGap(std::optional<double> horizontal, std::optional<double> vertical)
{
    // Unlike a missing top, right or bottom padding, a missing gap is reset: setGap(8) leaves 8
    // across and 0 down, whatever was set before.
    m_horizotalGap = horizontal.value_or(0);
    m_verticalGap = vertical.value_or(0);
}

void RelativeLayout::update(Component& container)
{
    // A failed size pass skips placement altogether.
    if (sizePass(container))
        positionPass(container);
}

bool RelativeLayout::sizePass(Component& container)
{
    Walk walk(container.getChildren());
    List& list = walk.list();
    const auto [cw, ch] = container.getSize();
    // Fill sizes are shares of this inner area: width 200 with paddings of 10 leaves 180, so
    // weight 0.5 and delta 4 give 94.
    const double innerW = cw - m_paddingLeft - m_paddingRight;
    const double innerH = ch - m_paddingTop - m_paddingBottom;
    std::size_t i = 0;
    while (i < list.size()) {
        const DisplayObjectPtr child = list[i];
        // Stepped over without being marked done, so a sibling that depends on this child is
        // deferred up to the limit and the pass fails.
        if (!child || !takesPart(*child)) {
            ++i;
            continue;
        }
        const LayoutConfigPtr cfg = configOf(*child);
        if (!cfg) {
            // Without a configuration the child keeps its present size, which counts as final, so
            // siblings may copy it.
            walk.markDone(child.get());
            ++i;
            continue;
        }
        DisplayObjectPtr target;
        if (cfg->isRelativeSize()) {
            target = findTarget(list, cfg->relativeTarget);
            if (!target)
                return targetNotFound(*cfg);
            // With A copying B and B copying C, the list A, B, C becomes B, C, A, then C, A, B. C
            // is done, A is put off again, then B and A follow. The index stays put on a deferral,
            // since the next child has slid into this position.
            if (!walk.isDone(target.get())) {
                if (!walk.defer(i, target))
                    return false;
                continue;
            }
        }
        const auto [w0, h0] = child->getSize();
        // Deltas go on sizes the layout works out; a kept size must not grow on every pass.
        auto dimension = [&](bool fill, bool fixed, bool ignore, bool relative, std::optional<double> value,
                             double inner, double weight, double current, double delta, bool horizontal) {
            // The cases exclude one another, as each code is a distinct value and a fixed size
            // lies below them all. Warp-content and an absent size reach the last return and keep
            // the current size.
            if (fill)
                return inner * weight + delta;
            if (fixed)
                return *value + delta;
            if (ignore)
                return current;
            // Only a relative dimension reads the target, and one is always found by then; the
            // other dimension follows its own rule.
            if (relative)
                return (horizontal ? target->getWidth() : target->getHeight()) + delta;
            return current;
        };
        const double w = dimension(cfg->isFillParentWidth(), cfg->isFixedWidth(), cfg->isIgnorWidth(),
                                   cfg->isRelativeWidth(), cfg->width, innerW, cfg->widthWeight, w0,
                                   cfg->widthDelta, true);
        const double h = dimension(cfg->isFillParentHeight(), cfg->isFixedHeight(), cfg->isIgnorHeight(),
                                   cfg->isRelativeHeight(), cfg->height, innerH, cfg->heightWeight, h0,
                                   cfg->heightDelta, false);
        sizeChild(*child, w, h);
        walk.markDone(child.get());
        ++i;
    }
    return true;
}

bool RelativeLayout::positionPass(Component& container)
{
    // A new walk starts with nothing done and no deferrals counted: a target already sized must
    // still be placed before its edges can be used.
    Walk walk(container.getChildren());
    List& list = walk.list();
    const auto [W, H] = container.getSize();
    std::size_t i = 0;
    while (i < list.size()) {
        const DisplayObjectPtr child = list[i];
        if (!child || !takesPart(*child)) {
            ++i;
            continue;
        }
        const LayoutConfigPtr cfg = configOf(*child);
        if (!cfg) {
            walk.markDone(child.get());
            ++i;
            continue;
        }
        // Plain names, not a structured binding: the placing lambdas below capture them.
        const double cw = child->getWidth(), ch = child->getHeight();
        double x, y;
        // A target takes precedence over the anchor, even one named only to copy its size; with no
        // direction the child is then centred on it.
        if (cfg->relativeTarget) {
            const DisplayObjectPtr target = findTarget(list, cfg->relativeTarget);
            if (!target)
                return targetNotFound(*cfg);
            if (!walk.isDone(target.get())) {
                if (!walk.defer(i, target))
                    return false;
                continue;
            }
            const double tl = target->getLeft(), tt = target->getTop();
            const double tr = target->getRight(), tb = target->getBottom();
            const double tw = target->getWidth(), th = target->getHeight();
            const auto dir = cfg->relativeDirection;
            const auto align = cfg->relativeAlign;
            // Height position for a child beside its target. With target top 40, height 60 and
            // child height 25, top gives 40, bottom 75 and anything else 40 + floor(17.5) = 57.
            auto sideY = [&] {
                if (align == Direction::top)
                    return tt;
                if (align == Direction::bottom)
                    return tb - ch;
                return tt + std::floor((th - ch) * 0.5);
            };
            // The same choice across, for a child above or below its target; an alignment of the
            // other axis, such as top, falls through to centring.
            auto edgeX = [&] {
                if (align == Direction::left)
                    return tl;
                if (align == Direction::right)
                    return tr - cw;
                return tl + std::floor((tw - cw) * 0.5);
            };
            // For a target spanning 100 to 150, a child 20 wide and a gap of 5, left gives 75 and
            // right 155.
            if (dir == Direction::left) {
                x = tl - cw - m_horizotalGap;
                y = sideY();
            } else if (dir == Direction::right) {
                x = tr + m_horizotalGap;
                y = sideY();
            } else if (dir == Direction::top) {
                x = edgeX();
                y = tt - ch - m_verticalGap;
            } else if (dir == Direction::bottom) {
                x = edgeX();
                y = tb + m_verticalGap;
            } else {
                // No direction, center or a corner code ends here: centred over the target, with
                // gap and alignment unused.
                x = tl + std::floor((tw - cw) * 0.5);
                y = tt + std::floor((th - ch) * 0.5);
            }
        } else {
            const std::optional<double> a =
                cfg->anchor ? cfg->anchor : std::optional<double>(Direction::leftTop);
            // Padding counts only at the edges; centring uses the full width. With W 201, child
            // width 50 and paddings of 10, left gives 10, centre floor(75.5) = 75 and right 141.
            if (Direction::isLeft(a))
                x = m_paddingLeft;
            else if (Direction::isHCenter(a))
                x = std::floor((W - cw) * 0.5);
            else
                x = W - cw - m_paddingRight;
            if (Direction::isTop(a))
                y = m_paddingTop;
            else if (Direction::isVCenter(a))
                y = std::floor((H - ch) * 0.5);
            else
                y = H - ch - m_paddingBottom;
        }
        // The offset comes last, so it shifts anchored and relative children alike and carries
        // over to siblings placed against this one.
        placeChild(*child, x + cfg->x, y + cfg->y);
        walk.markDone(child.get());
        ++i;
    }
    return true;
}

} // namespace norva
