/*
 * Extends a game bar with three labels that read as one line: current value, added experience,
 * maximum. The setters change the texts and then invalidate the layout, because updateLayout
 * places the labels by the width of the added text. The labels exist together or not at all, so
 * one null test stands for the set.
 */
#include "games/ui/component/cExpBar.h"

#include "games/ui/component/ComponentKit.h"
#include "norva/util/PropertyUtil.h"

#include <algorithm>

namespace velkin {

using norva::Value;

const norva::PropertyTable& cExpBar::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&GameBar::properties());
        t.on<cExpBar>("setValue", [](cExpBar& b, const norva::SetterArgs& a) { b.setValue(a.number(0), a.number(1)); })
            .on<cExpBar>("setAddExp", [](cExpBar& b, const norva::SetterArgs& a) { b.setAddExp(a.number(0)); });
        return t;
    }();
    return table;
}

void cExpBar::initInternal()
{
    GameBar::initInternal();
    setThemeName("ProgressBarExp");
}

void cExpBar::createChildren()
{
    GameBar::createChildren();
    // Without a digit strip the three labels stay null, and the bar itself still works.
    if (!componentKit::hasDigitStrip(*this))
        return;
    lblCur = componentKit::makeDigitLabel(*this);
    addChild(lblCur);
    lblCur->setAlign("right", "center");
    lblAdd = norva::TextLabel::create();
    addChild(lblAdd);
    lblAdd->setAutoFitSize(true);
    lblAdd->setAlign("center", "center");
    lblMax = componentKit::makeDigitLabel(*this);
    addChild(lblMax);
    lblMax->setAlign("left", "center");
}

void cExpBar::updateDisplay()
{
    GameBar::updateDisplay();
    if (const auto& own = getTextLabel())
        own->setVisible(false);
}

void cExpBar::updateLayout()
{
    GameBar::updateLayout();
    if (!lblCur)
        return;
    const double w = getStoredWidth(), h = getStoredHeight();
    const double lh = std::max(20.0, h);
    // An empty added text counts as zero width, so the two numbers meet at the middle of the bar.
    const double addW = lblAdd->getText().empty() ? 0 : lblAdd->getWidth();
    lblCur->setSize(w / 2, lh);
    lblMax->setSize(w / 2, lh);
    // The row's items side by side, the whole centred in a row of ROW_W centred on the bar.
    const double start = (w - ROW_W) / 2 + (ROW_W - (w + addW)) / 2;
    const double y = (h - lh) / 2;
    // ROW_W cancels out of start, which leaves -addW / 2. With w = 300 and addW = 40 the current
    // value starts at -20, the added text at 130 and the maximum at 170.
    lblCur->setPos(start, y);
    lblAdd->setPos(start + w / 2, (h - lblAdd->getHeight()) / 2);
    lblMax->setPos(start + w / 2 + addW, y);
}

void cExpBar::setValue(double current, double max)
{
    ProgressBar::setValue(current, max);
    if (lblCur) {
        lblCur->setText(Value(current));
        lblMax->setText(Value(norva::formatValueText("/%d", {max})));
    }
    invalidateLayout();
}

void cExpBar::setAddExp(double amount)
{
    if (!lblAdd)
        return;
    // Zero or a negative amount clears the text, which also closes the gap between the numbers.
    lblAdd->setText(Value(amount > 0 ? componentKit::textWithNumber(TEXT_ADDED, amount) : std::string()));
    invalidateLayout();
}

void cExpBar::dispose()
{
    lblCur.reset();
    lblAdd.reset();
    lblMax.reset();
    GameBar::dispose();
}

} // namespace velkin
