#pragma once

#include "norva/core/Value.h"

#include <cstddef>
#include <vector>

namespace velkin {

// A last-in first-out list of values. Positions count from 1 at the bottom.
class List {
public:
    void push(norva::Value v) { m_items.push_back(std::move(v)); }
    // The top element, removed; nil when empty.
    norva::Value pop();
    // The top element; nil when empty.
    norva::Value peek() const { return m_items.empty() ? norva::Value() : m_items.back(); }
    std::size_t size() const { return m_items.size(); }
    // The element at a position; nil outside the list.
    norva::Value get(std::size_t pos) const;
    // The element below the top; nil with fewer than two.
    norva::Value getPrev() const { return m_items.size() < 2 ? norva::Value() : m_items[m_items.size() - 2]; }
    void clean() { m_items.clear(); }

private:
    std::vector<norva::Value> m_items;
};

} // namespace velkin
