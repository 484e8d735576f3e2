#pragma once

#include "norva/core/Value.h"

#include <cstddef>
#include <deque>

namespace norva {

// First in, first out. Absent values are not stored.
class Queue {
public:
    void push(Value v);
    // The oldest value, removed; nothing when empty.
    Value pop();
    // The oldest value, kept; nothing when empty.
    Value getFirst() const;
    std::size_t getSize() const { return m_datas.size(); }
    bool isEmpty() const { return m_datas.empty(); }
    // The values themselves, oldest first (not a copy).
    std::deque<Value>& getDatas() { return m_datas; }

private:
    std::deque<Value> m_datas;
};

} // namespace norva
