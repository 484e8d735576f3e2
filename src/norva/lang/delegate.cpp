/*
 * Installs forwarding functions on one table that run another table's methods with that other
 * table as the object.
 */
#include "norva/lang/delegate.h"

#include "norva/core/Table.h"

#include <vector>

namespace norva {

namespace {

FunctionPtr forwarder(const TablePtr& source, const Value& name)
{
    // The closure shares ownership of the source, which therefore lives as long as the forwarder
    // does.
    return makeFunction([source, name](Args args) -> Value {
        Value method = source->get(name);
        std::vector<Value> call;
        call.reserve(args.size() + 1);
        call.push_back(Value(source));
        // A call with (target, 1, 2) reaches the method as (source, 1, 2).
        if (!args.empty())
            call.insert(call.end(), args.begin() + 1, args.end());
        return method.call(Args(call));
    });
}

} // namespace

void delegate(const TablePtr& target, const TablePtr& source, const std::optional<Value>& name)
{
    if (!target || !source)
        return;
    if (name) {
        if (name->isValidKey())
            target->set(*name, Value(forwarder(source, *name)));
        return;
    }
    // Names are gathered first, so the target is written only after the walk over the source has
    // ended.
    std::vector<Value> names;
    source->forEach([&](const Value& key, const Value& value) {
        if (value.isFunction())
            names.push_back(key);
    });
    for (const Value& key : names)
        target->set(key, Value(forwarder(source, key)));
}

} // namespace norva
