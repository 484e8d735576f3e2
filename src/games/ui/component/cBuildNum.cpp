/*
 * Puts a label over a 36 by 42 skin picture and turns a number into that label's text, whether the
 * number comes from a direct call or through the property table.
 */
#include "games/ui/component/cBuildNum.h"

#include "games/manager/mgrUI.h"
#include "norva/core/Value.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

const norva::PropertyTable& cBuildNum::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Component::properties());
        t.on<cBuildNum>("setNum", [](cBuildNum& b, const norva::SetterArgs& a) { b.setNum(a.number(0)); });
        return t;
    }();
    return table;
}

void cBuildNum::createChildren()
{
    Component::createChildren();
    setSize(BG_W, BG_H);
    bg = norva::Sprite::create(gSkinPath + BG_PICTURE);
    addChild(bg);
    bg->setSize(BG_W, BG_H);
    bg->setPos(0, 0);
    number = norva::TextLabel::create();
    addChild(number);
    number->setSize(NUMBER_SIZE, NUMBER_SIZE);
    // The label's box is larger than the badge, so its centre decides where the digits sit: -5 +
    // 25 = 20 across, -10 + 25 = 15 down.
    number->setPos(NUMBER_X, NUMBER_Y);
    number->setAlign("center", "center");
    number->setText(norva::Value("0"));
}

void cBuildNum::setNum(double n)
{
    if (number)
        number->setText(norva::Value(norva::toText(norva::Value(n))));
}

} // namespace velkin
