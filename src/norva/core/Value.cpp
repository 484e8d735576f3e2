/*
 * Implements the dynamic value: checked reads, equality and hashing for table keys, and conversion
 * between numbers and text. The accessors do not throw on a wrong kind; they give a default or a
 * shared empty object, so callers can chain reads without testing first. Equality and hash have to
 * agree with each other, because Table's index relies on both.
 */
#include "norva/core/Value.h"

#include "norva/core/Table.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace norva {

namespace {
// The accessors return references, so a value of another kind needs something lasting to refer to.
const std::string kEmptyString;
const TablePtr kNoTable;
const ObjectPtr kNoObject;
const FunctionPtr kNoFunction;

// Folds the high bits into the low ones, since aligned addresses and small whole doubles have low
// bits that vary little. The shift needs a 64-bit size_t.
std::size_t mix(std::size_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}
} // namespace

// Built on first use, so it is ready even for code that runs during static initialization.
const Value& Value::nil()
{
    static const Value n;
    return n;
}

bool Value::isInteger() const
{
    if (!isNumber())
        return false;
    double d = std::get<double>(m_v);
    // Infinity equals its own floor and has to be excluded separately. The limit lies just under
    // 2^63, so the later cast fits.
    return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.2e18;
}

bool Value::truthy() const
{
    if (isNil())
        return false;
    if (isBool())
        return std::get<bool>(m_v);
    // Zero and the empty text count as true here.
    return true;
}

// Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. Infinities end at the limits.
long long Value::asInteger(long long def) const
{
    if (!isNumber())
        return def;
    double d = std::get<double>(m_v);
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(d))
        return def;
    constexpr double lo = -9.2e18, hi = 9.2e18;
    if (d <= lo)
        return static_cast<long long>(lo);
    if (d >= hi)
        return static_cast<long long>(hi);
    return static_cast<long long>(d);
}

const std::string& Value::asString() const
{
    return isString() ? std::get<std::string>(m_v) : kEmptyString;
}

// A Value built from a null TablePtr still has the table kind, so the pointer itself must be
// tested.
const TablePtr& Value::asTable() const
{
    return isTable() ? std::get<TablePtr>(m_v) : kNoTable;
}

const ObjectPtr& Value::asObject() const
{
    return isObject() ? std::get<ObjectPtr>(m_v) : kNoObject;
}

const FunctionPtr& Value::asFunction() const
{
    return isFunction() ? std::get<FunctionPtr>(m_v) : kNoFunction;
}

Value Value::call(Args args) const
{
    const FunctionPtr& f = asFunction();
    // A value of another kind arrives here as a null pointer and gives nil, as does a function
    // that reports itself expired.
    if (!f || f->expired())
        return {};
    return (*f)(args);
}

// Returns a copy, so the result stays valid when the table changes, unlike the reference from
// Table::get.
Value Value::get(const Value& key) const
{
    const TablePtr& t = asTable();
    return t ? t->get(key) : Value();
}

Value Value::get(std::string_view key) const
{
    const TablePtr& t = asTable();
    return t ? t->get(key) : Value();
}

bool operator==(const Value& a, const Value& b)
{
    // Different kinds are unequal without conversion, so 1 and "1" differ; past this point both
    // sides hold the same alternative.
    if (a.m_v.index() != b.m_v.index())
        return false;
    switch (a.type()) {
    case Value::Type::Nil:
        return true;
    case Value::Type::Bool:
        return std::get<bool>(a.m_v) == std::get<bool>(b.m_v);
    case Value::Type::Number:
        // NaN is unequal even to itself under this comparison.
        return std::get<double>(a.m_v) == std::get<double>(b.m_v);
    case Value::Type::String:
        return std::get<std::string>(a.m_v) == std::get<std::string>(b.m_v);
    case Value::Type::Table:
        return std::get<TablePtr>(a.m_v) == std::get<TablePtr>(b.m_v);
    case Value::Type::Object:
        return std::get<ObjectPtr>(a.m_v) == std::get<ObjectPtr>(b.m_v);
    case Value::Type::Function:
        return std::get<FunctionPtr>(a.m_v) == std::get<FunctionPtr>(b.m_v);
    }
    return false;
}

// Equal values must give equal hashes, or an indexed table would lose keys that a flat scan finds.
std::size_t Value::hash() const
{
    switch (type()) {
    case Type::Nil:
        return 0;
    case Type::Bool:
        return std::get<bool>(m_v) ? 0x9e3779b97f4a7c15ULL : 0x7f4a7c159e3779b9ULL;
    case Type::Number: {
        // The bits are hashed, and 0.0 and -0.0 differ in the sign bit although they compare
        // equal.
        double d = std::get<double>(m_v);
        if (d == 0)
            d = 0; // -0 and 0 are one key
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        return mix(bits ^ 0x5bd1e995ULL);
    }
    case Type::String:
        // The same hash as Table's string_view overload, which lets texts be looked up without a
        // Value.
        return std::hash<std::string_view>()(std::get<std::string>(m_v));
    case Type::Table:
        // Hashes the address, matching equality by identity: two tables with the same content
        // count as different.
        return mix(reinterpret_cast<std::uintptr_t>(std::get<TablePtr>(m_v).get()));
    case Type::Object:
        return mix(reinterpret_cast<std::uintptr_t>(std::get<ObjectPtr>(m_v).get()));
    case Type::Function:
        return mix(reinterpret_cast<std::uintptr_t>(std::get<FunctionPtr>(m_v).get()));
    }
    return 0;
}

bool Value::isValidKey() const
{
    switch (type()) {
    case Type::Number:
        // A NaN key could be stored but not found again, because it does not equal itself.
        return !std::isnan(std::get<double>(m_v));
    case Type::String:
    case Type::Bool:
        return true;
    default:
        return false;
    }
}

std::string numberToText(double n)
{
    // Fourteen significant digits, trailing zeros dropped, like "%.14g".
    if (std::isnan(n))
        return std::signbit(n) ? "-nan" : "nan";
    if (std::isinf(n))
        return n > 0 ? "inf" : "-inf";
    char buf[64];
    // Gives "3" for 3.0, "0.3" for 0.1 + 0.2 and "1e+20" for 1e20. The output has no terminator,
    // so its end comes from res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::general, 14);
    return std::string(buf, res.ptr);
}

std::string numberToRoundTripText(double n)
{
    char buf[64];
    // Without a precision the shortest exact form is written: 0.1 + 0.2 gives
    // "0.30000000000000004". Infinity gives "inf", which parseNumber refuses.
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, res.ptr);
}

// "+5" and "1e3" pass, while " 5", "5x" and "1e400" give nothing.
std::optional<double> parseNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    // Skipped by hand, because from_chars takes no leading plus.
    if (*first == '+')
        ++first;
    // One sign at most: from_chars would read the "-1" left of "+-1".
    if (first == last || (first != text.data() && *first == '-'))
        return std::nullopt;
    // from_chars accepts "inf" and "nan"; only digits, a point, a sign and an exponent pass.
    for (const char* p = first; p != last; ++p) {
        char c = *p;
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return std::nullopt;
    }
    double out = 0;
    auto res = std::from_chars(first, last, out, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small: the reading of a literal that overflows is infinity or zero,
        // which the rule of no infinities refuses.
        return std::nullopt;
    }
    // The character test above lets "1.2.3" through. Here it is refused, since reading stops after
    // 1.2.
    if (res.ec != std::errc() || res.ptr != last)
        return std::nullopt;
    return out;
}

std::string toText(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Nil:
        return "nil";
    case Value::Type::Bool:
        return v.asBool() ? "true" : "false";
    case Value::Type::Number:
        return numberToText(v.asNumber());
    case Value::Type::String:
        return v.asString();
    case Value::Type::Table:
        return "table: " + plat::addressText(v.asTable().get());
    case Value::Type::Object:
        // An object value can hold a null pointer, and calling toString on that would be
        // undefined.
        return v.asObject() ? v.asObject()->toString() : "userdata: " + plat::addressText(nullptr);
    case Value::Type::Function:
        return "function: " + plat::addressText(v.asFunction().get());
    }
    return "";
}

// The results are string literals, so the pointer can be kept without copying.
const char* typeName(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Nil:
        return "nil";
    case Value::Type::Bool:
        return "boolean";
    case Value::Type::Number:
        return "number";
    case Value::Type::String:
        return "string";
    case Value::Type::Table:
        return "table";
    case Value::Type::Object:
        return "userdata";
    case Value::Type::Function:
        return "function";
    }
    return "nil";
}

} // namespace norva
