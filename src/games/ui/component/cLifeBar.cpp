/*
 * Adds a digit label to the game bar and keeps it in step with the fill. The label is optional, so
 * the layout and value methods test for it and a bar without one only fills.
 */
#include "games/ui/component/cLifeBar.h"

#include "games/ui/component/ComponentKit.h"
#include "norva/gui/StyleUtil.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

const norva::PropertyTable& cLifeBar::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&GameBar::properties());
        t.on<cLifeBar>("setValue",
                       [](cLifeBar& b, const norva::SetterArgs& a) { b.setValue(a.number(0), a.number(1)); });
        return t;
    }();
    return table;
}

void cLifeBar::createChildren()
{
    GameBar::createChildren();
    m_valueText = componentKit::makeDigitLabel(*this);
    if (!m_valueText)
        return;
    addChild(m_valueText);
    m_valueText->setAlign("center", "center");
    m_valueText->setCharSpacing(CHAR_SPACING);
    // Shown until the first setValue.
    m_valueText->setText(norva::Value("0/0"));
}

void cLifeBar::updateLayout()
{
    GameBar::updateLayout();
    if (m_valueText)
        componentKit::placeBarText(*this, *m_valueText);
}

void cLifeBar::setValue(double current, double maximum)
{
    // Runs before the label test, so the fill changes on bars without digits too.
    ProgressBar::setValue(current, maximum);
    if (m_valueText) {
        // The format is looked up on each call; with "%d/%d", 30 and 100 give "30/100".
        const auto format = norva::style::text(*this, "textFormat").value_or(DEFAULT_TEXT_FORMAT);
        m_valueText->setText(norva::Value(norva::formatValueText(format, {current, maximum})));
    }
}

void cLifeBar::dispose()
{
    m_valueText.reset();
    GameBar::dispose();
}

} // namespace velkin
