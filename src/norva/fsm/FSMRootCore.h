#pragma once

#include "norva/core/Value.h"
#include "norva/core/Guard.h"
#include "norva/util/Logger.h"

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace norva {

// What a state-machine root writes into the objects it holds.
struct FSMMembership {
    std::optional<std::int64_t> index;
    bool pendingRemove = false;
};

// The root shared by both state-machine pairs: it updates its objects together, in the order
// they were added, and removes the ones marked for removal only after the pass, in marking
// order, calling their `recycle`.
//
// The root refers to its objects weakly while they are members, and holds each strongly from
// `removeObject` until its `recycle` has run. A pass walks the members of its start: an object
// added during a pass is first updated by the next one. A handler may dispose the root, or
// drop it, in the middle of its pass.
template <class Obj> class FSMRootCore {
public:
    using ObjPtr = std::shared_ptr<Obj>;

    FSMRootCore() : m_alive(std::make_shared<bool>(true)) {}
    FSMRootCore(const FSMRootCore&) = delete;
    FSMRootCore& operator=(const FSMRootCore&) = delete;
    virtual ~FSMRootCore()
    {
        *m_alive = false;
        // Members that outlive the root are free to join another.
        for (auto& [index, weak] : m_objects)
            if (ObjPtr obj = weak.lock())
                obj->m_membership = {};
        for (ObjPtr& obj : m_pending)
            obj->m_membership = {};
    }

    void init()
    {
        m_nextIndex = 1;
        m_objects.clear();
        m_pending.clear();
        m_disposed = false;
        m_disposing = false;
    }

    // Stores the object under the next index. An object already in a root is refused, and so is
    // any object while the root is disposed or being disposed: one added by a recycle during the
    // disposal would be dropped unrecycled and stay bound to a root that no longer holds it.
    bool addObject(const ObjPtr& obj)
    {
        if (!obj)
            return false;
        if (m_disposed || m_disposing || obj->m_membership.index) {
            Logger::error("FSMRoot", "addObject()",
                          m_disposed || m_disposing ? "the root is disposed" : "the object is in a root");
            return false;
        }
        const std::int64_t index = m_nextIndex++;
        m_objects.emplace(index, obj);
        obj->m_membership.index = index;
        obj->m_membership.pendingRemove = false;
        return true;
    }

    // Marks a member for removal after the pass; true exactly once per membership.
    bool removeObject(Obj& obj)
    {
        ObjPtr held = member(obj);
        if (!held || obj.m_membership.pendingRemove)
            return false;
        obj.m_membership.pendingRemove = true;
        m_pending.push_back(std::move(held));
        return true;
    }
    bool removeObject(const ObjPtr& obj) { return obj && removeObject(*obj); }

    bool contains(const Obj& obj) const { return static_cast<bool>(member(obj)); }

    void processPendingRemove()
    {
        // Swapped out first: a recycle may mark or add objects, for the next removals.
        std::vector<ObjPtr> pending;
        pending.swap(m_pending);
        auto alive = m_alive;
        for (ObjPtr& obj : pending) {
            if (!*alive)
                return;
            if (!obj->m_membership.index) {
                logMissingIndex();
                continue;
            }
            m_objects.erase(*obj->m_membership.index);
            obj->m_membership = {};
            guarded("recycle()", [&] { obj->recycle(); });
        }
    }

    // One pass over the members with the arguments, then the removals.
    void update(Args args = {})
    {
        if (m_disposed)
            return;
        std::vector<std::pair<std::int64_t, std::weak_ptr<Obj>>> snapshot(m_objects.begin(), m_objects.end());
        auto alive = m_alive;
        for (auto& entry : snapshot) {
            ObjPtr obj = entry.second.lock();
            // Skipped once it is marked, or has left this root, earlier in the pass.
            if (!obj || !member(*obj) || obj->m_membership.pendingRemove)
                continue;
            guarded("update()", [&] { obj->update(args); });
            if (!*alive || m_disposed)
                return;
        }
        processPendingRemove();
    }

    // Removes every member (each one's recycle runs); the root is not used afterwards.
    void dispose()
    {
        if (m_disposed || m_disposing)
            return;
        m_disposing = true;
        for (auto& [index, weak] : m_objects) {
            ObjPtr obj = weak.lock();
            if (obj && !obj->m_membership.pendingRemove) {
                obj->m_membership.pendingRemove = true;
                m_pending.push_back(std::move(obj));
            }
        }
        auto alive = m_alive;
        processPendingRemove();
        if (!*alive)
            return;
        m_disposing = false;
        m_disposed = true;
        m_nextIndex = 0;
        m_objects.clear();
        m_pending.clear();
    }

    bool isDisposed() const { return m_disposed; }
    std::int64_t nextIndex() const { return m_nextIndex; }
    // index → member, in index order. Users may read it.
    const std::map<std::int64_t, std::weak_ptr<Obj>>& fsmObjects() const { return m_objects; }
    const std::vector<ObjPtr>& pendingRemoveObjects() const { return m_pending; }

protected:
    virtual void logMissingIndex() = 0;

private:
    ObjPtr member(const Obj& obj) const
    {
        if (!obj.m_membership.index)
            return nullptr;
        auto it = m_objects.find(*obj.m_membership.index);
        if (it == m_objects.end())
            return nullptr;
        ObjPtr held = it->second.lock();
        return held.get() == &obj ? held : nullptr;
    }

    template <class F> static void guarded(const char* what, F&& fn)
    {
        guard([what] { return std::string("FSMRoot ") + what; }, fn);
    }

    std::int64_t m_nextIndex = 1;
    std::map<std::int64_t, std::weak_ptr<Obj>> m_objects;
    std::vector<ObjPtr> m_pending;
    bool m_disposed = false;
    bool m_disposing = false;
    std::shared_ptr<bool> m_alive;
};

} // namespace norva
