/*
 * Adds a single number label to the resource box and fills it from the first entry of the value
 * list. The base class calls refreshValues whenever the list or one of its entries is set.
 */
#include "games/ui/component/cState.h"

#include "games/ui/component/ComponentKit.h"

namespace velkin {

using norva::Value;

void cState::createChildren()
{
    // Must run first: it creates componentBg, the label's parent.
    cStateBase::createChildren();
    lblContent = componentKit::makeDigitLabel(*this);
    if (!lblContent)
        lblContent = norva::TextLabelBmp::create();
    componentBg->addChild(lblContent);
    lblContent->setAlign("right", "center");
    lblContent->setCharSpacing(CHAR_SPACING);
    lblContent->setText(Value("0"));
}

void cState::updateLayout()
{
    cStateBase::updateLayout();
    if (lblContent) {
        // 118 wide at the default box width: 238 - 50 - 70.
        lblContent->setSize(middleW(), getStoredHeight());
        lblContent->setPos(middleX(), 0);
    }
}

void cState::refreshValues()
{
    // A value read back as a text is used as its number; anything else shows 0.
    value = componentKit::numberOf(getValue(1)).value_or(0);
    if (lblContent)
        lblContent->setText(Value(value));
}

void cState::dispose()
{
    lblContent.reset();
    cStateBase::dispose();
}

} // namespace velkin
