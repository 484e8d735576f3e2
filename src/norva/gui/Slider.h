#pragma once

#include "norva/display/NinePatch.h"
#include "norva/display/Sprite.h"
#include "norva/gui/Component.h"
#include "norva/gui/StyleUtil.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace norva {

// A horizontal value slider: a background, a progress strip growing from the left up to the
// thumb, and a thumb that the player drags. The value lies between two bounds and moves in
// steps of an accuracy: a value is clamped to the bounds, cut to four decimals and rounded down
// to a multiple of the accuracy (each floor with a tiny epsilon, so that 0.29 at an accuracy of
// 0.01 stays 0.29).
//
// The thumb's centre stands at loc(v) = thumb width / 2 + (width - thumb width) × (v - minimum)
// / span; a finger at x gives val(x) = minimum + span × (x - thumb width / 2) / (width - thumb
// width), the minimum when the track has no length.
class Slider : public Component {
public:
    static constexpr const char* EVENT_SLIDER_BEGIN = "sliderBeginChange";
    static constexpr const char* EVENT_SLIDER_CHANGED = "sliderChanged";
    static constexpr const char* EVENT_SLIDER_END = "sliderEndChange";
    static constexpr double DEFAULT_WIDTH = 200;
    // Added to a scaled value before each floor.
    static constexpr double FLOOR_EPSILON = 1e-7;

    std::string className() const override { return "Slider"; }
    static std::shared_ptr<Slider> create(const Params& params = nullptr) { return make<Slider>(params); }

    // Keys: those of every widget and "value", "accuracy", "valueBounds" {minimum, maximum},
    // "onSliderBeginChange", "onSliderChanged", "onSliderEndChange".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // Rounds and clamps (see the class notes); a changed value moves the thumb and the progress
    // and dispatches "sliderChanged" with `oldValue` and `value`. A value that is not a number
    // is refused with a log.
    void setValue(double value);
    double getValue() const { return m_value; }
    // A step that is not above 0 is refused with a log; otherwise applied to the value.
    void setAccuracy(double accuracy);
    double getAccuracy() const { return m_accuracy; }
    // Bounds that are not finite or whose maximum is not above the minimum are refused with a
    // log; otherwise applied to the value.
    void setValueBounds(double minimum, double maximum);
    std::pair<double, double> getValueBounds() const { return {m_min, m_max}; }
    void setOnSliderBeginChange(const EventCallback& fn) { setEventListener(EVENT_SLIDER_BEGIN, fn); }
    void setOnSliderChanged(const EventCallback& fn) { setEventListener(EVENT_SLIDER_CHANGED, fn); }
    void setOnSliderEndChange(const EventCallback& fn) { setEventListener(EVENT_SLIDER_END, fn); }

    // The thumb's centre for a value, and the value for a point of the slider's own space.
    double loc(double value) const;
    double val(double x) const;
    bool isDragging() const { return m_touching; }
    const std::shared_ptr<NinePatch>& getBackgroundSkin() const { return m_bg; }
    const std::shared_ptr<NinePatch>& getProgress() const { return m_progress; }
    const std::shared_ptr<Sprite>& getThumb() const { return m_thumb; }

    void updateDisplay() override;
    void touchDownHandler(Event& e) override;
    void touchUpHandler(Event& e) override;
    void touchMoveHandler(Event& e) override;
    void touchCancelHandler(Event& e) override;
    void resizeHandler(Event& e) override;
    void enabledChangedHandler(Event& e) override;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    double rounded(double value) const;
    void placeThumb(double centreY);
    void applyTextures();

    double m_value = 0;
    double m_min = 0;
    double m_max = 1;
    double m_span = 1;
    double m_accuracy = 0.1;
    bool m_touching = false;
    bool m_hasTouchIndex = false;
    double m_touchIndex = 0;
    double m_thumbWidth = 0;
    std::shared_ptr<NinePatch> m_bg;
    std::shared_ptr<NinePatch> m_progress;
    std::shared_ptr<Sprite> m_thumb;
    std::optional<style::Texture> m_shownTextures[3];
    EventPtr m_beginEvent;
    EventPtr m_changedEvent;
    EventPtr m_endEvent;
};

} // namespace norva
