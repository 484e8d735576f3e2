#pragma once

#include "norva/core/Value.h"

#include <cstddef>
#include <vector>

namespace norva {

// Last in, first out. Absent values are not stored.
class Stack {
public:
    void push(Value v);
    // The top value, removed; nothing when empty.
    Value pop();
    // The top value, kept; nothing when empty.
    Value getTop() const;
    std::size_t getSize() const { return m_datas.size(); }
    bool isEmpty() const { return m_datas.empty(); }

private:
    std::vector<Value> m_datas;
};

} // namespace norva
