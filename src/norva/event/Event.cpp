/*
 * Keeps an event's open fields in a table created on first use.
 */
#include "norva/event/Event.h"

namespace norva {

void Event::setField(std::string_view name, Value v)
{
    if (!m_fields)
        m_fields = Table::make();
    m_fields->set(name, std::move(v));
}

} // namespace norva
