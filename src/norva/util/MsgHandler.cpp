/*
 * Keeps a handler's listener functions by message id and runs the one that matches while the
 * handler is switched on. startProcMsg and stopProcMsg set that switch and enter or leave
 * MsgManager's list, and destruction leaves it too.
 */
#include "norva/util/MsgHandler.h"

#include "norva/util/MsgManager.h"

namespace norva {

namespace {

class AssembledMsgHandler : public plat::Object, public MsgHandler {
public:
    AssembledMsgHandler() { m_assembled = true; }
    std::string className() const override { return "MsgHandler"; }
};

} // namespace

MsgHandler::~MsgHandler()
{
    stopProcMsg();
}

std::shared_ptr<MsgHandler> MsgHandler::newAssembledHandler()
{
    return std::make_shared<AssembledMsgHandler>();
}

// A cross cast to the other base; an object not owned by a shared_ptr gives an empty pointer.
std::weak_ptr<plat::Object> MsgHandler::handlerObject() const
{
    auto* obj = dynamic_cast<plat::Object*>(const_cast<MsgHandler*>(this));
    if (!obj)
        return {};
    return obj->weak_from_this();
}

Value MsgHandler::procMsg(std::string_view msgId, Args args) const
{
    if (!m_procing)
        return Value();
    if (!m_listeners)
        return Value(false);
    auto it = m_listeners->find(msgId);
    if (it == m_listeners->end() || !it->second)
        return Value(false);
    return it->second(args);
}

void MsgHandler::setListeners(const std::vector<Pair>& pairs)
{
    addListeners(pairs, std::make_shared<ListenerMap>());
}

// A passed map is changed in place and then adopted, so handlers given the same map share their
// listeners.
void MsgHandler::addListeners(const std::vector<Pair>& pairs, ListenerMapPtr map)
{
    if (!map)
        map = m_listeners ? m_listeners : std::make_shared<ListenerMap>();
    for (const Pair& p : pairs)
        (*map)[p.msgId] = p.fn;
    m_listeners = std::move(map);
}

void MsgHandler::startProcMsg()
{
    m_procing = true;
    MsgManager::get().pushHandler(this);
}

void MsgHandler::stopProcMsg()
{
    m_procing = false;
    MsgManager::get().popHandler(this);
}

} // namespace norva
