#pragma once

#include "norva/core/Guard.h"
#include "norva/core/Value.h"
#include "norva/util/NestingScope.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace norva {

// The state table and the change rule shared by both state-machine objects. What differs
// between them is the policy:
//   CURRENT_BEFORE_ENTER  true: leave, the target becomes current, enter (enter sees the new
//                         state). false: leave, enter, then the target becomes current (both
//                         handlers see the state being left, and the outer target overrides a
//                         change made inside enter).
//   HANDLERS_GET_ARGS     whether leave and enter get the change's arguments.
//   refused(why, id)      logs a refused change in the object's own logger.
//   overridden(id)        notes that a change made inside the enter of `id` was overridden.
// Self is the object handed to the handlers.
template <class Self, class Policy> class FSMObjectCore {
public:
    using Handler = std::function<void(Self& self, Args args)>;
    struct State {
        Handler enter;
        Handler execute;
        Handler leave;
    };

    // A handler that keeps changing state from its own leave or enter is refused past this depth
    // rather than run until the stack ends.
    static constexpr int MAX_NESTED_CHANGES = 32;

    FSMObjectCore() = default;
    // It keeps an iterator into its own table.
    FSMObjectCore(const FSMObjectCore&) = delete;
    FSMObjectCore& operator=(const FSMObjectCore&) = delete;

    void reset(int& current, int none)
    {
        current = none;
        m_states.clear();
        m_found = m_states.end();
        m_states.emplace(none, Stored{});
    }
    void registerState(int id, Handler enter, Handler execute, Handler leave)
    {
        m_states[id] = Stored{share(std::move(enter)), share(std::move(execute)), share(std::move(leave))};
    }
    void removeState(int id)
    {
        m_found = m_states.end();
        m_states.erase(id);
    }
    bool hasState(int id) const { return m_states.count(id) != 0; }
    void clear()
    {
        m_found = m_states.end();
        m_states.clear();
    }

    void update(Self& self, int current, Args args)
    {
        // The state an object runs changes far less often than it runs: the last one found is
        // kept (a node of the map stays put until it is erased).
        if (m_found == m_states.end() || m_found->first != current)
            m_found = m_states.find(current);
        auto it = m_found;
        if (it == m_states.end() || !it->second.execute)
            return;
        // Held: the handler may replace or remove its own state.
        const std::shared_ptr<const Handler> execute = it->second.execute;
        guard([current] { return "FSMObject execute of state " + std::to_string(current); },
              [&] { (*execute)(self, args); });
    }

    bool setNextState(Self& self, int& current, int id, Args args)
    {
        if (!m_states.count(id)) {
            Policy::refused("state not registered:", id);
            return false;
        }
        if (m_changeDepth >= MAX_NESTED_CHANGES) {
            Policy::refused("state changes nested too deep, refused:", id);
            return false;
        }
        const NestingScope nesting(m_changeDepth);
        ++m_changes;
        const Args handed = Policy::HANDLERS_GET_ARGS ? args : Args{};
        // Handlers are held while they run: one may replace or remove its own state.
        auto leaving = m_states.find(current);
        if (leaving != m_states.end() && leaving->second.leave) {
            const std::shared_ptr<const Handler> leave = leaving->second.leave;
            guard([from = leaving->first] { return "FSMObject leave of state " + std::to_string(from); },
                  [&] { (*leave)(self, handed); });
        }
        if constexpr (Policy::CURRENT_BEFORE_ENTER)
            current = id;
        auto next = m_states.find(id);
        if (next != m_states.end() && next->second.enter) {
            const std::shared_ptr<const Handler> enter = next->second.enter;
            const std::uint64_t before = m_changes;
            guard([id] { return "FSMObject enter of state " + std::to_string(id); }, [&] { (*enter)(self, handed); });
            if (!Policy::CURRENT_BEFORE_ENTER && m_changes != before)
                Policy::overridden(id);
        }
        if constexpr (!Policy::CURRENT_BEFORE_ENTER)
            current = id;
        return true;
    }

private:
    // Handlers are shared, so that holding one for its run costs a count, not a copy of what it
    // captured.
    struct Stored {
        std::shared_ptr<const Handler> enter, execute, leave;
    };
    static std::shared_ptr<const Handler> share(Handler h)
    {
        return h ? std::make_shared<const Handler>(std::move(h)) : nullptr;
    }

    std::map<int, Stored> m_states;
    typename std::map<int, Stored>::iterator m_found = m_states.end();
    int m_changeDepth = 0;
    std::uint64_t m_changes = 0;
};

} // namespace norva
