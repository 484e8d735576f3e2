/*
 * Converts a mission log to and from its table form, keeping an absent best value distinct from a
 * stored zero.
 */
#include "games/server/Mission.h"

#include "games/server/utilStruct.h"

namespace velkin {

using utilStruct::fieldInt32;

Mission Mission::fromTable(const norva::Table& t)
{
    Mission m;
    m.Id = fieldInt32(t, "Id", 0);
    m.Star = fieldInt32(t, "Star", 0);
    m.Tax = fieldInt32(t, "Tax", 0);
    m.Open = t.get("Open").asBool(false);
    // Best stays unset when the key is absent, so a log read without it is also written without
    // it.
    if (t.has("Best"))
        m.Best = fieldInt32(t, "Best", 0);
    return m;
}

norva::TablePtr Mission::toTable() const
{
    auto t = norva::Table::record({{"Id", norva::Value(Id)},
                                   {"Star", norva::Value(Star)},
                                   {"Tax", norva::Value(Tax)},
                                   {"Open", norva::Value(Open)}});
    // Tests whether a value is held, not its size: a Best of 0 is written.
    if (Best)
        t->set("Best", norva::Value(*Best));
    return t;
}

} // namespace velkin
