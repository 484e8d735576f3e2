#include "patcher/cPatchBar.h"

#include "norva/gui/StyleUtil.h"

#include <algorithm>
#include <cmath>

namespace velkin {

void cPatchBar::initInternal()
{
    ProgressBar::initInternal();
    setThemeName("ProgressBar");
    m_clipMode = true;
    m_verticalMode = false;
}

void cPatchBar::createChildren()
{
    ProgressBar::createChildren();
    const norva::Value png = getStyle("textPng", std::string_view(STATE_NORMAL));
    if (png.isString() && !png.asString().empty()) {
        const norva::Value codes = getStyle("charCodes", std::string_view(STATE_NORMAL));
        m_digits = norva::TextLabelBmp::create();
        m_digits->setBitmapFont(png.asString(), 1, codes.isString() ? codes.asString() : std::string(),
                                norva::Value(false), norva::Value(true));
        m_digits->setCharSpacing(-4);
        m_digits->setText("0/0");
        m_digits->setAlign("center", "center");
        m_digits->setIncludeLayout(false);
        addChild(m_digits);
    }
    m_runner = norva::SpriteSheet::create(std::string(RUN_TEXTURE));
    m_runner->setTiledSheets(RUN_TILE, RUN_TILE);
    // Tiles 8 down to 1, a tenth of a second each; the closing key wraps to the first.
    m_runner->setSheetAnim("run", {8, 7, 6, 5, 4, 3, 2, 1, 8}, RUN_FRAME_SECONDS);
    m_runner->setLoc(RUN_X, RUN_Y);
    m_runner->setIncludeLayout(false);
    addChild(m_runner);
    m_runner->playAnim("run");
}

void cPatchBar::updateDisplay()
{
    ProgressBar::updateDisplay();
    if (!m_digits)
        return;
    const double w = getStoredWidth(), h = getStoredHeight();
    const double labelH = std::max(20.0, h);
    m_digits->setSize(w, labelH);
    // The greatest even number not above half the spare height.
    m_digits->setPos(0, 2 * std::floor((h - labelH) / 4));
}

void cPatchBar::updateFillMode()
{
    const auto& bar = getBar();
    if (!bar)
        return;
    const auto [x, y, w, h] = getBarRect();
    const double v = getValue(), m = getMaxValue();
    if (!m_verticalMode) {
        const double filled = m == 0 ? 0 : std::clamp(std::floor(v / m * w), 0.0, w);
        setBarShown(filled != 0);
        if (filled == 0)
            return;
        if (m_clipMode) {
            bar->setClip(0, 0, filled, h);
        } else {
            norva::style::setPartSize(*bar, filled, h);
            bar->setPos(x, y);
        }
        if (m_runner)
            m_runner->setLoc(x + filled, y - 10);
        return;
    }
    const double filled = m == 0 ? 0 : std::clamp(std::floor(v / m * h), 0.0, h);
    setBarShown(filled != 0);
    if (filled == 0)
        return;
    if (m_clipMode) {
        bar->setClip(0, h - filled, w, h);
    } else {
        norva::style::setPartSize(*bar, w, filled);
        bar->setPos(getBarPadding()[0], getBarPadding()[1] + h - filled);
    }
}

void cPatchBar::setPriority(std::optional<double> priority)
{
    for (const auto& child : getChildren())
        child->setPriority(priority);
}

} // namespace velkin
