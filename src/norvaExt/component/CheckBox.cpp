/*
 * Joins a box and a label into one widget and relays between them: touches go down into the box,
 * and the box's events come back up as the check box's own. The checked state lives in the box
 * alone, so there is no second copy to keep in step. Until createChildren has run, the setters do
 * nothing and isChecked answers false.
 */
#include "norvaExt/component/CheckBox.h"

#include <algorithm>
#include <cmath>

namespace norva {

const PropertyTable& CheckBox::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Component::properties());
        t.on<CheckBox>("setText", [](CheckBox& c, const SetterArgs& a) {
             c.setText(a.value(0));
         }).on<CheckBox>("setChecked", [](CheckBox& c, const SetterArgs& a) { c.setChecked(a.flag(0)); });
        return t;
    }();
    return table;
}

void CheckBox::initInternal()
{
    Component::initInternal();
    // The box takes this name through getThemeName(), so it has to be set before createChildren
    // runs.
    setThemeName("CheckBox");
}

void CheckBox::createChildren()
{
    Component::createChildren();
    auto self = std::static_pointer_cast<CheckBox>(shared_from_this());
    m_box = RadioButton::create(Table::record({{"parent", Value(self)},
                                               {"mode", RadioButton::MODE_CHECK},
                                               {"themeName", getThemeName()},
                                               {"size", Table::list({BOX_WIDTH, BOX_HEIGHT})}}));
    m_box->addEventListener(RadioButton::EVENT_ACTIVE_CHANGED,
                            EventCallback::member(self, &CheckBox::onBoxActiveChanged));
    m_box->addEventListener(RadioButton::EVENT_CLICK, EventCallback::member(self, &CheckBox::onBoxClick));
    m_label = TextLabel::create();
    m_label->setAlign("left", "center");
    addChild(m_label);
    // A resize that came before the children existed moved nothing, so they are placed here.
    place();
}

void CheckBox::place()
{
    // At 200 × 100 the box sits at y = floor(40 / 2) = 20 and the label is 140 wide; below a width
    // of 60 the label's width stays 0.
    const double w = getStoredWidth(), h = getStoredHeight();
    if (m_box)
        m_box->setPos(0, std::floor((h - BOX_HEIGHT) / 2));
    if (m_label) {
        m_label->setSize(std::max(0.0, w - BOX_WIDTH), h);
        m_label->setPos(BOX_WIDTH, 0);
    }
}

void CheckBox::resizeHandler(Event& e)
{
    Component::resizeHandler(e);
    place();
}

void CheckBox::setText(const Value& text)
{
    if (m_label)
        m_label->setText(text.isNil() ? Value("") : text);
}

void CheckBox::setChecked(bool checked)
{
    if (m_box)
        m_box->setActived(checked);
}

bool CheckBox::isChecked() const
{
    return m_box && m_box->isActived();
}

void CheckBox::onBoxActiveChanged(Event&)
{
    auto e = Event::create(EVENT_CHECK_CHANGED);
    e->setField("checked", isChecked());
    // Holds the check box until the dispatch returns, even if a listener drops the last other
    // reference.
    auto keep = shared_from_this();
    dispatchEvent(e);
}

void CheckBox::onBoxClick(Event& e)
{
    auto keep = shared_from_this();
    dispatchEvent(e);
}

void CheckBox::touchDownHandler(Event& e)
{
    // Down, up and cancel are all forwarded, so a press begun in the box also gets its end.
    Component::touchDownHandler(e);
    if (m_box)
        m_box->touchDownHandler(e);
}

void CheckBox::touchUpHandler(Event& e)
{
    Component::touchUpHandler(e);
    if (m_box)
        m_box->touchUpHandler(e);
}

void CheckBox::touchCancelHandler(Event& e)
{
    Component::touchCancelHandler(e);
    if (m_box)
        m_box->touchCancelHandler(e);
}

} // namespace norva
