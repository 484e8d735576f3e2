/*
 * Keeps callbacks by key and runs each one inside `guard`, labelled with its key.
 */
#include "norva/factory/PlayerEvents.h"

#include "norva/display/DisplayObject.h"
#include "norva/core/Guard.h"
#include "norva/util/Logger.h"

#include <exception>

namespace norva {

// An empty function erases the key, so `has` turns false and `call` never meets an empty
// std::function, which would throw.
void PlayerListeners::set(const std::string& key, PlayerListener fn)
{
    if (fn)
        m_listeners.insert_or_assign(key, std::make_shared<const PlayerListener>(std::move(fn)));
    else
        m_listeners.erase(key);
}

void PlayerListeners::call(const std::string& key, const std::shared_ptr<DisplayObject>& player) const
{
    auto it = m_listeners.find(key);
    if (it == m_listeners.end())
        return;
    std::shared_ptr<const PlayerListener> fn = it->second;
    guard([&] { return "player callback " + key; }, [&] { (*fn)(player, key); });
}

} // namespace norva
