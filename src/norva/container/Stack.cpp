/*
 * Pushes and pops at the vector's back; since nil is never stored, a nil result means the stack is
 * empty.
 */
#include "norva/container/Stack.h"

namespace norva {

void Stack::push(Value v)
{
    if (!v.isNil())
        m_datas.push_back(std::move(v));
}

Value Stack::pop()
{
    if (m_datas.empty())
        return Value();
    Value v = std::move(m_datas.back());
    m_datas.pop_back();
    return v;
}

Value Stack::getTop() const
{
    return m_datas.empty() ? Value() : m_datas.back();
}

} // namespace norva
