/*
 * Keeps each dispatcher's listeners in ascending priority and delivers events to them, then to a
 * public listener shared by every dispatcher. Registration edits only the live list and marks it
 * changed; delivery copies that list into a shared snapshot when one is due and walks the
 * snapshot, so listeners can add or remove others while they run. Each form of dispatch ends in
 * the same delivery step, which resets the stop flag and sets the target first. Dispatches by name
 * reuse events from a cache that is also shared by all dispatchers.
 */
#include "norva/event/EventDispatcher.h"

#include "norva/core/Guard.h"
#include "norva/util/Logger.h"

#include <exception>

namespace norva {

namespace {

struct PublicListeners {
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, EventListener, std::less<>> byType;
};

PublicListeners& publicListeners()
{
    static PublicListeners p;
    return p;
}

// One reusable event per type name for dispatches by name.
std::map<std::string, EventPtr, std::less<>>& namedEvents()
{
    static std::map<std::string, EventPtr, std::less<>> cache;
    return cache;
}

void callListener(const EventListener& l, Event& e)
{
    e.setListener(l.callback, l.callback->weakSource());
    guard([&] { return "EventDispatcher dispatchEvent() " + e.type + " listener"; }, [&] { l.call(e); });
}

} // namespace

bool EventDispatcher::addEventListener(std::string_view type, const EventCallback& cb, double priority)
{
    if (type.empty() || !cb) {
        Logger::error("EventDispatcher", "addEventListener()", "type or callback is nil!");
        return false;
    }
    // The same type, function and source is refused even with another priority, so changing a
    // priority means removing the listener first.
    if (hasEventListener(type, cb))
        return false;
    // Stops at the first entry whose priority is not lower: with priorities 1, 2, 3 a new 2 goes
    // to index 1, ahead of the older 2.
    auto pos = m_listeners.begin();
    while (pos != m_listeners.end() && pos->priority < priority)
        ++pos;
    m_listeners.insert(pos, EventListener{std::string(type), std::make_shared<const EventCallback>(cb), priority});
    m_changed = true;
    return true;
}

bool EventDispatcher::removeEventListener(std::string_view type, const EventCallback& cb)
{
    if (type.empty() || !cb) {
        Logger::error("EventDispatcher", "removeEventListener()", "type or callback is nil!");
        return false;
    }
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if (it->type == type && it->callback->sameAs(cb)) {
            m_listeners.erase(it);
            m_changed = true;
            return true;
        }
    }
    return false;
}

void EventDispatcher::removeEventListenerNoSource(std::string_view type, const EventCallback& cb)
{
    std::erase_if(m_listeners,
                  [&](const EventListener& l) { return l.type == type && l.callback->sameFunction(cb); });
    // Set even when nothing matched; the cost is one extra snapshot copy at the next dispatch.
    m_changed = true;
}

bool EventDispatcher::hasEventListener(std::string_view type, const EventCallback& cb) const
{
    if (type.empty()) {
        Logger::error("EventDispatcher", "hasEventListener()", "type is nil!");
        return false;
    }
    for (const EventListener& l : m_listeners) {
        if (l.type != type)
            continue;
        if (!cb || l.callback->sameAs(cb))
            return true;
    }
    return false;
}

void EventDispatcher::clearEventListeners()
{
    m_listeners.clear();
    // A dispatch in progress holds its own reference to the old snapshot and still finishes it;
    // the next one finds no snapshot and copies the empty list.
    m_snapshot.reset();
    m_changed = false;
}

void EventDispatcher::dispatchEvent(const EventPtr& event, const Value* data)
{
    if (!event) {
        Logger::error("EventDispatcher", "dispatchEvent()", "event is nil!");
        return;
    }
    dispatchEvent(*event, data);
}

void EventDispatcher::dispatchEvent(Event& e, const Value* data)
{
    if (e.type.empty()) {
        Logger::error("EventDispatcher", "dispatchEvent()", "event type is nil!");
        return;
    }
    // Without data the event keeps whatever data it already carries.
    if (data)
        e.data = *data;
    deliver(e);
}

void EventDispatcher::dispatchEvent(std::string_view type, const Value& data)
{
    if (type.empty()) {
        Logger::error("EventDispatcher", "dispatchEvent()", "event type is nil!");
        return;
    }
    auto& cache = namedEvents();
    auto it = cache.find(type);
    EventPtr e;
    // Moving the event out leaves a null entry, so a nested dispatch of the same name makes its
    // own event instead of overwriting the one in use. On the way out the nested call stores its
    // event and the outer call then replaces it, leaving one per name.
    if (it != cache.end() && it->second)
        e = std::move(it->second);
    else
        e = Event::create(std::string(type));
    e->data = data;
    deliver(*e);
    // Emptied so that the cached event keeps no callback or data alive between dispatches; a
    // listener that holds on to the event sees these fields cleared.
    e->source.reset();
    e->target.reset();
    e->callback.reset();
    e->data = Value();
    // Looked up again: a nested dispatch of the same name may have added the entry.
    it = cache.find(type);
    if (it == cache.end())
        cache.emplace(std::string(type), std::move(e));
    else
        it->second = std::move(e);
}

void EventDispatcher::deliver(Event& e)
{
    // A listener may dispose this dispatcher: hold it for the whole dispatch.
    std::shared_ptr<plat::Object> self = weak_from_this().lock();
    // An event object can be dispatched again, and a flag left from the last time would end the
    // loop after the first matching listener.
    e.stoped = false;
    if (!m_eventTarget.expired())
        e.target = m_eventTarget;
    else
        e.target = weak_from_this();

    if (m_changed || !m_snapshot) {
        m_changed = false;
        m_snapshot = std::make_shared<const std::vector<EventListener>>(m_listeners);
    }
    // This local reference keeps the list alive when a listener clears the dispatcher or a nested
    // dispatch replaces the member snapshot.
    Snapshot snapshot = m_snapshot;
    for (const EventListener& l : *snapshot) {
        if (l.type != e.type || l.callback->expired())
            continue;
        callListener(l, e);
        if (e.stoped)
            break;
    }

    auto& pub = publicListeners().byType;
    auto it = pub.find(e.type);
    // Stopping the event only leaves the loop above, so the public listener runs even then.
    if (it != pub.end() && !it->second.callback->expired()) {
        // Copied: the public listener may replace itself while it runs.
        EventListener l = it->second;
        callListener(l, e);
    }
}

bool EventDispatcher::setPublicEventListener(std::string_view type, const EventCallback& cb, double priority)
{
    if (type.empty() || !cb) {
        Logger::error("EventDispatcher", "setPublicEventListener()", "type or callback is nil!");
        return false;
    }
    // One slot per type: a later registration replaces the earlier one, whatever their priorities.
    publicListeners().byType.insert_or_assign(std::string(type), EventListener{std::string(type), std::make_shared<const EventCallback>(cb), priority});
    return true;
}

bool EventDispatcher::removePublicEventListener(std::string_view type)
{
    if (type.empty()) {
        Logger::error("EventDispatcher", "removePublicEventListener()", "type is nil!");
        return false;
    }
    auto& pub = publicListeners().byType;
    auto it = pub.find(type);
    if (it != pub.end())
        pub.erase(it);
    // Also true when no listener was set for the type; false reports only an empty type.
    return true;
}

bool EventDispatcher::clearPublicEventListener()
{
    publicListeners().byType.clear();
    return true;
}

} // namespace norva
