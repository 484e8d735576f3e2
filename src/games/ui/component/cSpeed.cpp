/*
 * Draws a two-position switch whose knob shows the current speed. setSpeed stores the speed and
 * lays the panel out again, which moves the knob. A click on the knob only calls the handler kept
 * by setButtonClick, so the picture changes when someone calls setSpeed afterwards.
 */
#include "games/ui/component/cSpeed.h"

#include "games/ui/component/ComponentKit.h"
#include "norva/util/Logger.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Table;
using norva::Value;

const norva::PropertyTable& cSpeed::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        t.on<cSpeed>("setSpeed", [](cSpeed& s, const norva::SetterArgs& a) { s.setSpeed(a.number(0, 1)); })
            .on<cSpeed>("setButtonClick",
                        [](cSpeed& s, const norva::SetterArgs& a) {
                            const Value fn = a.value(0);
                            // The callback gets the owner as its one argument; the event is not
                            // passed on.
                            s.setButtonClick([fn](const Value& owner, norva::Event&) { fn(owner); }, a.value(1));
                        })
            .on<cSpeed>("dispose", [](cSpeed& s, const norva::SetterArgs&) { s.dispose(); });
        return t;
    }();
    return table;
}

void cSpeed::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelSpeed");
}

void cSpeed::createChildren()
{
    Panel::createChildren();
    caption2x = componentKit::skinSprite("t_2X.png", CAPTION_W, CAPTION_H);
    addChild(caption2x);
    caption1x = componentKit::skinSprite("t_1X.png", CAPTION_W, CAPTION_H);
    addChild(caption1x);
    buttonSpeed = norva::ButtonEx::create(Table::record({{"themeName", "ButtonSpeed"}}));
    addChild(buttonSpeed);
    buttonSpeed->setSize(KNOB_W, KNOB_H);
    // The panel owns the button and the button owns this listener, so a strong pointer here would
    // form a cycle that keeps the panel alive.
    std::weak_ptr<cSpeed> weak = std::static_pointer_cast<cSpeed>(shared_from_this());
    buttonSpeed->setEventListener(EVENT_CLICK, [weak](norva::Event& e) {
        if (auto self = weak.lock(); self && self->m_handler)
            self->m_handler(self->m_owner, e);
    });
    setSize(W, H);
}

void cSpeed::updateLayout()
{
    Panel::updateLayout();
    const double w = getStoredWidth(), h = getStoredHeight();
    // Each caption is centred in its half. At 120 by 44 they stand at x = 6 and x = 66, both at y
    // = 7.
    if (caption2x)
        caption2x->setPos((w / 2 - CAPTION_W) / 2, (h - CAPTION_H) / 2);
    if (caption1x)
        caption1x->setPos(w / 2 + (w / 2 - CAPTION_W) / 2, (h - CAPTION_H) / 2);
    // The knob sticks out 4 past the end it covers: x is -4 at speed 1 and 120 - 60 + 4 = 64 at
    // speed 2. It is taller than the panel, so y is -3.
    if (buttonSpeed)
        buttonSpeed->setPos(m_speed == 1 ? -KNOB_OUT : w - KNOB_W + KNOB_OUT, (h - KNOB_H) / 2);
}

void cSpeed::setSpeed(double n)
{
    // The comparison is exact, so 1.5 and NaN are refused too, and the cast below loses nothing.
    if (n != 1 && n != 2) {
        norva::Logger::warn("cSpeed: no speed", n, "; the knob stays");
        return;
    }
    m_speed = static_cast<int>(n);
    updateLayout();
}

void cSpeed::setButtonClick(ClickHandler handler, Value owner)
{
    m_handler = std::move(handler);
    m_owner = std::move(owner);
}

void cSpeed::dispose()
{
    if (isDisposed())
        return;
    m_handler = nullptr;
    m_owner = Value();
    buttonSpeed.reset();
    caption1x.reset();
    caption2x.reset();
    Panel::dispose();
}

} // namespace velkin
