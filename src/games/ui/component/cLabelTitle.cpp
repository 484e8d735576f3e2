/*
 * Lays out a title label and a panel side by side, and in the derived type a text label inside the
 * panel. Creation runs from base to derived, since the derived step needs the panel; release runs
 * the other way. Text arrives through the setters or through the property table, which converts
 * other values to text first.
 */
#include "games/ui/component/cLabelTitle.h"

#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Table;
using norva::Value;

namespace {

// Shared by the title and the content, so both have the same text size and alignment.
std::shared_ptr<norva::TextLabel> leftLabel(double w, double h)
{
    auto label = norva::TextLabel::create();
    label->setSize(w, h);
    label->setTextSize(cLabelBase::TEXT_SIZE);
    label->setAlign("left", "center");
    return label;
}

} // namespace

const norva::PropertyTable& cLabelBase::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Component::properties());
        t.on<cLabelBase>("setTitle", [](cLabelBase& l, const norva::SetterArgs& a) {
            // An argument that is already text is used as it is; anything else goes through
            // toText, so a number works as a title too.
            l.setTitle(a.optText(0).value_or(norva::toText(a.value(0))));
        });
        return t;
    }();
    return table;
}

void cLabelBase::createChildren()
{
    Component::createChildren();
    setSize(TITLE_W + CONTENT_W, CONTENT_H);
    labelTitle = leftLabel(TITLE_W, TITLE_H);
    addChild(labelTitle);
    labelTitle->setPos(0, 0);
    panelContent = norva::Panel::create(Table::record({{"themeName", "PanelNumber2"}}));
    addChild(panelContent);
    panelContent->setSize(CONTENT_W, CONTENT_H);
    panelContent->setPos(TITLE_W, 0);
}

void cLabelBase::setTitle(const std::string& text)
{
    // Before createChildren and after dispose there is no label, and the text is dropped, not kept
    // for later.
    if (labelTitle)
        labelTitle->setText(Value(text));
}

void cLabelBase::dispose()
{
    labelTitle.reset();
    panelContent.reset();
    Component::dispose();
}

const norva::PropertyTable& cLabelTitle::properties()
{
    static const norva::PropertyTable table = [] {
        // Chained to the base's table, which keeps setTitle available here.
        norva::PropertyTable t(&cLabelBase::properties());
        t.on<cLabelTitle>("setContent", [](cLabelTitle& l, const norva::SetterArgs& a) {
            l.setContent(a.optText(0).value_or(norva::toText(a.value(0))));
        });
        return t;
    }();
    return table;
}

void cLabelTitle::createChildren()
{
    cLabelBase::createChildren();
    // 150 - 2 * 10 = 130 wide, leaving 10 free on each side.
    labelContent = leftLabel(CONTENT_W - 2 * CONTENT_INSET, CONTENT_H);
    panelContent->addChild(labelContent);
    labelContent->setPos(CONTENT_INSET, 0);
}

void cLabelTitle::setContent(const std::string& text)
{
    if (labelContent)
        labelContent->setText(Value(text));
}

void cLabelTitle::dispose()
{
    labelContent.reset();
    cLabelBase::dispose();
}

} // namespace velkin
