#pragma once

#include "norva/core/Callback.h"
#include "platform/Object.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace norva {

class Table;
class Value;

using TablePtr = std::shared_ptr<Table>;
// Parameter tables are tables: setters may write into them and hand the very table back.
using Params = std::shared_ptr<Table>;
using ObjectPtr = std::shared_ptr<plat::Object>;
using Args = std::span<const Value>;
// `Function` (Callback<Value(Args)>) is named after Value, whose type tag of that name it
// would otherwise shadow.
using FunctionPtr = std::shared_ptr<const Callback<Value(Args)>>;

// The one dynamic value of the system: what open records (parameter tables, data rows,
// content files, message bodies, saved records) are made of.
class Value {
public:
    enum class Type : std::uint8_t { Nil, Bool, Number, String, Table, Object, Function };

    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    Value(bool b) noexcept : m_v(b) {}
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    Value(T n) noexcept : m_v(static_cast<double>(n))
    {
    }
    // Enumerations become their number (an unscoped one would otherwise turn into a flag).
    template <class T>
        requires std::is_enum_v<T>
    Value(T e) noexcept : m_v(static_cast<double>(static_cast<std::underlying_type_t<T>>(e)))
    {
    }
    Value(const char* s) : m_v(std::string(s ? s : "")) {}
    Value(std::string s) : m_v(std::move(s)) {}
    Value(std::string_view s) : m_v(std::string(s)) {}
    Value(TablePtr t) : m_v(std::move(t)) {}
    Value(FunctionPtr f) : m_v(std::move(f)) {}
    template <class T>
        requires std::is_base_of_v<plat::Object, T>
    Value(std::shared_ptr<T> o) : m_v(ObjectPtr(std::move(o)))
    {
    }

    Type type() const { return static_cast<Type>(m_v.index()); }
    bool isNil() const { return m_v.index() == 0; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isTable() const { return type() == Type::Table; }
    bool isObject() const { return type() == Type::Object; }
    bool isFunction() const { return type() == Type::Function; }
    // An integral number that fits a 64-bit integer.
    bool isInteger() const;

    // Truthiness: only nil and false are false.
    bool truthy() const;
    bool asBool(bool def = false) const { return isBool() ? std::get<bool>(m_v) : def; }
    double asNumber(double def = 0) const { return isNumber() ? std::get<double>(m_v) : def; }
    // The number clamped into the integer range first (a cast out of range is undefined).
    long long asInteger(long long def = 0) const;
    // The integer, or nothing when the value is no integral number (a field read from outside).
    std::optional<long long> optInteger() const
    {
        return isInteger() ? std::optional<long long>(asInteger()) : std::nullopt;
    }
    const std::string& asString() const;
    std::string_view asStringView() const { return asString(); }
    const TablePtr& asTable() const;
    const ObjectPtr& asObject() const;
    template <class T> std::shared_ptr<T> asObjectOf() const { return std::dynamic_pointer_cast<T>(asObject()); }
    const FunctionPtr& asFunction() const;

    // Calls a function value; anything else gives nil.
    Value call(Args args = {}) const;
    template <class... V> Value operator()(V&&... args) const
    {
        Value a[] = {Value(std::forward<V>(args))..., Value()};
        return call(Args(a, sizeof...(V)));
    }

    // Field access on a table value: nil for anything that is not a table.
    Value get(const Value& key) const;
    Value get(std::string_view key) const;
    Value get(const char* key) const { return get(std::string_view(key)); }

    // Raw equality: numbers, flags and texts by value, tables, objects and functions by identity.
    friend bool operator==(const Value& a, const Value& b);
    std::size_t hash() const;

    // A valid table key: a number that is not NaN, a text or a flag.
    bool isValidKey() const;

    static const Value& nil();

private:
    std::variant<std::monostate, bool, double, std::string, TablePtr, ObjectPtr, FunctionPtr> m_v;
};

using Function = Callback<Value(Args)>;

// Wraps a C++ callable as a function value.
template <class F> FunctionPtr makeFunction(F&& f)
{
    return std::make_shared<const Function>(Function(std::forward<F>(f)));
}

// The text form for display and logs: up to 14 significant digits, no decimal point when
// integral, "true"/"false", nothing as "nil", other values as their kind and identity.
std::string toText(const Value& v);
std::string numberToText(double n);
// The shortest text that reads back as the same double, for files that must round-trip.
std::string numberToRoundTripText(double n);
// A decimal number, read completely and locale-free; no nan, inf or hex floats.
std::optional<double> parseNumber(std::string_view text);
// The name of a value's kind: "nil", "boolean", "number", "string", "table", "userdata", "function".
const char* typeName(const Value& v);

} // namespace norva
