#pragma once

#include "norva/core/Value.h"
#include "platform/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

// The message bus's handler role, mixed into any class beside its main base. The object that
// mixes it in must be a plat::Object made with make_shared: the bus holds it weakly through
// that root while it is registered, and skips it once it is gone.
//
// A mixed-in handler's functions are its owner's methods, bound to the owner (`method`), so the
// bus passes them the message's arguments; an assembled handler's functions are plain
// functions of the arguments.
class MsgHandler {
public:
    using ListenerMap = std::map<std::string, Function, std::less<>>;
    using ListenerMapPtr = std::shared_ptr<ListenerMap>;
    struct Pair {
        std::string msgId;
        Function fn;
    };

    MsgHandler() = default;
    MsgHandler(const MsgHandler&) = delete;
    MsgHandler& operator=(const MsgHandler&) = delete;
    // Leaves the bus: a handler never outlives its registration.
    virtual ~MsgHandler();

    // A free-standing handler (a plat::Object of its own).
    static std::shared_ptr<MsgHandler> newAssembledHandler();

    // Nothing (nil) while switched off; false without a function for the id; otherwise the
    // function's own result.
    Value procMsg(std::string_view msgId, Args args) const;
    // Replaces the listener map by a fresh one holding only these pairs.
    void setListeners(const std::vector<Pair>& pairs);
    // Stores the pairs in order into the given map, else the current map, else a new one, which
    // then becomes the handler's map; a later pair for an id replaces an earlier one.
    void addListeners(const std::vector<Pair>& pairs, ListenerMapPtr map = nullptr);
    // Switches on and registers with the bus (keeping an earlier position).
    void startProcMsg();
    // Switches off and leaves the bus.
    void stopProcMsg();

    bool isProcessing() const { return m_procing; }
    bool isAssembled() const { return m_assembled; }
    const ListenerMapPtr& listenerMap() const { return m_listeners; }
    // The object that mixes the role in; empty when it is not a shared plat::Object.
    std::weak_ptr<plat::Object> handlerObject() const;

    // A method of the owner as a listener function; the owner is held weakly.
    template <class T> static Function method(const std::shared_ptr<T>& owner, Value (T::*fn)(Args))
    {
        return Function::member(owner, fn);
    }

protected:
    bool m_assembled = false;

private:
    bool m_procing = false;
    ListenerMapPtr m_listeners;
};

} // namespace norva
