/*
 * Computes how much of the bar picture shows for the current value and applies it by clipping or
 * resizing. The two mode setters store their flag and, unless the bar has a mask, call
 * updateFillMode at once, which reads the value, maximum and bar rectangle afresh each time.
 */
#include "games/ui/component/GameBar.h"

#include "norva/gui/StyleUtil.h"
#include "norva/util/PropertyUtil.h"

#include <algorithm>
#include <cmath>

namespace velkin {

const norva::PropertyTable& GameBar::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&ProgressBar::properties());
        t.on<GameBar>("setClipMode", [](GameBar& b, const norva::SetterArgs& a) { b.setClipMode(a.flag(0)); })
            .on<GameBar>("setVerticalMode", [](GameBar& b, const norva::SetterArgs& a) { b.setVerticalMode(a.flag(0)); })
            .on<GameBar>("setPriority", [](GameBar& b, const norva::SetterArgs& a) { b.setPriority(a.optNumber(0)); })
            .on<GameBar>("dispose", [](GameBar& b, const norva::SetterArgs&) { b.dispose(); });
        return t;
    }();
    return table;
}

void GameBar::setClipMode(bool on)
{
    m_gameClipMode = on;
    if (!getMask())
        updateFillMode();
}

void GameBar::setVerticalMode(bool on)
{
    m_verticalMode = on;
    if (!getMask())
        updateFillMode();
}

void GameBar::setPriority(std::optional<double> priority)
{
    for (const auto& child : getChildren())
        child->setPriority(priority);
}

void GameBar::updateFillMode()
{
    const auto& bar = getBar();
    if (!bar)
        return;
    const auto [bx, by, bw, bh] = getBarRect();
    const double current = getValue(), max = getMaxValue();
    const double area = m_verticalMode ? bh : bw;
    // The zero test comes before the division, and the finite test catches infinite or NaN ratios.
    // With an area of 280, 1 of 3 gives floor(93.33) = 93, 5 of 3 clamps to 280 and -1 of 3 to 0.
    const double filled = max == 0 || !std::isfinite(current / max)
                              ? 0
                              : std::clamp(std::floor(current / max * area), 0.0, area);
    setBarShown(filled != 0);
    if (filled == 0)
        return;
    if (m_verticalMode) {
        if (m_gameClipMode) {
            norva::style::setPartSize(*bar, bw, bh);
            bar->setPos(bx, by);
            // The picture keeps its full size and only its lowest part shows: height 100 with 30
            // filled clips from y = 70.
            bar->setClip(0, bh - filled, bw, bh);
        } else {
            // A clip left from clip mode would cut the resized picture, so it goes first.
            bar->setClipRect(nullptr);
            norva::style::setPartSize(*bar, bw, filled);
            bar->setPos(bx, by + bh - filled);
        }
    } else if (m_gameClipMode) {
        norva::style::setPartSize(*bar, bw, bh);
        bar->setPos(bx, by);
        bar->setClip(0, 0, filled, bh);
    } else {
        bar->setClipRect(nullptr);
        norva::style::setPartSize(*bar, filled, bh);
        bar->setPos(bx, by);
    }
}

} // namespace velkin
