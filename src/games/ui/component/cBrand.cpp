/*
 * Draws a 100 by 44 badge with a picture on the left and a bitmap number on the right. setBrand
 * picks the picture and setText the number, independently of each other, so a caller changing both
 * must make both calls. Until setBrand runs, the picture is t_multi.png.
 */
#include "games/ui/component/cBrand.h"

#include "games/globals/GameConst.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Value;

const norva::PropertyTable& cBrand::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        t.on<cBrand>("setBrand", [](cBrand& c, const norva::SetterArgs& a) { c.setBrand(a.optNumber(0)); })
            .on<cBrand>("setText", [](cBrand& c, const norva::SetterArgs& a) { c.setText(a.value(0)); })
            .on<cBrand>("dispose", [](cBrand& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cBrand::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelBrand");
}

void cBrand::createChildren()
{
    Panel::createChildren();
    setSize(W, H);
    spriteBrand = cellPicture::sprite("t_multi.png", 60, 40, 2, 2);
    addChild(spriteBrand);
    labelNumber = componentKit::makeDigitLabel(NUM2_PNG, NUM2_CODES);
    labelNumber->setSize(36, 40);
    // Starts where the picture ends, at 2 + 60.
    labelNumber->setPos(62, 2);
    labelNumber->setAlign("center", "center");
    addChild(labelNumber);
}

void cBrand::setBrand(std::optional<double> n)
{
    // The empty case is tested first, since *n needs a value; 0 and 1 give the single picture, 1.5
    // the multiple one.
    const char* picture = !n ? "frm_empty.png" : *n > 1 ? "t_multi.png" : "t_single.png";
    cellPicture::set(*spriteBrand, picture, 60, 40);
}

void cBrand::setText(const Value& text)
{
    // Nil empties the label and is not passed to toText.
    labelNumber->setText(Value(text.isNil() ? std::string() : norva::toText(text)));
}

void cBrand::dispose()
{
    if (isDisposed())
        return;
    spriteBrand.reset();
    labelNumber.reset();
    Panel::dispose();
}

} // namespace velkin
