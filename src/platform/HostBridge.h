#pragma once

#include "platform/Guard.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plat {

// The phone host's command bridge: one call out (the JSON text of a command, answered with a
// text or nothing) and one listener in. A desktop has no host: hostBridge() is empty there, and
// tests install a fake.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual std::optional<std::string> call(const std::string& json) = 0;
    // The game's listener for the host's calls.
    void setListener(std::function<void(const std::string&)> listener) { m_listener = std::move(listener); }
    // What the host calls into the game with.
    void deliver(const std::string& json) const
    {
        if (m_listener)
            guard("host bridge listener", [&] { m_listener(json); });
    }
    bool hasListener() const { return static_cast<bool>(m_listener); }

private:
    std::function<void(const std::string&)> m_listener;
};

std::shared_ptr<HostBridge>& hostBridge();

} // namespace plat
