#pragma once

#include "norva/core/Callback.h"
#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "platform/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

class Event;
using EventPtr = std::shared_ptr<Event>;
using EventCallback = Callback<void(Event&)>;

// A notification travelling through an EventDispatcher. The fields that producers add are
// typed members where many producers share them (touches, keys); anything else goes to the
// open field table, which survives into the next dispatch of a reused event.
class Event : public plat::Object {
public:
    // Type names.
    static constexpr const char* OPEN = "open";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* DOWN = "down";
    static constexpr const char* UP = "up";
    static constexpr const char* MOVE = "move";
    static constexpr const char* CLICK = "click";
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* TOUCH_DOWN = "touchDown";
    static constexpr const char* TOUCH_UP = "touchUp";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_CANCEL = "touchCancel";
    static constexpr const char* BUTTON_DOWN = "buttonDown";
    static constexpr const char* BUTTON_UP = "buttonUp";
    static constexpr const char* MOVE_STARTED = "moveStarted";
    static constexpr const char* MOVE_FINISHED = "moveFinished";
    static constexpr const char* MOVE_COLLISION = "moveCollision";
    static constexpr const char* COLLISION = "collision";
    static constexpr const char* ACCELEROMETER_CHANGE = "accelerometerChange";
    static constexpr const char* DATA_PACK = "dataPack";

    // Listener priorities: a smaller number runs earlier.
    static constexpr double PRIORITY_MIN = 0;
    static constexpr double PRIORITY_DEFAULT = 20000;
    static constexpr double PRIORITY_MAX = 10000000;

    explicit Event(std::string eventType) : type(std::move(eventType)) {}
    static EventPtr create(std::string type) { return std::make_shared<Event>(std::move(type)); }
    std::string className() const override { return "Event"; }

    void setListener(const std::shared_ptr<const EventCallback>& cb, const std::weak_ptr<plat::Object>& src)
    {
        callback = cb;
        source = src;
    }
    void stop() { stoped = true; }

    // Open fields added by producers or listeners.
    const Value& field(std::string_view name) const { return m_fields ? m_fields->get(name) : Value::nil(); }
    void setField(std::string_view name, Value v);
    void clearFields() { m_fields.reset(); }
    // The open fields themselves (none until one is set), for copies of the event.
    const TablePtr& fieldTable() const { return m_fields; }

    std::string type;
    Value data;
    std::weak_ptr<plat::Object> target;
    // The listener being called and its source, set just before each listener is called. The
    // handle is shared with the listener, so it stays valid after the call (and after the
    // listener is removed); the by-name dispatch clears it.
    std::shared_ptr<const EventCallback> callback;
    std::weak_ptr<plat::Object> source;
    bool stoped = false;

    // Touch fields (input manager and touch processor).
    double idx = 0;
    double x = 0;
    double y = 0;
    double tapCount = 0;
    std::optional<double> moveX;
    std::optional<double> moveY;
    // The events of all active touches; held weakly, since a down lists itself.
    std::vector<std::weak_ptr<Event>> touches;
    // Key events.
    Value key;

private:
    TablePtr m_fields;
};

} // namespace norva
