/*
 * Covers the stack operations that need a bounds check, mapping positions from 1 to vector indexes
 * from 0.
 */
#include "util/List.h"

namespace velkin {

norva::Value List::pop()
{
    if (m_items.empty())
        return {};
    norva::Value top = std::move(m_items.back());
    m_items.pop_back();
    return top;
}

norva::Value List::get(std::size_t pos) const
{
    // Position 0 fails the first test, before `pos - 1` could wrap around.
    return pos >= 1 && pos <= m_items.size() ? m_items[pos - 1] : norva::Value();
}

} // namespace velkin
