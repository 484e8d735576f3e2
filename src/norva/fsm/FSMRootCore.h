#pragma once

#include "norva/core/Value.h"
#include "norva/core/Guard.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <utility>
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
    using Entry = std::pair<std::int64_t, std::weak_ptr<Obj>>;

    // The members in index order, as (index, member) pairs.
    class Members;

    FSMRootCore() : m_alive(std::make_shared<bool>(true)) {}
    FSMRootCore(const FSMRootCore&) = delete;
    FSMRootCore& operator=(const FSMRootCore&) = delete;
    virtual ~FSMRootCore()
    {
        *m_alive = false;
        // Members that outlive the root are free to join another.
        for (auto& slot : m_slots)
            if (slot.raw)
                if (ObjPtr obj = slot.entry.second.lock())
                    obj->m_membership = {};
        for (ObjPtr& obj : m_pending)
            obj->m_membership = {};
    }

    void init()
    {
        m_nextIndex = 1;
        m_slots.clear();
        m_live = 0;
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
        m_slots.push_back(Slot{Entry{index, obj}, obj.get()});
        ++m_live;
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
            erase(*obj->m_membership.index);
            if (m_recordRemovals)
                m_removed.push_back(*obj->m_membership.index);
            obj->m_membership = {};
            guarded("recycle()", [&] { obj->recycle(); });
        }
        if (*alive)
            compact();
    }

    // One pass over the members with the arguments, then the removals.
    void update(Args args = {})
    {
        if (m_disposed)
            return;
        // The members of the pass's start: later ones lie past the end, and no slot moves while a
        // pass runs (the removals close the gaps only between passes).
        const std::size_t end = m_slots.size();
        auto alive = m_alive;
        ++m_passDepth;
        for (std::size_t i = 0; i < end && i < m_slots.size(); ++i) {
            // Skipped once it is marked, or has left this root, earlier in the pass.
            if (!m_slots[i].raw)
                continue;
            ObjPtr obj = m_slots[i].entry.second.lock();
            if (!obj || obj->m_membership.pendingRemove)
                continue;
            guarded("update()", [&] { obj->update(args); });
            if (!*alive)
                return;
            if (m_disposed) {
                --m_passDepth;
                return;
            }
        }
        --m_passDepth;
        processPendingRemove();
    }

    // Removes every member (each one's recycle runs); the root is not used afterwards.
    void dispose()
    {
        if (m_disposed || m_disposing)
            return;
        m_disposing = true;
        for (auto& slot : m_slots) {
            if (!slot.raw)
                continue;
            ObjPtr obj = slot.entry.second.lock();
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
        m_slots.clear();
        m_live = 0;
        m_pending.clear();
    }

    bool isDisposed() const { return m_disposed; }
    std::int64_t nextIndex() const { return m_nextIndex; }
    // index → member, in index order. Users may read it.
    Members fsmObjects() const { return Members(*this); }
    const std::vector<ObjPtr>& pendingRemoveObjects() const { return m_pending; }
    // With the record on, the indexes of the removed members since the last take, in removal
    // order: a holder of the members drops its own references without a walk over all of them.
    void setRecordRemovals(bool on)
    {
        m_recordRemovals = on;
        m_removed.clear();
    }
    std::vector<std::int64_t> takeRemovals() { return std::exchange(m_removed, {}); }

protected:
    virtual void logMissingIndex() = 0;

private:
    // A member's place; a removed member leaves an empty slot (raw none) until the next
    // compaction, so indexes stay ascending and a lookup is a binary search.
    struct Slot {
        Entry entry;
        const Obj* raw = nullptr;
    };

    const Slot* find(std::int64_t index) const
    {
        auto it = std::lower_bound(m_slots.begin(), m_slots.end(), index,
                                   [](const Slot& s, std::int64_t i) { return s.entry.first < i; });
        return it != m_slots.end() && it->entry.first == index && it->raw ? &*it : nullptr;
    }

    void erase(std::int64_t index)
    {
        if (auto* slot = const_cast<Slot*>(find(index))) {
            slot->raw = nullptr;
            slot->entry.second.reset();
            --m_live;
        }
    }

    // Closes the gaps once they are a quarter of the slots, never during a pass.
    void compact()
    {
        const std::size_t gaps = m_slots.size() - m_live;
        if (m_passDepth > 0 || gaps == 0 || gaps * 4 < m_slots.size())
            return;
        std::erase_if(m_slots, [](const Slot& s) { return s.raw == nullptr; });
    }

    ObjPtr member(const Obj& obj) const
    {
        if (!obj.m_membership.index)
            return nullptr;
        const Slot* slot = find(*obj.m_membership.index);
        if (!slot || slot->raw != &obj)
            return nullptr;
        return slot->entry.second.lock();
    }

    template <class F> static void guarded(const char* what, F&& fn)
    {
        guard([what] { return std::string("FSMRoot ") + what; }, fn);
    }

    std::int64_t m_nextIndex = 1;
    std::vector<Slot> m_slots;
    std::size_t m_live = 0;
    int m_passDepth = 0;
    bool m_recordRemovals = false;
    std::vector<std::int64_t> m_removed;
    std::vector<ObjPtr> m_pending;
    bool m_disposed = false;
    bool m_disposing = false;
    std::shared_ptr<bool> m_alive;

public:
    class Members {
    public:
        class iterator {
        public:
            using value_type = Entry;
            using difference_type = std::ptrdiff_t;
            using reference = const Entry&;
            using pointer = const Entry*;
            using iterator_category = std::forward_iterator_tag;

            iterator() = default;
            iterator(const Slot* at, const Slot* end) : m_at(at), m_end(end) { skip(); }
            reference operator*() const { return m_at->entry; }
            pointer operator->() const { return &m_at->entry; }
            iterator& operator++()
            {
                ++m_at;
                skip();
                return *this;
            }
            iterator operator++(int)
            {
                iterator old = *this;
                ++*this;
                return old;
            }
            friend bool operator==(const iterator& a, const iterator& b) { return a.m_at == b.m_at; }

        private:
            void skip()
            {
                while (m_at != m_end && !m_at->raw)
                    ++m_at;
            }
            const Slot* m_at = nullptr;
            const Slot* m_end = nullptr;
        };

        explicit Members(const FSMRootCore& root) : m_root(&root) {}
        iterator begin() const
        {
            const auto& s = m_root->m_slots;
            return iterator(s.data(), s.data() + s.size());
        }
        iterator end() const
        {
            const auto& s = m_root->m_slots;
            return iterator(s.data() + s.size(), s.data() + s.size());
        }
        std::size_t size() const { return m_root->m_live; }
        bool empty() const { return m_root->m_live == 0; }

    private:
        const FSMRootCore* m_root;
    };
};

} // namespace norva
