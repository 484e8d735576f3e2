/*
 * Turns one finger's position into a knob place and a "stickChanged" report. The touch handlers
 * convert the point to the joystick's own coordinates and call updateKnob, which limits it through
 * getKnobNewLoc, moves the knob and sends the old and new rates. One finger holds the stick until
 * its release, and the presses and moves of others are ignored meanwhile. The size comes from the
 * base picture through fitToBase, so the centre, the rates and the limits all follow it.
 */
#include "norva/gui/Joystick.h"

#include "norva/util/Logger.h"

#include <algorithm>
#include <cmath>

namespace norva {

const PropertyTable& Joystick::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Component::properties());
        using J = Joystick;
        t.on<J>("setStickMode", [](J& j, const SetterArgs& a) {
             if (auto m = a.optText(0))
                 j.setStickMode(*m);
         }).on<J>("setOnStickChanged", [](J& j, const SetterArgs& a) {
            j.setOnStickChanged(eventCallbackOf(a.value(0)));
        });
        return t;
    }();
    return table;
}

void Joystick::initInternal()
{
    Component::initInternal();
    setThemeName("Joystick");
    m_touchDownFlag = false;
    m_touchIndex = 0;
    m_rangeOfCenterRate = RANGE_OF_CENTER_RATE;
    m_stickMode = MODE_ANALOG;
    m_changedEvent = Event::create(EVENT_STICK_CHANGED);
}

void Joystick::createChildren()
{
    Component::createChildren();
    m_baseSprite = Sprite::create();
    m_knobSprite = Sprite::create();
    for (const char* key : {"baseSkin", "knobSkin"})
        if (getStyle(key).isNil())
            Logger::warn(getThemeName() + ":", "the theme names no", key);
    applySkins();
    for (const auto& s : {m_baseSprite, m_knobSprite}) {
        s->setIncludeLayout(false);
        s->setPos(0, 0);
        addChild(s);
    }
    setBackground(m_baseSprite);
    // A base picture that arrives later sizes the joystick then.
    m_baseSprite->addEventListener(TextureDrawable::EVENT_TEXTURE_LOADED,
                                   EventCallback::bind(std::static_pointer_cast<Joystick>(shared_from_this()),
                                                       [](Joystick& j, Event&) { j.fitToBase(); }));
    fitToBase();
}

void Joystick::applySkins()
{
    // A texture is set only when the style names one that differs from the one shown; with none
    // named, the last one stays.
    if (auto t = style::texture(*this, "baseSkin", "baseSkinColorFormat"); t && t != m_shownBase) {
        style::setPartTexture(*m_baseSprite, *t);
        m_shownBase = t;
    }
    if (auto t = style::texture(*this, "knobSkin", "knobSkinColorFormat"); t && t != m_shownKnob) {
        style::setPartTexture(*m_knobSprite, *t);
        m_shownKnob = t;
    }
    style::setPartColour(*m_baseSprite, style::colour(*this, "baseColor"));
    style::setPartColour(*m_knobSprite, style::colour(*this, "knobColor"));
}

void Joystick::fitToBase()
{
    setSize(m_baseSprite->getWidth(), m_baseSprite->getHeight());
    m_baseSprite->setPos(0, 0);
    // While a finger holds the stick the knob stays where it is, so a display update does not pull
    // it away.
    if (!m_touchDownFlag)
        setCenterKnob();
}

void Joystick::updateDisplay()
{
    Component::updateDisplay();
    applySkins();
    fitToBase();
}

void Joystick::setStickMode(const std::string& mode)
{
    if (mode != MODE_ANALOG && mode != MODE_DIGITAL) {
        Logger::warn("Joystick:setStickMode, no such mode:", mode);
        return;
    }
    m_stickMode = mode;
}

std::pair<double, double> Joystick::getCenterLoc() const
{
    return {getStoredWidth() / 2, getStoredHeight() / 2};
}

std::pair<double, double> Joystick::getKnobLoc() const
{
    const auto l = m_knobSprite->getLoc();
    return {l[0], l[1]};
}

void Joystick::setCenterKnob()
{
    const auto [cx, cy] = getCenterLoc();
    m_knobSprite->setLoc(cx, cy);
}

std::pair<double, double> Joystick::getKnobInputRate(double x, double y) const
{
    const auto [cx, cy] = getCenterLoc();
    // Keeps the division below from meeting a zero centre when there is no size yet.
    if (cx <= 0 || cy <= 0)
        return {0, 0};
    // Runs from -1 to 1 for places inside the base: with cx = 100, x = 150 gives 0.5. A negative y
    // is above the centre.
    return {(x - cx) / cx, (y - cy) / cy};
}

std::pair<double, double> Joystick::getKnobNewLoc(double x, double y) const
{
    const auto [cx, cy] = getCenterLoc();
    // On a 200 x 200 base the centre zone is 50 to 150 on both axes, edges excluded. (180, 120) is
    // farther across and gives (200, 100); the diagonal (180, 180) counts as vertical and gives
    // (100, 200).
    if (m_stickMode == MODE_DIGITAL) {
        const double r = m_rangeOfCenterRate;
        if (cx - cx * r < x && x < cx + cx * r && cy - cy * r < y && y < cy + cy * r)
            return {cx, cy};
        // cos θ > sin θ, compared on the distances themselves so that an exact diagonal is
        // exactly vertical.
        if (std::fabs(x - cx) > std::fabs(y - cy))
            return {x < cx ? 0 : getStoredWidth(), cy};
        return {cx, y < cy ? 0 : getStoredHeight()};
    }
    // The finger's angle sets how far each axis may go. On a 200 x 200 base, (400, 500) lies 300
    // across and 400 down, so the cosine is 0.6 and the sine 0.8, and the knob stops at (160,
    // 180). A finger at (130, 140) has the same angle but is within the limits, so it is kept.
    const double theta = std::atan2(std::fabs(y - cy), std::fabs(x - cx));
    const double c = std::cos(theta), s = std::sin(theta);
    return {std::clamp(x, cx - c * cx, cx + c * cx), std::clamp(y, cy - s * cy, cy + s * cy)};
}

const char* Joystick::getStickDirection() const
{
    const auto [cx, cy] = getCenterLoc();
    const auto [x, y] = getKnobLoc();
    if (x == cx && y == cy)
        return STICK_CENTER;
    // cos φ < sin φ: farther from the centre across than up or down.
    if (std::fabs(x - cx) > std::fabs(y - cy))
        return x < cx ? STICK_LEFT : STICK_RIGHT;
    return y < cy ? STICK_TOP : STICK_BOTTOM;
}

void Joystick::updateKnob(double x, double y)
{
    if (!hasSize() || !std::isfinite(x) || !std::isfinite(y))
        return;
    const auto [nx, ny] = getKnobNewLoc(x, y);
    const auto [ox, oy] = getKnobLoc();
    // No report when the knob stays put, as when a finger moves within one digital zone or pushes
    // further out at the same angle.
    if (nx == ox && ny == oy)
        return;
    const auto oldRate = getKnobInputRate(ox, oy);
    m_knobSprite->setLoc(nx, ny);
    const auto newRate = getKnobInputRate(nx, ny);
    // The fields are overwritten by the next report, so a listener that needs the values later
    // must copy them.
    Event& e = *m_changedEvent;
    e.setField("oldX", oldRate.first);
    e.setField("oldY", oldRate.second);
    e.setField("newX", newRate.first);
    e.setField("newY", newRate.second);
    // Read from the knob's place, so it has to come after setLoc.
    e.setField("direction", getStickDirection());
    e.setField("down", m_touchDownFlag);
    auto keep = shared_from_this();
    dispatchEvent(m_changedEvent);
}

void Joystick::touchDownHandler(Event& e)
{
    Component::touchDownHandler(e);
    // A second finger does not take over a stick that is already held.
    if (m_touchDownFlag)
        return;
    e.stop();
    const auto [x, y] = worldToModel(e.x, e.y);
    m_touchDownFlag = true;
    m_touchIndex = e.idx;
    updateKnob(x, y);
}

void Joystick::touchMoveHandler(Event& e)
{
    Component::touchMoveHandler(e);
    if (!m_touchDownFlag || e.idx != m_touchIndex)
        return;
    e.stop();
    const auto [x, y] = worldToModel(e.x, e.y);
    updateKnob(x, y);
}

void Joystick::touchUpHandler(Event& e)
{
    Component::touchUpHandler(e);
    if (!m_touchDownFlag || e.idx != m_touchIndex)
        return;
    e.stop();
    // Cleared before updateKnob, so the report of the return to the centre carries down = false.
    m_touchDownFlag = false;
    const auto [cx, cy] = getCenterLoc();
    updateKnob(cx, cy);
}

void Joystick::touchCancelHandler(Event& e)
{
    Component::touchCancelHandler(e);
    m_touchDownFlag = false;
    // Unlike a release, a cancel sends no "stickChanged".
    setCenterKnob();
}

} // namespace norva
