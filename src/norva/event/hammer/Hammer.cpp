/*
 * Turns the touch events of a bound object into steps of gesture detection. Creation registers the
 * detectors, merges their defaults with the caller's options and binds one handler each for press,
 * move, lift and cancel. A touch event gets its phase from the number of fingers still down,
 * becomes a gesture record and goes to the detection, while recognised gestures leave through
 * `trigger`. Cancelled and stale sequences take a separate path that calls only the detectors'
 * cancel step. Once disposed, the touch handlers and `trigger` return at once.
 */
#include "norva/event/hammer/Hammer.h"

#include "norva/event/hammer/gestures/Drag.h"
#include "norva/event/hammer/gestures/Hold.h"
#include "norva/event/hammer/gestures/Release.h"
#include "norva/event/hammer/gestures/Swipe.h"
#include "norva/event/hammer/gestures/Tap.h"
#include "norva/event/hammer/gestures/Touch.h"
#include "norva/event/hammer/gestures/Transform.h"

namespace norva::hammer {

std::shared_ptr<Hammer> Hammer::create(const std::shared_ptr<EventDispatcher>& element, const Params& options)
{
    auto h = std::make_shared<Hammer>();
    // Separate from construction because init calls shared_from_this, which needs the shared
    // pointer to exist already.
    h->init(element, options);
    return h;
}

Hammer::~Hammer()
{
    // After an explicit dispose this is the detectors' second dispose call, so theirs must bear
    // repetition. Unlike dispose, the destructor leaves listeners added through `on` on the
    // object.
    for (auto& g : gestures)
        g->dispose();
    if (!m_disposed) {
        if (auto el = element.lock())
            unbindTouch(*el);
    }
}

void Hammer::init(const std::shared_ptr<EventDispatcher>& target, const Params& opts)
{
    element = target;
    auto self = std::static_pointer_cast<Hammer>(shared_from_this());

    registerGesture(std::make_unique<Touch>());
    registerGesture(std::make_unique<Hold>());
    registerGesture(std::make_unique<Swipe>());
    registerGesture(std::make_unique<Transform>());
    registerGesture(std::make_unique<Drag>());
    registerGesture(std::make_unique<Tap>());
    registerGesture(std::make_unique<Release>());
    for (const auto& [phase, type] : event::determineEventTypes())
        EVENT_TYPES->set(phase, type);

    m_moveHandler = EventCallback::bind(self, [](Hammer& h, Event& e) { h.onTouch(EVENT_MOVE, e); });
    m_endHandler = EventCallback::bind(self, [](Hammer& h, Event& e) { h.onTouch(EVENT_END, e); });
    m_cancelHandler = EventCallback::bind(self, [](Hammer& h, Event& e) { h.onCancel(e); });
    if (target) {
        event::bindDom(*target, Event::TOUCH_MOVE, m_moveHandler);
        event::bindDom(*target, Event::TOUCH_UP, m_endHandler);
        event::bindDom(*target, Event::TOUCH_CANCEL, m_cancelHandler);
    }

    enabled = true;
    options = Table::make();
    // Needs the detectors registered first, since that fills the defaults. The caller's options go
    // in second so that they win: {tap = false} replaces the default true.
    utils::extend(*options, *defaults, false);
    if (opts)
        utils::extend(*options, *opts, false);

    eventStartHandler_ = EventCallback::bind(self, [](Hammer& h, Event& e) { h.onTouch(EVENT_START, e); });
    if (target)
        event::bindDom(*target, Event::TOUCH_DOWN, eventStartHandler_);
}

void Hammer::registerGesture(std::unique_ptr<Gesture> gesture)
{
    // Gives each detector a switch under its own name, on by default; the detection skips a
    // detector whose switch equals false.
    if (!gesture->defaults->has(std::string_view(gesture->name)))
        gesture->defaults->set(gesture->name, true);
    utils::extend(*defaults, *gesture->defaults, true);
    // The detection keeps a plain pointer. Moving the unique_ptr into the list afterwards does not
    // move the detector itself, so the pointer stays valid as long as the list owns it.
    mDetection.register_(*gesture);
    gestures.push_back(std::move(gesture));
}

const Value& Hammer::option(std::string_view name) const
{
    return options->get(name);
}

namespace {

template <class F> void forEachName(std::string_view names, F&& fn)
{
    // For "tap  hold" the second blank gives an empty piece, which is skipped, so the names are
    // "tap" and "hold". An empty string makes one pass and calls nothing.
    std::size_t pos = 0;
    while (pos <= names.size()) {
        std::size_t end = names.find(' ', pos);
        if (end == std::string_view::npos)
            end = names.size();
        if (end > pos)
            fn(names.substr(pos, end - pos));
        pos = end + 1;
    }
}

} // namespace

void Hammer::on(std::string_view names, const EventCallback& handler)
{
    auto el = element.lock();
    forEachName(names, [&](std::string_view name) {
        if (el)
            el->addEventListener(name, handler);
        // Noted whether or not the object took the listener: adding the same pair twice leaves one
        // listener and two notes, and the second removal in dispose just finds nothing.
        eventHandler_.push_back({std::string(name), handler});
    });
}

void Hammer::off(std::string_view names, const EventCallback& handler)
{
    auto el = element.lock();
    forEachName(names, [&](std::string_view name) {
        if (el)
            el->removeEventListener(name, handler);
        for (auto it = eventHandler_.begin(); it != eventHandler_.end(); ++it) {
            if (it->gesture == name && it->handler.sameAs(handler)) {
                // Erasing invalidates the iterator, so the loop ends here; one note goes per name.
                eventHandler_.erase(it);
                break;
            }
        }
    });
}

void Hammer::trigger(std::string_view gesture, const std::shared_ptr<GestureRecord>& ev)
{
    if (m_disposed)
        return;
    auto el = element.lock();
    if (!el)
        return;
    auto e = Event::create(std::string(gesture));
    Value data(ev ? ev : GestureRecord::create());
    el->dispatchEvent(e, &data);
}

void Hammer::unbindTouch(EventDispatcher& el)
{
    event::unbindDom(el, Event::TOUCH_DOWN, eventStartHandler_);
    event::unbindDom(el, Event::TOUCH_MOVE, m_moveHandler);
    event::unbindDom(el, Event::TOUCH_UP, m_endHandler);
    event::unbindDom(el, Event::TOUCH_CANCEL, m_cancelHandler);
}

void Hammer::dispose()
{
    if (m_disposed)
        return;
    auto el = element.lock();
    if (el) {
        for (const Registration& r : eventHandler_)
            el->removeEventListener(r.gesture, r.handler);
    }
    eventHandler_.clear();
    if (el)
        unbindTouch(*el);
    // Set before the detectors are torn down, so that anything they trigger from here on is
    // dropped. The sequence then ends through stopDetect alone, with no end gestures.
    m_disposed = true;
    for (auto& g : gestures)
        g->dispose();
    if (mDetection.current)
        mDetection.stopDetect();
    last_move_event.clear();
}

void Hammer::onTouch(std::string_view phase, Event& src)
{
    if (m_disposed)
        return;
    event::TouchList touches = event::getTouchList(src, phase);
    const std::size_t n = touches.size();
    const bool starting = phase == EVENT_START;
    // A lift that leaves 1 finger down is a move to the detectors; with 0 left, whatever the event
    // was, the phase is the end.
    if (n > 0 && phase == EVENT_END)
        phase = EVENT_MOVE;
    if (n == 0)
        phase = EVENT_END;

    // A sequence whose last lift never reached the object (filtered, stopped by a layer in
    // front) would keep every later press from starting one.
    if (starting && n == 1 && mDetection.current)
        cutOff(src);

    // A final lift reports no points, so the last non-empty list is kept and supplies the end
    // record's points.
    if (n > 0 || last_move_event.empty())
        last_move_event = std::move(touches);
    if (!last_move_event.empty()) {
        auto ev = event::collectEventData(element, phase, last_move_event, src);
        ev->inst = std::static_pointer_cast<Hammer>(shared_from_this());
        // A second finger's press also comes this way, but startDetect ignores it while a sequence
        // runs; the new finger counts from the next step.
        if (starting)
            mDetection.startDetect(ev);
        else
            mDetection.detect(ev);
    }
    if (n == 0)
        last_move_event.clear();
}

void Hammer::onCancel(Event& src)
{
    if (m_disposed)
        return;
    cutOff(src);
    last_move_event.clear();
}

void Hammer::cutOff(Event& src)
{
    auto cur = mDetection.current;
    if (!cur)
        return;
    event::TouchList touches = last_move_event;
    // Asked for as a move, because an event without a touch list then counts as one point, whereas
    // the end phase would give none.
    if (touches.empty())
        touches = event::getTouchList(src, EVENT_MOVE);
    auto ev = event::collectEventData(element, EVENT_END, touches, src);
    ev->inst = std::static_pointer_cast<Hammer>(shared_from_this());
    mDetection.extendEventData(ev);
    for (Gesture* g : mDetection.gestures) {
        // A cancel step can reach listeners that dispose the recogniser or end the sequence; the
        // remaining detectors must then not run on it.
        if (mDetection.current != cur)
            break;
        if (option(g->name) == Value(false))
            continue;
        g->cancel(ev, *this);
    }
    if (mDetection.current == cur) {
        // Stored before stopping, because stopDetect copies the sequence into `previous`.
        cur->lastEvent = ev;
        mDetection.stopDetect();
    }
}

} // namespace norva::hammer
