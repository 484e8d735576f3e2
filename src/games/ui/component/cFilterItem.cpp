/*
 * Overrides three steps of a radio button: making the active skin, placing it and switching the
 * active look. updateActiveDisplay drives the others, creating the skin the first time it is
 * needed and afterwards only showing or hiding it. The style supplies each picture, colour and
 * size, and optional ones are skipped when absent.
 */
#include "games/ui/component/cFilterItem.h"

#include "norva/gui/StyleUtil.h"
#include "norva/util/Logger.h"

#include <cmath>

namespace velkin {

namespace style = norva::style;

void cFilterItem::createActiveComponent()
{
    // A failure is remembered as well as a success, so a bad style is logged once and not on every
    // display update.
    if (getActiveSkin() || activeSkinFailed())
        return;
    auto cls = style::drawableClass(*this, "activeSkinClass");
    if (!cls) {
        norva::Logger::error("RadioButton acive skin class not found!");
        setActiveSkinFailed();
        return;
    }
    auto tex = style::texture(*this, "activeSkin", "activeSkinColorFormat");
    if (!tex) {
        norva::Logger::error("RadioButton active skin not found!");
        setActiveSkinFailed();
        return;
    }
    auto skin = style::makePart(*cls, tex);
    // Kept out of the layout because placeActiveComponent sets its position and size.
    skin->setIncludeLayout(false);
    setActiveSkin(skin);
    placeActiveComponent();
    // The last child: drawn over the background, the content picture and the label.
    addChild(skin);
    skin->setVisible(isActived() && getVisible());
}

void cFilterItem::placeActiveComponent()
{
    const auto& skin = getActiveSkin();
    if (!skin)
        return;
    const double w = getStoredWidth(), h = getStoredHeight();
    if (auto size = style::size(*this, "activeTextureSize")) {
        style::setPartSize(*skin, size->first, size->second);
        // Half of the spare space, rounded down to an even number: 26 spare gives 13, so 12. A
        // skin larger than the button gets a negative offset, -10 giving -6.
        auto even = [](double d) { return std::floor(d / 2 / 2) * 2; };
        skin->setPos(even(w - size->first), even(h - size->second));
    } else {
        style::setPartSize(*skin, w, h);
        skin->setPos(0, 0);
    }
}

void cFilterItem::updateActiveDisplay(bool visible)
{
    if (isActived()) {
        if (auto c = style::colour(*this, "activeSkinColor")) {
            if (const auto& skin = getSkin())
                style::setPartColour(*skin, c);
            if (const auto& content = getContentSprite())
                style::setPartColour(*content, c);
        }
        // The second picture goes onto the normal background skin, not onto the active skin.
        if (auto second = style::texture(*this, "skin2", "skin2ColorFormat"))
            if (const auto& skin = getSkin())
                style::setPartTexture(*skin, *second);
        if (auto c = style::colour(*this, "activeTextColor"))
            if (const auto& label = getLabel())
                style::setPartColour(*label, c);
    }
    if (!getActiveSkin()) {
        // An inactive button doesn't create a skin just to hide it.
        if (!isActived())
            return;
        createActiveComponent();
    }
    if (const auto& skin = getActiveSkin())
        skin->setVisible(isActived() && visible);
}

} // namespace velkin
