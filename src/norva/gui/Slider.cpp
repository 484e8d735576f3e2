/*
 * Turns the sideways travel of one finger into a stepped value, and shows that value as a thumb
 * position and a progress width. A touch on the thumb claims the finger; its moves go through
 * val() to setValue(), which rounds, stores, places the thumb and only then dispatches; its
 * release ends the drag. The setters for accuracy and bounds feed the current value back through
 * setValue(), so one rounding rule serves them too. Positions rest on two cached numbers that must
 * follow their sources: m_span the bounds, and m_thumbWidth the thumb's width.
 */
#include "norva/gui/Slider.h"

#include "norva/gui/StyleUtil.h"
#include "norva/util/Logger.h"
#include "platform/Texture.h"

#include <algorithm>
#include <cmath>

namespace norva {

// The table is built on the first call and then shared by the sliders, with Component's table
// passed in as its parent.
const PropertyTable& Slider::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Component::properties());
        using S = Slider;
        t.on<S>("setValue",
                [](S& s, const SetterArgs& a) {
                    if (auto v = a.optNumber(0))
                        s.setValue(*v);
                })
            .on<S>("setAccuracy",
                   [](S& s, const SetterArgs& a) {
                       if (auto v = a.optNumber(0))
                           s.setAccuracy(*v);
                   })
            .on<S>("setValueBounds",
                   [](S& s, const SetterArgs& a) {
                       if (a.size() < 2) {
                           Logger::warn("Slider:setValueBounds, a minimum and a maximum are needed");
                           return;
                       }
                       s.setValueBounds(a.number(0), a.number(1));
                   })
            .on<S>("setOnSliderBeginChange",
                   [](S& s, const SetterArgs& a) { s.setOnSliderBeginChange(eventCallbackOf(a.value(0))); })
            .on<S>("setOnSliderChanged",
                   [](S& s, const SetterArgs& a) { s.setOnSliderChanged(eventCallbackOf(a.value(0))); })
            .on<S>("setOnSliderEndChange",
                   [](S& s, const SetterArgs& a) { s.setOnSliderEndChange(eventCallbackOf(a.value(0))); });
        return t;
    }();
    return table;
}

void Slider::initInternal()
{
    Component::initInternal();
    setThemeName("Slider");
    m_value = 0;
    m_min = 0;
    m_max = 1;
    m_span = 1;
    m_accuracy = 0.1;
    m_touching = m_hasTouchIndex = false;
    // These event objects are made once and refilled before each dispatch, so a listener that
    // needs a value later must copy it out instead of keeping the event.
    m_beginEvent = Event::create(EVENT_SLIDER_BEGIN);
    m_changedEvent = Event::create(EVENT_SLIDER_CHANGED);
    m_endEvent = Event::create(EVENT_SLIDER_END);
}

void Slider::createChildren()
{
    Component::createChildren();
    m_bg = NinePatch::create();
    m_progress = NinePatch::create();
    m_thumb = Sprite::create();
    for (const char* key : {"bg", "progress", "thumb"})
        if (getStyle(key).isNil())
            Logger::warn(getThemeName() + ":", "the theme names no", key);
    applyTextures();
    for (const std::shared_ptr<DisplayObject>& part :
         {std::static_pointer_cast<DisplayObject>(m_bg), std::static_pointer_cast<DisplayObject>(m_progress),
          std::static_pointer_cast<DisplayObject>(m_thumb)}) {
        part->setIncludeLayout(false);
        part->setPos(0, 0);
        addChild(part);
    }
    setBackground(m_bg);
    m_thumbWidth = m_thumb->getWidth();
    // A thumb picture that arrives later gives the thumb its width then.
    m_thumb->addEventListener(
        TextureDrawable::EVENT_TEXTURE_LOADED,
        EventCallback::bind(std::static_pointer_cast<Slider>(shared_from_this()), [](Slider& s, Event&) {
            s.m_thumbWidth = s.m_thumb->getWidth();
            s.placeThumb(s.getStoredHeight() / 2);
        }));
    const auto& bgTexture = m_bg->getTexture();
    setSize(DEFAULT_WIDTH, bgTexture ? bgTexture->height() : 0);
}

// One index ties a part to its style keys and to its slot in m_shownTextures, so the lists must
// keep the same order. updateDisplay() comes here too, and the comparison of path and format
// spares it from setting an unchanged texture again. An absent style leaves the present picture.
void Slider::applyTextures()
{
    DisplayObject* parts[3] = {m_bg.get(), m_progress.get(), m_thumb.get()};
    const char* keys[3][2] = {
        {"bg", "bgColorFormat"}, {"progress", "progressColorFormat"}, {"thumb", "thumbColorFormat"}};
    for (int i = 0; i < 3; ++i) {
        auto t = style::texture(*this, keys[i][0], keys[i][1]);
        if (t && t != m_shownTextures[i]) {
            style::setPartTexture(*parts[i], *t);
            m_shownTextures[i] = t;
        }
    }
}

// With a width of 200, a thumb of 20 and bounds 0 to 1, the track is 180 and 0.5 lands at 10 + 180
// × 0.5 = 100. A slider narrower than its thumb gets a track of 0, not a negative one.
double Slider::loc(double value) const
{
    const double track = std::max(0.0, getStoredWidth() - m_thumbWidth);
    return m_thumbWidth / 2 + track * (value - m_min) / m_span;
}

double Slider::val(double x) const
{
    const double track = getStoredWidth() - m_thumbWidth;
    if (!(track > 0))
        return m_min;
    // The result is not limited here: in a slider of width 200 with a thumb of 20, x = 200 gives
    // 190 / 180, about 1.06, which rounded() then clamps to the maximum.
    return m_min + m_span * (x - m_thumbWidth / 2) / track;
}

// At an accuracy of 0.1, 0.37 becomes 3.7 steps, floored to 3, so 0.3. The epsilon matters because
// 0.29 × 100 comes out just under 29 in binary and would otherwise drop a whole step.
double Slider::rounded(double value) const
{
    double v = std::clamp(value, m_min, m_max);
    v = std::floor(v * 10000 + FLOOR_EPSILON) / 10000;
    const double steps = 1 / m_accuracy;
    return std::floor(v * steps + FLOOR_EPSILON) / steps;
}

void Slider::placeThumb(double centreY)
{
    const double at = loc(m_value);
    m_thumb->setCenterPos(at, centreY);
    // The strip ends at the thumb's right edge, not its centre: it is one thumb width long at the
    // minimum and the full slider width at the maximum.
    m_progress->setSize(at + m_thumbWidth / 2, getStoredHeight());
    m_progress->setPos(0, 0);
}

void Slider::setValue(double value)
{
    if (std::isnan(value)) {
        Logger::warn("Slider:setValue, not a number; the value stays", m_value);
        return;
    }
    const double v = rounded(value);
    // Finger moves within one step end here, so listeners hear of real changes only.
    if (v == m_value)
        return;
    const double old = m_value;
    m_value = v;
    placeThumb(m_bg->getHeight() / 2);
    m_changedEvent->setField("oldValue", old);
    m_changedEvent->setField("value", m_value);
    // A listener may drop the last outside reference to the slider; this one keeps it alive until
    // the dispatch returns.
    auto keep = shared_from_this();
    dispatchEvent(m_changedEvent);
}

void Slider::setAccuracy(double accuracy)
{
    if (!(accuracy > 0) || !std::isfinite(accuracy)) {
        Logger::warn("Slider:setAccuracy, a step must be above 0; it stays", m_accuracy, "and not", accuracy);
        return;
    }
    m_accuracy = accuracy;
    // Puts the current value on the new step: 0.3 becomes 0.25 when the accuracy changes to 0.25,
    // and listeners are told.
    setValue(m_value);
}

void Slider::setValueBounds(double minimum, double maximum)
{
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(maximum > minimum)) {
        Logger::warn("Slider:setValueBounds, the maximum must lie above the minimum; the bounds stay", m_min,
                     m_max, "and not", minimum, maximum);
        return;
    }
    m_min = minimum;
    m_max = maximum;
    // Must be set before setValue(), since loc() divides by it; the check above keeps it over 0.
    m_span = maximum - minimum;
    setValue(m_value);
}

void Slider::updateDisplay()
{
    Component::updateDisplay();
    const auto colour = style::colour(*this, "color");
    for (DisplayObject* part :
         {static_cast<DisplayObject*>(m_bg.get()), static_cast<DisplayObject*>(m_progress.get()),
          static_cast<DisplayObject*>(m_thumb.get())})
        style::setPartColour(*part, colour);
    applyTextures();
    placeThumb(getStoredHeight() / 2);
}

void Slider::resizeHandler(Event& e)
{
    Component::resizeHandler(e);
    // A resize may come before createChildren() has made the parts.
    if (!m_bg)
        return;
    m_bg->setSize(getStoredWidth(), getStoredHeight());
    m_bg->setPos(0, 0);
    placeThumb(getStoredHeight() / 2);
}

void Slider::touchDownHandler(Event& e)
{
    Component::touchDownHandler(e);
    if (m_touching)
        return;
    // Stopped before the hit test, so a touch beside the thumb is stopped as well, though it
    // starts no drag.
    e.stop();
    if (!m_thumb->hitTestWorld(e.x, e.y))
        return;
    m_touchIndex = e.idx;
    m_hasTouchIndex = true;
    m_touching = true;
    m_beginEvent->setField("value", m_value);
    auto keep = shared_from_this();
    dispatchEvent(m_beginEvent);
}

void Slider::touchMoveHandler(Event& e)
{
    Component::touchMoveHandler(e);
    if (!m_hasTouchIndex || e.idx != m_touchIndex)
        return;
    e.stop();
    if (!m_touching)
        return;
    setValue(val(worldToModel(e.x, e.y).first));
}

void Slider::touchUpHandler(Event& e)
{
    Component::touchUpHandler(e);
    if (!m_hasTouchIndex || e.idx != m_touchIndex)
        return;
    e.stop();
    const bool wasTouching = m_touching;
    // Cleared before the dispatch, so a listener that asks isDragging() gets false.
    m_touching = m_hasTouchIndex = false;
    if (!wasTouching)
        return;
    m_endEvent->setField("value", m_value);
    auto keep = shared_from_this();
    dispatchEvent(m_endEvent);
}

// Drops the drag without an end event; the value reached so far stays.
void Slider::touchCancelHandler(Event& e)
{
    Component::touchCancelHandler(e);
    m_touching = m_hasTouchIndex = false;
}

void Slider::enabledChangedHandler(Event& e)
{
    Component::enabledChangedHandler(e);
    if (!isEnabled())
        m_touching = m_hasTouchIndex = false;
}

} // namespace norva
