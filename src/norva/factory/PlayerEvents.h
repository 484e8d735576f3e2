#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace norva {

class DisplayObject;

// The keys of the animation players' own callback tables: the end of a once-play, the end of an
// animation queue, and the platform's action-stop event (a running player that stops). User
// event names of tweened content are keys too.
inline constexpr const char* EVENT_COMPLETE = "eventComplete";
inline constexpr const char* EVENT_QUEUE_COMPLETE = "eventQueueComplete";
inline constexpr const char* EVENT_ACTION_STOP = "actionStop";

// A player callback: the player, and the key it was called for (a user event's name).
using PlayerListener =
    std::function<void(const std::shared_ptr<DisplayObject>& player, const std::string& key)>;

// One callback per key; a later one replaces the earlier. A call holds its own reference to the
// callback, so a callback that replaces or clears itself (or disposes its player) finishes
// safely; one that throws is logged and the caller goes on.
class PlayerListeners {
public:
    void set(const std::string& key, PlayerListener fn);
    bool has(const std::string& key) const { return m_listeners.count(key) != 0; }
    void clear() { m_listeners.clear(); }
    bool empty() const { return m_listeners.empty(); }
    // Calls the callback of the key, if any, with the player and the key.
    void call(const std::string& key, const std::shared_ptr<DisplayObject>& player) const;

private:
    std::map<std::string, std::shared_ptr<const PlayerListener>, std::less<>> m_listeners;
};

} // namespace norva
