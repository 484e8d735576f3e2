/*
 * Stores feature statuses so that a name missing from the map reads as ST_CLOSE. create feeds a
 * table of status texts through ST into setModel, so a closed or unknown text adds no entry.
 */
#include "games/manager/mgrModelActive.h"

#include "norvaExt/norvaExtenders.h"

#include <algorithm>

namespace velkin {

using norva::Value;

int mgrModelActive::ST(const std::string& name)
{
    if (name == "ST_VIEW")
        return ST_VIEW;
    if (name == "ST_OPEN")
        return ST_OPEN;
    return ST_CLOSE;
}

std::shared_ptr<mgrModelActive> mgrModelActive::create(const norva::TablePtr& table)
{
    auto m = std::make_shared<mgrModelActive>();
    if (table)
        table->forEach([&](const Value& name, const Value& status) {
            m->setModel(name, Value(ST(status.isString() ? status.asString() : std::string())));
        });
    return m;
}

int mgrModelActive::getModelStatus(const Value& name) const
{
    if (!name.isString())
        return ST_CLOSE;
    auto it = models.find(name.asString());
    return it == models.end() ? ST_CLOSE : it->second;
}

int mgrModelActive::setModel(const Value& name, const Value& status)
{
    if (name.isNil()) {
        norva::Log::e("mgrModelActive:setModel err: name is nil");
        return ST_CLOSE;
    }
    const std::string key = name.isString() ? name.asString() : norva::toText(name);
    // Looks up by the text key, since getModelStatus answers ST_CLOSE for a name that is not a
    // string.
    int previous = getModelStatus(Value(key));
    // Numbers outside the range are clamped and fractions cut: 5 is stored as 2, 1.7 as 1.
    if (!status.isNumber() || status.asNumber() == ST_CLOSE)
        models.erase(key);
    else
        models[key] = static_cast<int>(std::clamp(status.asNumber(), 0.0, static_cast<double>(ST_OPEN)));
    return previous;
}

} // namespace velkin
