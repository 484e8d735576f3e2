#pragma once

#include "norva/display/Sprite.h"
#include "norva/gui/Component.h"
#include "norva/gui/StyleUtil.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace norva {

// An on-screen stick: a base picture with a knob that follows the finger inside the base and
// reports the deflection with "stickChanged". In analog mode the knob follows the finger, held
// to the ellipse inscribed in the base; in digital mode it jumps to the centre or to the middle
// of one of the four edges. The joystick is always the base picture's size; its coordinates
// are its own, with the centre (cx, cy) = (width / 2, height / 2). The knob starts centred.
//
// The "stickChanged" record (one object, reused) carries oldX, oldY and newX, newY (the input
// rates ((x - cx) / cx, (y - cy) / cy) of the knob's old and new places), direction and down.
class Joystick : public Component {
public:
    static constexpr const char* EVENT_STICK_CHANGED = "stickChanged";
    static constexpr const char* STICK_CENTER = "center";
    static constexpr const char* STICK_LEFT = "left";
    static constexpr const char* STICK_TOP = "top";
    static constexpr const char* STICK_RIGHT = "right";
    static constexpr const char* STICK_BOTTOM = "bottom";
    static constexpr const char* MODE_ANALOG = "analog";
    static constexpr const char* MODE_DIGITAL = "digital";
    static constexpr double RANGE_OF_CENTER_RATE = 0.5;

    std::string className() const override { return "Joystick"; }
    static std::shared_ptr<Joystick> create(const Params& params = nullptr) { return make<Joystick>(params); }

    // Keys: those of every widget and "stickMode", "onStickChanged".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // "analog" or "digital"; anything else is refused with a log.
    void setStickMode(const std::string& mode);
    const std::string& getStickMode() const { return m_stickMode; }
    void setOnStickChanged(const EventCallback& fn) { setEventListener(EVENT_STICK_CHANGED, fn); }

    // Moves the knob for a finger at (x, y) and reports the change; nothing while the joystick
    // has no size (no base picture).
    void updateKnob(double x, double y);
    // The knob to the centre, without a report.
    void setCenterKnob();
    std::pair<double, double> getCenterLoc() const;
    std::pair<double, double> getKnobNewLoc(double x, double y) const;
    std::pair<double, double> getKnobInputRate(double x, double y) const;
    const char* getStickDirection() const;
    std::pair<double, double> getKnobLoc() const;
    bool isHeld() const { return m_touchDownFlag; }

    const std::shared_ptr<Sprite>& getBaseSprite() const { return m_baseSprite; }
    const std::shared_ptr<Sprite>& getKnobSprite() const { return m_knobSprite; }

    void updateDisplay() override;
    void touchDownHandler(Event& e) override;
    void touchUpHandler(Event& e) override;
    void touchMoveHandler(Event& e) override;
    void touchCancelHandler(Event& e) override;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    void applySkins();
    void fitToBase();
    bool hasSize() const { return getStoredWidth() > 0 && getStoredHeight() > 0; }

    std::shared_ptr<Sprite> m_baseSprite;
    std::shared_ptr<Sprite> m_knobSprite;
    bool m_touchDownFlag = false;
    double m_touchIndex = 0;
    double m_rangeOfCenterRate = RANGE_OF_CENTER_RATE;
    std::string m_stickMode = MODE_ANALOG;
    EventPtr m_changedEvent;
    std::optional<style::Texture> m_shownBase;
    std::optional<style::Texture> m_shownKnob;
};

} // namespace norva
