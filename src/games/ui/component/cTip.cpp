/*
 * Builds a fixed-size button from two skin pictures, one centred above the other, and lets their
 * files be swapped later, directly or through the property table, at unchanged sizes.
 */
#include "games/ui/component/cTip.h"

#include "games/ui/component/ComponentKit.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

const norva::PropertyTable& cTip::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&ButtonEx::properties());
        t.on<cTip>("setSpriteIcon", [](cTip& c, const norva::SetterArgs& a) { c.setSpriteIcon(a.optText(0).value_or("")); })
            .on<cTip>("setSpriteText", [](cTip& c, const norva::SetterArgs& a) { c.setSpriteText(a.optText(0).value_or("")); })
            .on<cTip>("dispose", [](cTip& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cTip::initInternal()
{
    ButtonEx::initInternal();
    setThemeName("ButtonTip");
}

void cTip::createChildren()
{
    ButtonEx::createChildren();
    setSize(W, H);
    spriteIcon = componentKit::skinSprite("frm_empty.png", ICON_SIZE, ICON_SIZE, (W - ICON_SIZE) / 2, 10);
    addChild(spriteIcon);
    // Placed from the bottom edge: y is 160 - 40 - 10 = 110, which leaves 4 units below the icon,
    // whose lower edge is at 10 + 96 = 106.
    spriteText = componentKit::skinSprite("t_tip1.png", TEXT_W, TEXT_H, (W - TEXT_W) / 2, H - TEXT_H - 10);
    addChild(spriteText);
}

void cTip::setSpriteIcon(const std::string& file)
{
    // The sprite is held only between createChildren and dispose; a file given outside that span
    // is dropped, not kept for later.
    if (spriteIcon)
        componentKit::setSkinPicture(*spriteIcon, file, ICON_SIZE, ICON_SIZE);
}

void cTip::setSpriteText(const std::string& file)
{
    if (spriteText)
        componentKit::setSkinPicture(*spriteText, file, TEXT_W, TEXT_H);
}

void cTip::dispose()
{
    spriteIcon.reset();
    spriteText.reset();
    ButtonEx::dispose();
}

} // namespace velkin
