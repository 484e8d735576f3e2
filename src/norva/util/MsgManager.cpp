/*
 * Delivers messages to registered handlers, the newest first, until one returns a truthy result.
 * Sends run at once on the caller's stack; posts are copied into a queue that enterFrame works
 * off, driven by the loop set up in initialize. Display object and window events are turned into
 * the same sends and posts. Walks hold a shared pointer to the handler list and changes go to a
 * copy, so handlers may register or leave during a delivery.
 */
#include "norva/util/MsgManager.h"

#include "norva/core/Services.h"
#include "norva/util/Executors.h"
#include "norva/core/Guard.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <exception>

namespace norva {

namespace {

// expired() is true both for a pointer never set and for one whose object is gone. Only the first
// is equivalent to an empty weak_ptr in owner order, which tells "no target named" from "target
// lost".
bool neverSet(const std::weak_ptr<plat::Object>& w)
{
    const std::weak_ptr<plat::Object> none;
    return !w.owner_before(none) && !none.owner_before(w);
}

MsgHandler* handlerOf(const ObjectPtr& obj)
{
    return obj ? dynamic_cast<MsgHandler*>(obj.get()) : nullptr;
}

std::string idText(const Value& id)
{
    return id.isString() ? id.asString() : toText(id);
}

} // namespace

MsgArgs::MsgArgs(Args args) : m_size(args.size())
{
    if (m_size <= INLINE)
        std::copy(args.begin(), args.end(), m_inline.begin());
    else
        m_heap.assign(args.begin(), args.end());
}

void MsgRegistration::onEvent(Event& e)
{
    MsgManager::get().onDispalyObjectEvent(*this, e);
}

MsgManager::MsgManager() : m_registered(std::make_shared<HandlerList>()), m_handlers(m_registered) {}

MsgManager& MsgManager::get()
{
    return Services::get<MsgManager>();
}

void MsgManager::initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    Executors::callLoopForTime(UPDATE_INTERVAL, [] {
        MsgManager::get().enterFrame();
        return false;
    });
}

MsgManager::HandlerList& MsgManager::writableHandlers()
{
    // A send or batch still walks the current list: change a copy.
    if (m_registered.use_count() > 1)
        m_registered = std::make_shared<HandlerList>(*m_registered);
    return *m_registered;
}

bool MsgManager::isRegistered(const MsgHandler* handler) const
{
    return std::any_of(m_registered->begin(), m_registered->end(),
                       [&](const HandlerRef& r) { return r.handler == handler; });
}

bool MsgManager::pushHandler(MsgHandler* handler)
{
    if (!handler) {
        Logger::error("MsgManager.pushHandler: handler is nil!");
        return false;
    }
    if (isRegistered(handler))
        return true;
    std::weak_ptr<plat::Object> life = handler->handlerObject();
    // Also the case for a handler that registers from its own constructor, where weak_from_this is
    // still empty.
    if (life.expired()) {
        Logger::error("MsgManager", "pushHandler()", "the handler is not an object made with make_shared");
        return false;
    }
    writableHandlers().push_back({handler, std::move(life)});
    return true;
}

bool MsgManager::popHandler(MsgHandler* handler)
{
    if (!handler) {
        Logger::error("MsgManager.popHandler: handler is nil!");
        return false;
    }
    if (!isRegistered(handler))
        return true;
    HandlerList& list = writableHandlers();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const HandlerRef& r) { return r.handler == handler; }),
               list.end());
    return true;
}

// With A, B and C registered in that order, C is asked first; if B takes the message, A never
// hears of it. With a target the walk calls that handler alone, and a target not in the list gives
// false. A handler that stopped after the walk began is still in the list, but its procMsg returns
// nil, which does not count as taken.
bool MsgManager::deliver(const HandlerList& list, std::string_view msgId, Args args, MsgHandler* target,
                         const std::weak_ptr<plat::Object>& targetLife, bool posted)
{
    if (m_observer)
        m_observer(msgId, args, posted);
    // Checked before the walk, because a new handler could sit at the address of a dead target and
    // match by pointer.
    if (target && targetLife.expired())
        return false;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (target && it->handler != target)
            continue;
        // Held for the call: the function may drop its own handler.
        std::shared_ptr<plat::Object> life = it->life.lock();
        if (life) {
            const bool taken = guard([&] { return "MsgManager deliver() " + std::string(msgId); },
                                     [&] { return it->handler->procMsg(msgId, args).truthy(); });
            if (taken)
                return true;
        }
        if (target)
            return false;
    }
    return false;
}

bool MsgManager::sendMsgv(std::string_view msgId, Args args)
{
    // This reference raises use_count, so a handler that registers or leaves meanwhile makes
    // writableHandlers copy instead of changing the list under the walk.
    std::shared_ptr<const HandlerList> list = m_registered;
    return deliver(*list, msgId, args, nullptr, {});
}

bool MsgManager::sendP2PMsgv(MsgHandler* target, std::string_view msgId, Args args)
{
    std::shared_ptr<const HandlerList> list = m_registered;
    // A null target turns this into a send to everyone.
    return deliver(*list, msgId, args, target, target ? target->handlerObject() : std::weak_ptr<plat::Object>());
}

void MsgManager::post(MsgHandler* target, std::string_view msgId, Args args)
{
    BusMessage& m = m_msgsPending.emplace_back();
    m.msgId.assign(msgId);
    m.datas = MsgArgs(args);
    m.targetHandler = target;
    if (target)
        m.targetLife = target->handlerObject();
}

void MsgManager::postMsgv(std::string_view msgId, Args args)
{
    post(nullptr, msgId, args);
}

void MsgManager::postP2PMsgv(MsgHandler* target, std::string_view msgId, Args args)
{
    post(target, msgId, args);
}

void MsgManager::enterFrame()
{
    m_handlers = m_registered;
    // A nested enterFrame replaces m_handlers; the local pointer keeps this batch on its own list.
    // Handlers registered meanwhile are not asked in this batch.
    std::shared_ptr<const HandlerList> snapshot = m_handlers;
    if (m_inBatch) {
        // A batch asked for from inside a batch: its messages are the ones posted meanwhile.
        std::vector<BusMessage> batch;
        batch.swap(m_msgsPending);
        for (const BusMessage& m : batch)
            deliver(*snapshot, m.msgId, m.datas.view(), m.targetHandler, m.targetLife, true);
        return;
    }
    m_inBatch = true;
    // The two lists change places, so both keep their room from batch to batch.
    std::swap(m_msgs, m_msgsPending);
    // Posts made by handlers land in m_msgsPending and wait for another enterFrame, so m_msgs does
    // not change during this loop.
    for (std::size_t i = 0; i < m_msgs.size(); ++i) {
        const BusMessage& m = m_msgs[i];
        deliver(*snapshot, m.msgId, m.datas.view(), m.targetHandler, m.targetLife, true);
    }
    m_msgs.clear();
    m_inBatch = false;
}

// A send returns whether the message was taken; a post returns nil, since nobody has seen it yet.
// A record without an id gives false.
Value MsgManager::onDispalyObjectEvent(MsgRegistration& record, Event& e)
{
    if (record.msgId.isNil())
        return Value(false);
    const std::string msgId = idText(record.msgId);
    MsgHandler* target = nullptr;
    std::weak_ptr<plat::Object> targetLife;
    if (!neverSet(record.targetHandler)) {
        ObjectPtr obj = record.targetHandler.lock();
        target = handlerOf(obj);
        // A named target that is gone (or is no handler) takes nothing, and nobody else does.
        if (!target)
            return record.isSend ? Value(false) : Value();
        targetLife = obj;
    }
    // A copy of the event, so that later changes to its members do not alter what a posted message
    // delivers.
    const Value args[] = {Value(copyEvent(e)), record.data};
    if (record.isSend) {
        std::shared_ptr<const HandlerList> list = m_registered;
        return Value(deliver(*list, msgId, Args(args), target, targetLife));
    }
    post(target, msgId, Args(args));
    return Value();
}

void MsgManager::bridge(EventDispatcher& object, std::string_view type, const std::shared_ptr<MsgRegistration>& record)
{
    if (!record)
        return;
    EventCallback listener = EventCallback::member(record, &MsgRegistration::onEvent);
    // The removal comes first, since after the add it would take off the new listener too.
    object.removeEventListenerNoSource(type, listener);
    object.addEventListener(type, listener);
}

bool MsgManager::onGuiWindowEvent(const Value& source, Event& e)
{
    const Value& id = e.field("msgId");
    if (id.isNil())
        return false;
    const Value args[] = {source, e.data};
    const Value& named = e.field("targetHandler");
    if (named.isNil())
        return sendMsgv(idText(id), Args(args));
    MsgHandler* target = named.isObject() ? handlerOf(named.asObject()) : nullptr;
    // A named target that is no handler ends in false here; passing null on would send to
    // everyone.
    if (!target)
        return false;
    return sendP2PMsgv(target, idText(id), Args(args));
}

// Shows the list as of the last enterFrame, oldest handler first, the reverse of the delivery
// order.
void MsgManager::printHandlers() const
{
    Logger::debug("MsgManager.printHandlers:");
    std::size_t position = 0;
    for (const HandlerRef& r : *m_handlers) {
        ++position;
        ObjectPtr obj = r.life.lock();
        Logger::debug(position, obj ? obj->toString() : std::string("(gone)"));
        if (!obj || !r.handler->listenerMap())
            continue;
        for (const auto& [id, fn] : *r.handler->listenerMap())
            Logger::debug(id, "function: " + plat::addressText(&fn));
    }
}

EventPtr copyEvent(const Event& e)
{
    EventPtr c = Event::create(e.type);
    c->data = e.data;
    c->target = e.target;
    c->source = e.source;
    c->stoped = e.stoped;
    c->idx = e.idx;
    c->x = e.x;
    c->y = e.y;
    c->tapCount = e.tapCount;
    c->moveX = e.moveX;
    c->moveY = e.moveY;
    c->touches = e.touches;
    c->key = e.key;
    // Extra fields are copied one by one into the new event, and only those with string keys.
    if (const TablePtr& fields = e.fieldTable())
        fields->forEach([&](const Value& k, const Value& v) {
            if (k.isString())
                c->setField(k.asString(), v);
        });
    return c;
}

} // namespace norva
