/*
 * Keeps a sorted vector, so push and remove scan it in linear time while the next element to poll
 * is at the front.
 */
#include "norva/util/PriorityQueue.h"

#include "norva/util/Logger.h"

#include <algorithm>

namespace norva {

std::optional<PriorityQueue> PriorityQueue::create(Comparator comparetor)
{
    if (!comparetor) {
        Logger::error("comparetor is nil!");
        return std::nullopt;
    }
    return PriorityQueue(std::move(comparetor));
}

void PriorityQueue::push(Value v)
{
    if (v.isNil())
        return;
    // Matches by Value equality, not by the comparator, so different values that merely tie both
    // stay.
    remove(v);
    // With a comparator of a - b, pushing 4 into 5, 3 passes 5 (-1) and stops at 3 (1), giving 5,
    // 4, 3.
    auto at = std::find_if(m_queue.begin(), m_queue.end(), [&](const Value& e) { return m_comparetor(v, e) > 0; });
    m_queue.insert(at, std::move(v));
}

Value PriorityQueue::poll()
{
    if (m_queue.empty())
        return Value();
    Value v = std::move(m_queue.front());
    m_queue.erase(m_queue.begin());
    return v;
}

Value PriorityQueue::get(std::size_t position) const
{
    if (position < 1 || position > m_queue.size())
        return Value();
    return m_queue[position - 1];
}

Value PriorityQueue::remove(const Value& v)
{
    auto it = std::find(m_queue.begin(), m_queue.end(), v);
    if (it == m_queue.end())
        return Value();
    Value out = std::move(*it);
    m_queue.erase(it);
    return out;
}

void PriorityQueue::each(const std::function<void(std::size_t, const Value&)>& visit) const
{
    // Walks a copy, so visit may push or remove without invalidating the loop.
    const std::vector<Value> items = m_queue;
    for (std::size_t i = 0; i < items.size(); ++i)
        visit(i + 1, items[i]);
}

} // namespace norva
