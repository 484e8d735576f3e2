#pragma once

#include "network/ConnInfoHandler.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkin {

// The connection handlers by name, pumped once per global tick.
class ConnInfoHandlerManager {
public:
    // Reuses the handler already bound to the name (with its queues and attachments), else makes
    // one, then starts it. A failed start unbinds the name.
    std::shared_ptr<ConnInfoHandler> startHandler(const std::optional<std::string>& name,
                                                  const std::optional<std::string>& ip,
                                                  const std::optional<std::string>& port,
                                                  const std::optional<std::string>& type,
                                                  const std::optional<ConnCallbacks>& callbacks);
    std::shared_ptr<ConnInfoHandler> get(const std::optional<std::string>& name) const;
    // Queues a message on the named handler.
    bool send(const std::string& name, const std::optional<MsgRecord>& message);
    // Pumps every handler once, in the order they were first bound; handlers bound or dropped
    // during the pass wait for the next one.
    void update();
    void onReceived(const std::string& name, std::string_view bytes);
    void destroy();
    void reset() {}

    std::size_t size() const { return m_handlers.size(); }

private:
    std::vector<std::pair<std::string, std::shared_ptr<ConnInfoHandler>>> m_handlers;
};

// The one connection manager of the run; made by the bootstrap's module binding.
ConnInfoHandlerManager* gConnMgr();
void setConnMgr(std::unique_ptr<ConnInfoHandlerManager> mgr);
// Makes the connection manager when there is none yet.
ConnInfoHandlerManager& ensureConnMgr();

} // namespace velkin
