#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <memory>
#include <variant>

namespace norva {

// A value kept without keeping it alive: tables and objects are held weakly, everything else
// as it is. What a widget or a request keeps of the owner that passed itself is held this way,
// so the owner's life never hangs on what it owns.
class WeakValue {
public:
    WeakValue() = default;
    explicit WeakValue(const Value& v)
    {
        if (v.isTable())
            m_held = std::weak_ptr<Table>(v.asTable());
        else if (v.isObject())
            m_held = std::weak_ptr<plat::Object>(v.asObject());
        else
            m_held = v;
    }

    // Never given (or given nil): callers then call without a source.
    bool isNil() const { return m_held.index() == 0 && std::get<0>(m_held).isNil(); }
    // Given a table or an object that has gone since.
    bool expired() const
    {
        if (auto* t = std::get_if<1>(&m_held))
            return t->expired();
        if (auto* o = std::get_if<2>(&m_held))
            return o->expired();
        return false;
    }
    // The value, or nil once it has gone.
    Value lock() const
    {
        if (auto* t = std::get_if<1>(&m_held))
            return t->expired() ? Value() : Value(t->lock());
        if (auto* o = std::get_if<2>(&m_held))
            return o->expired() ? Value() : Value(o->lock());
        return std::get<0>(m_held);
    }
    void reset() { m_held = Value(); }

private:
    std::variant<Value, std::weak_ptr<Table>, std::weak_ptr<plat::Object>> m_held;
};

} // namespace norva
