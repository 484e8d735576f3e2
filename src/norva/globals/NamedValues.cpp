/*
 * Keeps all named values in one table, built on first use, so a static initialiser elsewhere can
 * already set or read a name.
 */
#include "norva/globals/NamedValues.h"

#include "norva/core/Table.h"

namespace norva {

namespace {
Table& store()
{
    static Table t;
    return t;
}
} // namespace

const Value& NamedValues::get(std::string_view name)
{
    return store().get(name);
}

void NamedValues::set(const std::string& name, Value value)
{
    store().set(name, std::move(value));
}

void NamedValues::clear()
{
    store().clear();
}

// A missing name reads as nil and gives the fallback too.
double NamedValues::number(std::string_view name, double fallback)
{
    const Value& v = get(name);
    return v.isNumber() ? v.asNumber() : fallback;
}

} // namespace norva
