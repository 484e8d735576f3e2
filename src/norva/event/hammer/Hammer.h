#pragma once

#include "norva/core/Table.h"
#include "norva/event/EventDispatcher.h"
#include "norva/event/hammer/detection.h"
#include "norva/event/hammer/event.h"
#include "norva/event/hammer/gestures/Gesture.h"
#include "platform/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace norva::hammer {

// The gesture recogniser of one bound object: it listens to the object's touch events, follows
// each touch sequence from the first finger down to the last finger up, runs the seven
// detectors over every step and dispatches the gestures they recognise on the object ("touch",
// "tap", "doubletap", "hold", "drag", "dragstart", "dragend", "dragup" ..., "swipe",
// "swipeleft" ..., "transformstart", "transform", "transformend", "rotate", "pinch",
// "pinchin", "pinchout", "release"). Each gesture event has the bound object as its target and
// a GestureRecord as its data.
//
// The recogniser is kept by whoever makes it (it holds the bound object weakly, and the
// object's listeners hold it weakly): dropping it unbinds it, `dispose` does so at once.
//
// A touch sequence whose lift never arrives does not block the object: a "touchCancel" ends it
// with only "dragend" / "transformend" (a cancelled press is no tap, swipe or release), and so
// does a press that arrives while the stale sequence runs and no other finger is down, before
// the new sequence starts.
class Hammer : public plat::Object {
public:
    struct Registration {
        std::string gesture;
        EventCallback handler;
    };

    // Binds a recogniser to the object; options (nil for none) replace the detectors' defaults
    // one by one ({hold_timeout = 0.25}, {tap = false} switches the tap detector off).
    static std::shared_ptr<Hammer> create(const std::shared_ptr<EventDispatcher>& element,
                                          const Params& options = nullptr);
    ~Hammer() override;
    std::string className() const override { return "Hammer"; }

    // For each of the gesture names (separated by blanks): the handler becomes a listener of
    // that event type on the bound object, and {name, handler} is noted.
    void on(std::string_view gestures, const EventCallback& handler);
    void off(std::string_view gestures, const EventCallback& handler);
    // Dispatches a new event of that type on the bound object with the record (an empty one
    // when absent) as its data. Nothing once disposed.
    void trigger(std::string_view gesture, const std::shared_ptr<GestureRecord>& ev = nullptr);
    // While off, no new sequence starts; a running one goes on to its end.
    void enable(bool flag) { enabled = flag; }
    // Removes every listener noted by `on` and the recogniser's touch listeners from the bound
    // object, stops the hold time-out and ends the running sequence without gestures.
    void dispose();
    bool isDisposed() const { return m_disposed; }

    // An option's value (nil when unknown); numbers read 0 and flags false when absent.
    const Value& option(std::string_view name) const;
    double numberOption(std::string_view name) const { return option(name).asNumber(0); }
    bool flagOption(std::string_view name) const { return option(name).truthy(); }

    std::weak_ptr<EventDispatcher> element;
    TablePtr options = Table::make();
    TablePtr defaults = Table::make();
    bool enabled = true;
    // Phase to the event type listened to for it.
    TablePtr EVENT_TYPES = Table::make();
    std::vector<std::unique_ptr<Gesture>> gestures;
    Detection mDetection{*this};
    std::vector<Registration> eventHandler_;
    EventCallback eventStartHandler_;
    // The touch list last reported with at least one finger down.
    event::TouchList last_move_event;

    // Made by create.
    Hammer() = default;

protected:
    void init(const std::shared_ptr<EventDispatcher>& target, const Params& opts);

private:
    void registerGesture(std::unique_ptr<Gesture> gesture);
    // What every touch listener does: the listener's phase, adjusted by the number of fingers
    // still down, and the record handed to the detection.
    void onTouch(std::string_view phase, Event& src);
    void onCancel(Event& src);
    // Ends the running sequence with only the end gestures of drag and transform.
    void cutOff(Event& src);
    void unbindTouch(EventDispatcher& el);

    EventCallback m_moveHandler;
    EventCallback m_endHandler;
    EventCallback m_cancelHandler;
    bool m_disposed = false;
};

} // namespace norva::hammer
