/*
 * Turns a parameter key such as "size" into an operation name, looks that name up in the object's
 * PropertyTable and runs what it finds. Control passes from setProperties through setProperty to
 * call, which wraps the values in SetterArgs and runs the operation under guard. Inside the
 * operation, the SetterArgs readers check the kind of the argument asked for and throw through
 * fail on a mismatch. An unknown name ends in a warning and an empty Value instead of an
 * exception.
 */
#include "norva/util/PropertyUtil.h"

#include "norva/core/Guard.h"
#include "norva/util/Logger.h"
#include "platform/Object.h"

#include <exception>
#include <limits>
#include <vector>

namespace norva {

std::optional<double> SetterArgs::optNumber(std::size_t i) const
{
    const Value& v = value(i);
    if (v.isNil())
        return std::nullopt;
    if (!v.isNumber())
        fail(i, "a number");
    return v.asNumber();
}

// Builds on optNumber, so nil and wrong kinds are settled there. The bounds are exclusive and one
// beyond int: 2147483647.9 passes and truncates to 2147483647, while 2147483648 is refused. The
// negated form also refuses NaN, which fails both comparisons.
std::optional<int> SetterArgs::optInteger(std::size_t i) const
{
    const std::optional<double> v = optNumber(i);
    if (!v)
        return std::nullopt;
    // Casting a double outside the int range is undefined: such a value is refused, not wrapped.
    if (!(*v > static_cast<double>(std::numeric_limits<int>::min()) - 1 &&
          *v < static_cast<double>(std::numeric_limits<int>::max()) + 1))
        fail(i, "a whole number in range");
    return static_cast<int>(*v);
}

std::optional<bool> SetterArgs::optFlag(std::size_t i) const
{
    const Value& v = value(i);
    if (v.isNil())
        return std::nullopt;
    if (!v.isBool())
        fail(i, "a flag");
    return v.asBool();
}

std::optional<std::string> SetterArgs::optText(std::size_t i) const
{
    const Value& v = value(i);
    if (v.isNil())
        return std::nullopt;
    if (!v.isString())
        fail(i, "a text");
    return v.asString();
}

TablePtr SetterArgs::table(std::size_t i) const
{
    const Value& v = value(i);
    if (v.isNil())
        return nullptr;
    if (!v.isTable())
        fail(i, "a table");
    return v.asTable();
}

// Positions count from 0 in code but from 1 in the message, so fail(0, ...) reports "argument 1".
void SetterArgs::fail(std::size_t i, const char* wanted) const
{
    throw PropertyArgError("argument " + std::to_string(i + 1) + " must be " + wanted + ", not " +
                           typeName(value(i)) + " " + toText(value(i)));
}

const PropertyTable::Fn* PropertyTable::find(std::string_view name) const
{
    // The nearest table wins, so a class replaces a base operation by registering the same name.
    // Base tables are held by plain pointer and must outlive the tables built on them.
    for (const PropertyTable* t = this; t; t = t->m_base) {
        auto it = t->m_fns.find(name);
        if (it != t->m_fns.end())
            return &it->second;
    }
    return nullptr;
}

namespace PropertyUtil {

namespace {

std::string prefixed(const char* prefix, std::string_view key)
{
    std::string out = prefix;
    out.reserve(out.size() + key.size());
    if (!key.empty()) {
        char c = key.front();
        // Only ASCII letters change, whatever the locale: "x" gives "setX", "1up" gives "set1up",
        // and an empty key gives the bare prefix.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        out += c;
        out.append(key.substr(1));
    }
    return out;
}

// The warning of a key without a setter, naming the class of the object it was meant for.
void warnInvalidSetter(const PropertyHost& object, const std::string& name)
{
    // A host need not be a plat::Object; one that is not is logged with class "?".
    const auto* o = dynamic_cast<const plat::Object*>(&object);
    Logger::warn("calling invalid setter: " + name + " (class " + (o ? o->className() : std::string("?")) + ")");
}

Value call(PropertyHost& object, const std::string& name, const PropertyTable::Fn& fn, Args args)
{
    // The label is a lambda, so its text is built only if guard asks for it.
    return guard([&] { return "PropertyUtil " + name; }, [&] { return fn(object, SetterArgs(args)); });
}

} // namespace

std::string getSetterName(std::string_view key)
{
    return prefixed("set", key);
}

std::string getGetterName(std::string_view key)
{
    return prefixed("get", key);
}

Value setProperty(PropertyHost& object, std::string_view key, const Value& value, bool spread)
{
    const std::string name = getSetterName(key);
    const PropertyTable::Fn* fn = object.propertyTable().find(name);
    if (!fn) {
        warnInvalidSetter(object, name);
        return Value();
    }
    // With spread, {10, 20} reaches the setter as two arguments; without it, as one table. To hand
    // over a table whole while spread is on, wrap it: {{10, 20}} arrives as the single argument
    // {10, 20}.
    if (spread && value.isTable()) {
        const std::vector<Value>& list = value.asTable()->listPart();
        return call(object, name, *fn, Args(list.data(), list.size()));
    }
    return call(object, name, *fn, Args(&value, 1));
}

Value setProperty(PropertyHost& object, const Value& key, const Value& value, bool spread)
{
    if (key.isString())
        return setProperty(object, key.asStringView(), value, spread);
    // Only text keys can name a setter, so a list element with its numeric key ends here; the name
    // is built just for the warning.
    warnInvalidSetter(object, getSetterName(toText(key)));
    return Value();
}

void setProperties(PropertyHost& object, const Table& params, bool spread)
{
    // Taken first: a setter may write into the table it came from.
    std::vector<std::pair<Value, Value>> entries;
    params.forEach([&](const Value& k, const Value& v) { entries.emplace_back(k, v); });
    for (const auto& [k, v] : entries)
        setProperty(object, k, v, spread);
}

Value getProperty(PropertyHost& object, std::string_view key)
{
    const std::string name = getGetterName(key);
    const PropertyTable::Fn* fn = object.propertyTable().find(name);
    if (!fn) {
        Logger::warn("calling invalid getter: " + name);
        return Value();
    }
    // Getters share the setters' signature but get no arguments, so an optional read inside one
    // yields nothing.
    return call(object, name, *fn, Args());
}

} // namespace PropertyUtil

} // namespace norva
