/*
 * Puts a bubble with gold above the button on request and takes both off again. hasGold guards the
 * pair, and dispose goes through disposeGold before the base class is disposed.
 */
#include "games/ui/component/cLevelChoose.h"

#include "games/ui/component/ComponentKit.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

const norva::PropertyTable& cLevelChoose::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&ButtonEx::properties());
        t.on<cLevelChoose>("createGold", [](cLevelChoose& l, const norva::SetterArgs&) { l.createGold(); })
            .on<cLevelChoose>("disposeGold", [](cLevelChoose& l, const norva::SetterArgs&) { l.disposeGold(); })
            .on<cLevelChoose>("dispose", [](cLevelChoose& l, const norva::SetterArgs&) { l.dispose(); });
        return t;
    }();
    return table;
}

void cLevelChoose::createGold()
{
    // A second call would otherwise add another pair and lose the handles of the first.
    if (hasGold)
        return;
    hasGold = true;
    // Read from the width at this moment, so the button needs its size before the gold is created.
    const double x = (getStoredWidth() - BUBBLE_W) / 2;
    bubble = componentKit::skinSprite("ico_bubble.png", BUBBLE_W, BUBBLE_H, x, -BUBBLE_H);
    addChild(bubble);
    // Centred in the bubble: 11 in from its left and 15 down from its top, so y is -67.
    gold = componentKit::skinSprite("ico_gold.png", GOLD_W, GOLD_H, x + (BUBBLE_W - GOLD_W) / 2,
                                    -BUBBLE_H + (BUBBLE_H - GOLD_H) / 2);
    addChild(gold);
}

void cLevelChoose::disposeGold()
{
    hasGold = false;
    // Skips parts that are null, so the call also works when no gold was made.
    for (auto* part : {&bubble, &gold}) {
        if (*part) {
            removeChild(*part);
            (*part)->dispose();
        }
        part->reset();
    }
}

void cLevelChoose::dispose()
{
    if (isDisposed())
        return;
    disposeGold();
    ButtonEx::dispose();
}

} // namespace velkin
