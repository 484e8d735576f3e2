#include "games/ui/component/cLifeBar.h"

#include "norva/gui/StyleUtil.h"

#include <algorithm>
#include <cmath>

namespace velkin {

void cLifeBar::setValue(double current, double maximum)
{
    ProgressBar::setValue(current, maximum);
    applyFill();
}

void cLifeBar::setClipMode(bool on)
{
    m_lifeClipMode = on;
    applyFill();
}

void cLifeBar::setVerticalMode(bool on)
{
    m_verticalMode = on;
    applyFill();
}

void cLifeBar::setPriority(std::optional<double> priority)
{
    for (const auto& child : getChildren())
        child->setPriority(priority);
}

void cLifeBar::applyFill()
{
    const auto& bar = getBar();
    if (!bar || getMask())
        return;
    const auto [bx, by, bw, bh] = getBarRect();
    const double current = getValue(), max = getMaxValue();
    const double area = m_verticalMode ? bh : bw;
    const double filled = max == 0 || !std::isfinite(current / max)
                              ? 0
                              : std::clamp(std::floor(current / max * area), 0.0, area);
    if (filled == 0) {
        bar->setVisible(false);
        return;
    }
    bar->setVisible(getVisible());
    if (m_verticalMode) {
        if (m_lifeClipMode) {
            bar->setClip(0, bh - filled, bw, bh);
        } else {
            norva::style::setPartSize(*bar, bw, filled);
            bar->setPos(bx, by + bh - filled);
        }
    } else if (m_lifeClipMode) {
        bar->setClip(0, 0, filled, bh);
    } else {
        norva::style::setPartSize(*bar, filled, bh);
        bar->setPos(bx, by);
    }
}

} // namespace velkin
