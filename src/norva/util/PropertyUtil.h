#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace norva {

class PropertyHost;

// A setter's argument that is present but of the wrong kind. Thrown by SetterArgs and caught
// at the setter dispatch, which logs it and goes on with the next key.
class PropertyArgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments a setter is called with, read by kind. A missing or nil argument gives nothing
// (or the default); any other kind than the one asked for is a PropertyArgError.
class SetterArgs {
public:
    explicit SetterArgs(Args args) : m_args(args) {}
    std::size_t size() const { return m_args.size(); }
    const Value& value(std::size_t i) const { return i < m_args.size() ? m_args[i] : Value::nil(); }
    bool has(std::size_t i) const { return !value(i).isNil(); }
    std::optional<double> optNumber(std::size_t i) const;
    double number(std::size_t i, double def = 0) const { return optNumber(i).value_or(def); }
    // A number that fits an int, truncated towards zero; one beyond that range is refused.
    std::optional<int> optInteger(std::size_t i) const;
    int integer(std::size_t i, int def = 0) const { return optInteger(i).value_or(def); }
    std::optional<bool> optFlag(std::size_t i) const;
    bool flag(std::size_t i, bool def = false) const { return optFlag(i).value_or(def); }
    std::optional<std::string> optText(std::size_t i) const;
    TablePtr table(std::size_t i) const;
    // An object of that class, nothing for nil; any other value is an error.
    template <class T> std::shared_ptr<T> object(std::size_t i) const
    {
        const Value& v = value(i);
        if (v.isNil())
            return nullptr;
        auto o = v.asObjectOf<T>();
        if (!o)
            fail(i, "an object of the right class");
        return o;
    }
    Args args() const { return m_args; }
    [[noreturn]] void fail(std::size_t i, const char* wanted) const;

private:
    Args m_args;
};

// The operations of a class that parameter keys reach by name ("setSize", "getSize"), merged
// with those of its base table. Each class keeps one, a function-local static.
class PropertyTable {
public:
    using Fn = std::function<Value(PropertyHost& self, const SetterArgs& args)>;

    explicit PropertyTable(const PropertyTable* base = nullptr) : m_base(base) {}
    PropertyTable(const PropertyTable&) = delete;
    PropertyTable& operator=(const PropertyTable&) = delete;
    PropertyTable(PropertyTable&&) = default;

    // An operation on objects of class T; the function takes (T&, const SetterArgs&) and may
    // return nothing or a value.
    template <class T, class F> PropertyTable& on(std::string name, F f)
    {
        m_fns[std::move(name)] = [f = std::move(f)](PropertyHost& self, const SetterArgs& a) -> Value {
            T* t = dynamic_cast<T*>(&self);
            if (!t)
                throw PropertyArgError("the object is not of the operation's class");
            if constexpr (std::is_void_v<std::invoke_result_t<F&, T&, const SetterArgs&>>) {
                f(*t, a);
                return Value();
            } else {
                return Value(f(*t, a));
            }
        };
        return *this;
    }
    const Fn* find(std::string_view name) const;
    const PropertyTable* base() const { return m_base; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    const PropertyTable* m_base;
    std::unordered_map<std::string, Fn, Hash, std::equal_to<>> m_fns;
};

// Anything whose parameter keys go through PropertyUtil: display objects, widgets, layouts and
// layout parameters.
class PropertyHost {
public:
    virtual ~PropertyHost() = default;
    virtual const PropertyTable& propertyTable() const = 0;
};

// Parameter keys to the operations named after them.
namespace PropertyUtil {

// "set" followed by the key with its first letter in upper case ("layoutConfig" and
// "LayoutConfig" both give "setLayoutConfig").
std::string getSetterName(std::string_view key);
std::string getGetterName(std::string_view key);

// Calls the setter of the key with the value: spread over its arguments when spread is on and
// the value is a plain table (its list part, holes as nil; a map without list elements gives
// no arguments), whole otherwise. A missing setter logs "calling invalid setter: ", the
// setter's name and " (class <className>)"; a setter that fails (a wrong kind of argument) is logged and skipped.
Value setProperty(PropertyHost& object, std::string_view key, const Value& value, bool spread = true);
Value setProperty(PropertyHost& object, const Value& key, const Value& value, bool spread = true);
inline Value setProperty(PropertyHost& object, const char* key, const Value& value, bool spread = true)
{
    return setProperty(object, std::string_view(key), value, spread);
}
// setProperty for every key of the table, in the table's order (list part first).
void setProperties(PropertyHost& object, const Table& params, bool spread = true);
// Calls the getter of the key; a missing getter logs "calling invalid getter: " and its name.
Value getProperty(PropertyHost& object, std::string_view key);

} // namespace PropertyUtil

} // namespace norva
