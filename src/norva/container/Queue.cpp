/*
 * Appends non-nil values at the back and takes them from the front, moving each out before its
 * slot goes.
 */
#include "norva/container/Queue.h"

namespace norva {

void Queue::push(Value v)
{
    if (!v.isNil())
        m_datas.push_back(std::move(v));
}

Value Queue::pop()
{
    if (m_datas.empty())
        return Value();
    Value v = std::move(m_datas.front());
    m_datas.pop_front();
    return v;
}

Value Queue::getFirst() const
{
    return m_datas.empty() ? Value() : m_datas.front();
}

} // namespace norva
