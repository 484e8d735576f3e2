/*
 * Surrounds an edit box with a caption picture and a tip label. Both are children placed by hand
 * in updateLayout from the box's stored size, and the setters change only their content, never
 * their place.
 */
#include "games/ui/component/cLoginEdit.h"

#include "games/ui/component/ComponentKit.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Value;

const norva::PropertyTable& cLoginEdit::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&EditBox::properties());
        t.on<cLoginEdit>("setSpriteLabel",
                         [](cLoginEdit& e, const norva::SetterArgs& a) { e.setSpriteLabel(a.optText(0).value_or("")); })
            .on<cLoginEdit>("setTip", [](cLoginEdit& e, const norva::SetterArgs& a) { e.setTip(a.optText(0).value_or("")); })
            .on<cLoginEdit>("getText", [](cLoginEdit& e, const norva::SetterArgs&) { return Value(e.getText()); })
            .on<cLoginEdit>("dispose", [](cLoginEdit& e, const norva::SetterArgs&) { e.dispose(); });
        return t;
    }();
    return table;
}

void cLoginEdit::createChildren()
{
    EditBox::createChildren();
    spriteLabel = componentKit::skinSprite("frm_empty.png", SIDE_W, SIDE_H);
    addChild(spriteLabel);
    // Keeps the picture out of the box's own layout, as it stands outside the box; the tip is
    // treated alike.
    spriteLabel->setIncludeLayout(false);
    labelTip = norva::TextLabel::create();
    addChild(labelTip);
    labelTip->setIncludeLayout(false);
    labelTip->setSize(SIDE_W, SIDE_H);
    labelTip->setTextSize(TIP_SIZE);
    labelTip->setAlign("left", "center");
}

void cLoginEdit::updateLayout()
{
    EditBox::updateLayout();
    const double w = getStoredWidth(), h = getStoredHeight();
    // The picture starts at -184, its 164 plus the gap of 20. In a box 300 wide and 50 high the
    // tip stands at x 320, and both have y 9.
    if (spriteLabel)
        spriteLabel->setPos(-GAP - SIDE_W, (h - SIDE_H) / 2);
    if (labelTip)
        labelTip->setPos(w + GAP, (h - SIDE_H) / 2);
}

// Nothing is remembered when the sprite does not exist, so call this after createChildren; the
// same holds for setTip.
void cLoginEdit::setSpriteLabel(const std::string& file)
{
    if (spriteLabel)
        componentKit::setSkinPicture(*spriteLabel, file, SIDE_W, SIDE_H);
}

void cLoginEdit::setTip(const std::string& text)
{
    if (labelTip)
        labelTip->setText(Value(text));
}

void cLoginEdit::dispose()
{
    spriteLabel.reset();
    labelTip.reset();
    EditBox::dispose();
}

} // namespace velkin
