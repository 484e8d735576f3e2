#pragma once

#include "norva/core/Value.h"
#include "norva/event/EventDispatcher.h"
#include "norva/util/MsgHandler.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

// The arguments of one message in order; an absent argument keeps its position. A few live
// inside the record itself, so a small message is one record.
class MsgArgs {
public:
    static constexpr std::size_t INLINE = 4;

    MsgArgs() = default;
    explicit MsgArgs(Args args);
    Args view() const { return m_size <= INLINE ? Args(m_inline.data(), m_size) : Args(m_heap); }
    std::size_t size() const { return m_size; }

private:
    std::array<Value, INLINE> m_inline;
    std::vector<Value> m_heap;
    std::size_t m_size = 0;
};

struct BusMessage {
    std::string msgId;
    MsgArgs datas;
    // The one handler that may receive it (peer to peer), or none for all. The target is
    // compared only while its object lives, so a new handler at a freed address never takes it.
    MsgHandler* targetHandler = nullptr;
    std::weak_ptr<plat::Object> targetLife;
};

// A display object's event fed to the bus: which message, with which data, to whom, sent or
// posted. The record is the listener's source, so the bridge lives as long as its owner keeps
// the record.
class MsgRegistration : public plat::Object {
public:
    std::string className() const override { return "MsgRegistration"; }
    Value msgId;
    Value data;
    std::weak_ptr<plat::Object> targetHandler;
    bool isSend = false;

    void onEvent(Event& e);
};

// The message bus: one process-wide instance. Sent messages are delivered inside the call;
// posted ones wait for the next batch, every UPDATE_INTERVAL seconds, in posting order. The
// handler registered last is asked first, and the first that reports the message handled ends
// its delivery. Registering or leaving during a delivery never changes the list being walked.
class MsgManager {
public:
    static constexpr double UPDATE_INTERVAL = 0.1;

    MsgManager();
    static MsgManager& get();

    // Starts the delivery timer (once).
    void initialize();
    bool isInitialized() const { return m_initialized; }

    bool pushHandler(MsgHandler* handler);
    bool popHandler(MsgHandler* handler);
    bool isRegistered(const MsgHandler* handler) const;
    std::size_t handlerCount() const { return m_registered->size(); }

    template <class... V> bool sendMsg(std::string_view msgId, V&&... args)
    {
        const Value a[] = {Value(std::forward<V>(args))..., Value()};
        return sendMsgv(msgId, Args(a, sizeof...(V)));
    }
    template <class... V> bool sendP2PMsg(MsgHandler* target, std::string_view msgId, V&&... args)
    {
        const Value a[] = {Value(std::forward<V>(args))..., Value()};
        return sendP2PMsgv(target, msgId, Args(a, sizeof...(V)));
    }
    template <class... V> void postMsg(std::string_view msgId, V&&... args)
    {
        const Value a[] = {Value(std::forward<V>(args))..., Value()};
        postMsgv(msgId, Args(a, sizeof...(V)));
    }
    template <class... V> void postP2PMsg(MsgHandler* target, std::string_view msgId, V&&... args)
    {
        const Value a[] = {Value(std::forward<V>(args))..., Value()};
        postP2PMsgv(target, msgId, Args(a, sizeof...(V)));
    }
    bool sendMsgv(std::string_view msgId, Args args);
    bool sendP2PMsgv(MsgHandler* target, std::string_view msgId, Args args);
    void postMsgv(std::string_view msgId, Args args);
    void postP2PMsgv(MsgHandler* target, std::string_view msgId, Args args);

    // One delivery batch (the timer's call).
    void enterFrame();
    std::size_t pendingCount() const { return m_msgsPending.size(); }

    // The display-object bridge: (the event copied, the record's data) sent or posted to the
    // record's target, or to all. Nothing happens without a message id; gives the send's result.
    Value onDispalyObjectEvent(MsgRegistration& record, Event& e);
    // Feeds one event type of a dispatcher to the bus through the record, in place of any
    // earlier record for that type; the caller keeps the record.
    static void bridge(EventDispatcher& object, std::string_view type, const std::shared_ptr<MsgRegistration>& record);
    // The older bridge: msgId, data and targetHandler read from the event; sent with (source,
    // data); false without a message id.
    bool onGuiWindowEvent(const Value& source, Event& e);

    void printHandlers() const;

    // A test-only observer of every delivery, in delivery order: the message, its arguments and
    // whether it was posted (else sent). Unset, a delivery pays one test of an empty function.
    using DeliveryObserver = std::function<void(std::string_view msgId, Args args, bool posted)>;
    void setDeliveryObserver(DeliveryObserver observer) { m_observer = std::move(observer); }

private:
    struct HandlerRef {
        MsgHandler* handler = nullptr;
        std::weak_ptr<plat::Object> life;
    };
    using HandlerList = std::vector<HandlerRef>;

    bool deliver(const HandlerList& list, std::string_view msgId, Args args, MsgHandler* target,
                 const std::weak_ptr<plat::Object>& targetLife, bool posted = false);
    HandlerList& writableHandlers();
    void post(MsgHandler* target, std::string_view msgId, Args args);

    bool m_initialized = false;
    // Copied on write: sends and batches keep the list of their moment without copying it.
    std::shared_ptr<HandlerList> m_registered;
    std::shared_ptr<const HandlerList> m_handlers;
    std::vector<BusMessage> m_msgsPending;
    std::vector<BusMessage> m_msgs;
    bool m_inBatch = false;
    DeliveryObserver m_observer;
};

// A copy of an event, every field one level deep, for a delivery after the event is reused.
EventPtr copyEvent(const Event& e);

} // namespace norva
