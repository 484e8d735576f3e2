/*
 * Rounds both values down before they reach the bar and formats the bar's text as the difference
 * between them. The text is placed again after each display update of the base.
 */
#include "games/ui/component/cExpBarNew.h"

#include "games/ui/component/ComponentKit.h"
#include "norva/util/PropertyUtil.h"

#include <cmath>

namespace velkin {

const norva::PropertyTable& cExpBarNew::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&GameBar::properties());
        t.on<cExpBarNew>("setValue",
                         [](cExpBarNew& b, const norva::SetterArgs& a) { b.setValue(a.number(0), a.number(1)); });
        return t;
    }();
    return table;
}

void cExpBarNew::initInternal()
{
    GameBar::initInternal();
    setThemeName("ProgressBarExp");
}

void cExpBarNew::createChildren()
{
    GameBar::createChildren();
    // Captures nothing, so the stored callback keeps no reference to the bar.
    setTextFormatCallback([](double value, double maximum) {
        return componentKit::textWithNumber(TEXT_LEFT, maximum - value);
    });
}

void cExpBarNew::updateDisplay()
{
    GameBar::updateDisplay();
    if (const auto& text = getTextLabel())
        componentKit::placeBarText(*this, *text);
}

void cExpBarNew::setValue(double currentValue, double maxValue)
{
    // With 40.7 of 100.9 the bar gets 40 and 100, and the text is built with 60.
    current = std::floor(currentValue);
    max = std::floor(maxValue);
    ProgressBar::setValue(current, max);
}

} // namespace velkin
