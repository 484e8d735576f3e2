#pragma once

#include "norva/event/Event.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

// A registered listener: its event type, callback (with its source inside) and priority.
struct EventListener {
    std::string type;
    // Shared with the events that call it (Event::callback), made once when the listener is added.
    std::shared_ptr<const EventCallback> callback;
    double priority = Event::PRIORITY_DEFAULT;

    void call(Event& e) const { (*callback)(e); }
};

// The base or mix-in of everything that dispatches events. Listeners run in ascending priority,
// the newest first among equals; a dispatch walks the snapshot of the listeners taken at its
// start (listeners added or removed during it count from the next dispatch); one public
// listener per type runs after the own listeners of whichever dispatcher dispatches that type.
class EventDispatcher : public plat::Object {
public:
    EventDispatcher() = default;
    std::string className() const override { return "EventDispatcher"; }

    bool addEventListener(std::string_view type, const EventCallback& cb, double priority = Event::PRIORITY_DEFAULT);
    bool removeEventListener(std::string_view type, const EventCallback& cb);
    // Removes every listener of this type and function, whatever its source.
    void removeEventListenerNoSource(std::string_view type, const EventCallback& cb);
    // With a callback: a listener of exactly this type, function and source; without (an empty
    // callback): any listener of the type.
    bool hasEventListener(std::string_view type, const EventCallback& cb = {}) const;
    void clearEventListeners();

    // Dispatches an event object; data, when given, becomes its data.
    void dispatchEvent(const EventPtr& event, const Value* data = nullptr);
    void dispatchEvent(Event& event, const Value* data = nullptr);
    // Dispatches the reusable event of a type name; its data is empty unless given.
    void dispatchEvent(std::string_view type, const Value& data = Value());

    // An object to report as the target instead of this dispatcher.
    void setEventTarget(const std::weak_ptr<plat::Object>& t) { m_eventTarget = t; }

    // Class-wide public listeners, one per type.
    static bool setPublicEventListener(std::string_view type, const EventCallback& cb,
                                       double priority = Event::PRIORITY_DEFAULT);
    static bool removePublicEventListener(std::string_view type);
    static bool clearPublicEventListener();

    std::size_t listenerCount() const { return m_listeners.size(); }

private:
    using Snapshot = std::shared_ptr<const std::vector<EventListener>>;
    void deliver(Event& e);

    std::vector<EventListener> m_listeners;
    Snapshot m_snapshot;
    bool m_changed = false;
    std::weak_ptr<plat::Object> m_eventTarget;
};

} // namespace norva
