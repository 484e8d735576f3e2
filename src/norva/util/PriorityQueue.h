#pragma once

#include "norva/core/Value.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace norva {

// Values kept in comparator order, each at most once. A value goes before the first element e
// for which comparator(value, e) > 0; values the comparator finds equal keep their push order.
class PriorityQueue {
public:
    using Comparator = std::function<double(const Value& a, const Value& b)>;

    // Nothing, with the error "comparetor is nil!", without a comparator.
    static std::optional<PriorityQueue> create(Comparator comparetor);

    // Moves a value already present to its new place instead of adding it twice.
    void push(Value v);
    // The first element, removed; nothing when empty.
    Value poll();
    // The element at a position from 1; nothing out of range.
    Value get(std::size_t position) const;
    // Removes the first occurrence and gives it; nothing when absent.
    Value remove(const Value& v);
    void clear() { m_queue.clear(); }
    // Positions (from 1) and elements in order, over the queue as it is at the call.
    void each(const std::function<void(std::size_t position, const Value& v)>& visit) const;
    std::size_t size() const { return m_queue.size(); }

private:
    explicit PriorityQueue(Comparator c) : m_comparetor(std::move(c)) {}

    std::vector<Value> m_queue;
    Comparator m_comparetor;
};

} // namespace norva
