#include "network/ConnInfoHandlerManager.h"

#include "norva/util/Logger.h"
#include "norvaExt/norvaExtenders.h"

#include <algorithm>

namespace velkin {

namespace {

std::unique_ptr<ConnInfoHandlerManager>& connMgrSlot()
{
    static std::unique_ptr<ConnInfoHandlerManager> mgr;
    return mgr;
}

norva::Value orNil(const std::optional<std::string>& s)
{
    return s ? norva::Value(*s) : norva::Value();
}

} // namespace

ConnInfoHandlerManager* gConnMgr()
{
    return connMgrSlot().get();
}

void setConnMgr(std::unique_ptr<ConnInfoHandlerManager> mgr)
{
    connMgrSlot() = std::move(mgr);
}

ConnInfoHandlerManager& ensureConnMgr()
{
    if (!connMgrSlot())
        connMgrSlot() = std::make_unique<ConnInfoHandlerManager>();
    return *connMgrSlot();
}

std::shared_ptr<ConnInfoHandler> ConnInfoHandlerManager::startHandler(const std::optional<std::string>& name,
                                                                      const std::optional<std::string>& ip,
                                                                      const std::optional<std::string>& port,
                                                                      const std::optional<std::string>& type,
                                                                      const std::optional<ConnCallbacks>& callbacks)
{
    if (!name || !ip || !port || !type || !callbacks) {
        norva::Log::e("startMessageHandler failed", orNil(name), orNil(ip), orNil(port), orNil(type),
                      callbacks ? "callbacks" : "nil");
        norva::Logger::stackTrace();
        // A handler needs a name to be bound under; the other gaps are left to start.
        if (!name)
            return nullptr;
    }
    if (type && *type != ConnInfoHandler::CONN_TYPE_HTTP && *type != ConnInfoHandler::CONN_TYPE_SOCKET &&
        *type != ConnInfoHandler::CONN_TYPE_LOCAL) {
        norva::Log::e("startMessageHandler failed , unknow connType", *type);
        return nullptr;
    }
    auto it = std::find_if(m_handlers.begin(), m_handlers.end(), [&](const auto& e) { return e.first == *name; });
    std::shared_ptr<ConnInfoHandler> handler;
    if (it != m_handlers.end()) {
        handler = it->second;
    } else {
        handler = std::make_shared<ConnInfoHandler>();
        m_handlers.emplace_back(*name, handler);
    }
    if (!handler->start(*name, ip.value_or(""), port.value_or(""), type.value_or(""), callbacks)) {
        std::erase_if(m_handlers, [&](const auto& e) { return e.first == *name; });
        return nullptr;
    }
    return handler;
}

std::shared_ptr<ConnInfoHandler> ConnInfoHandlerManager::get(const std::optional<std::string>& name) const
{
    if (!name)
        return nullptr;
    for (const auto& [n, h] : m_handlers)
        if (n == *name)
            return h;
    return nullptr;
}

bool ConnInfoHandlerManager::send(const std::string& name, const std::optional<MsgRecord>& message)
{
    if (!message) {
        norva::Log::w("ConnInfoHandlerManager:send data is nil");
        return false;
    }
    auto handler = get(name);
    if (!handler) {
        norva::Log::w("ConnInfoHandlerManager:handler is nil");
        return false;
    }
    return handler->send(*message);
}

void ConnInfoHandlerManager::update()
{
    // A pump may start or drop handlers (the login reply starts the game handler).
    auto snapshot = m_handlers;
    for (auto& entry : snapshot)
        entry.second->onUpdate();
}

void ConnInfoHandlerManager::onReceived(const std::string& name, std::string_view bytes)
{
    if (auto handler = get(name))
        handler->onReceive(bytes);
}

void ConnInfoHandlerManager::destroy()
{
    m_handlers.clear();
}

} // namespace velkin
