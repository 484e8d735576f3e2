/*
 * Formats values without handing the caller's format to the C library. format() reads each
 * conversion into a Conversion, checks its parts and its value, and lets render() rebuild a short
 * format string for snprintf. %s takes its own path through textOf() and padded(). The first
 * problem ends the call with a logged reason, and the output built so far is dropped.
 */
#include "norva/lang/string.h"
#include "norva/util/Logger.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace norva::lstring {

namespace {

constexpr std::size_t MAX_FLAGS = 5;
constexpr std::size_t MAX_DIGITS = 2;

struct Conversion {
    std::string flags;
    std::string width;
    // Absent and empty differ: "%f" uses the default precision, while "%.f" means precision 0.
    std::optional<std::string> precision;
    char letter = 0;
};

// The C library only ever sees a conversion built here from checked parts, with an argument of
// the type it names.
template <class T> std::optional<std::string> render(const Conversion& c, const char* length, T arg)
{
    // `length` has to agree with T: "ll" for the 64-bit integers, empty for double and for the int
    // of %c.
    std::string conversion = "%" + c.flags + c.width;
    if (c.precision)
        conversion += "." + *c.precision;
    conversion += length;
    conversion += c.letter;
    // Two-digit widths and precisions keep every piece short: "%99.99f" of -1e308 is 410 bytes.
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, conversion.c_str(), arg);
    // snprintf returns the length it wanted to write, so a value at or above the buffer size means
    // the text was cut.
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof buf)
        return std::nullopt;
    // The explicit length keeps the zero byte that %c writes for code 0.
    return std::string(buf, static_cast<std::size_t>(n));
}

std::optional<double> numberOf(const Value& v)
{
    if (v.isNumber())
        return v.asNumber();
    if (v.isString()) {
        Value n = toNumber(v);
        // toNumber() hands back text it cannot read unchanged, so the type is the test.
        if (n.isNumber())
            return n.asNumber();
    }
    return std::nullopt;
}

std::optional<long long> integerOf(double n)
{
    // Truncating comes first, so 2.9 gives 2 and -2.9 gives -2. Nan and infinity pass through
    // trunc and are refused below.
    const double t = std::trunc(n);
    // 2^63 itself is out of range; everything below it converts exactly.
    if (!std::isfinite(t) || t < -9223372036854775808.0 || t >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<long long>(t);
}

// Flags the C library leaves undefined for a conversion ('#' outside o, x, X and the floating
// ones; anything but '-' for %c) are dropped, as they change nothing there anyway.
void dropUndefinedFlags(Conversion& c)
{
    auto drop = [&](const char* which) {
        std::erase_if(c.flags, [&](char f) { return std::strchr(which, f) != nullptr; });
    };
    if (c.letter == 'c')
        drop("+ #0");
    else if (std::strchr("diu", c.letter))
        drop("#");
}

std::string textOf(const Value& v)
{
    return v.isString() ? v.asString() : toText(v);
}

// Counts bytes, not characters, and fills with blanks whatever the other flags say: "ab" at width
// 5 gets three in front, or behind with "-".
std::string padded(std::string text, const Conversion& c)
{
    std::size_t width = c.width.empty() ? 0 : static_cast<std::size_t>(std::stoi(c.width));
    if (text.size() >= width)
        return text;
    if (c.flags.find('-') != std::string::npos)
        text.append(width - text.size(), ' ');
    else
        text.insert(0, width - text.size(), ' ');
    return text;
}

} // namespace

std::optional<std::string> format(std::string_view fmt, std::initializer_list<Value> values)
{
    return format(fmt, Args(values.begin(), values.size()));
}

std::optional<std::string> format(std::string_view fmt, Args values)
{
    auto fail = [&](const std::string& reason) -> std::optional<std::string> {
        Logger::error("string", "format()", reason + " in the format \"" + std::string(fmt) + "\"");
        return std::nullopt;
    };
    std::string out;
    out.reserve(fmt.size() + 16);
    // Counts the conversions that take a value; "%%" does not. Error messages use the same count,
    // from 1.
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < fmt.size()) {
        const char ch = fmt[i++];
        if (ch != '%') {
            out += ch;
            continue;
        }
        if (i < fmt.size() && fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        Conversion c;
        // strchr also finds the terminating zero of its list, so a zero byte in the format needs
        // its own test, here and for the letter below.
        while (i < fmt.size() && std::strchr("-+ #0", fmt[i]) && fmt[i] != '\0') {
            if (c.flags.size() == MAX_FLAGS)
                return fail("more than five flags");
            c.flags += fmt[i++];
        }
        // False only at a third digit; no digits at all is accepted. The limit also keeps the
        // later std::stoi calls in range.
        auto digits = [&](std::string& into) {
            while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
                if (into.size() == MAX_DIGITS)
                    return false;
                into += fmt[i++];
            }
            return true;
        };
        if (!digits(c.width))
            return fail("a width longer than two digits");
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            c.precision.emplace();
            if (!digits(*c.precision))
                return fail("a precision longer than two digits");
        }
        if (i >= fmt.size())
            return fail("a conversion cut off at the end");
        c.letter = fmt[i++];
        // "*" is not read as a width, so "%*d" is refused here as an unknown conversion.
        if (!std::strchr("diucoxXeEfFgGs", c.letter) || c.letter == '\0')
            return fail(std::string("the unknown conversion \"%") + c.letter + "\"");
        const std::size_t index = ++used;
        if (index > values.size())
            return fail("no value for conversion " + std::to_string(index));
        const Value& v = values[index - 1];
        if (c.letter == 's') {
            std::string text = textOf(v);
            if (c.precision) {
                std::size_t cut =
                    c.precision->empty() ? 0 : static_cast<std::size_t>(std::stoi(*c.precision));
                if (cut < text.size()) {
                    // Backs up over UTF-8 continuation bytes so that no character is split: "%.1s"
                    // of the two-byte "é" gives an empty text.
                    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                        --cut;
                    text.resize(cut);
                }
            }
            out += padded(std::move(text), c);
            continue;
        }
        const auto number = numberOf(v);
        auto notTaken = [&] {
            return fail("conversion " + std::to_string(index) + " (%" + c.letter + ") cannot take \"" +
                        textOf(v) + "\"");
        };
        if (!number)
            return notTaken();
        dropUndefinedFlags(c);
        std::optional<std::string> piece;
        if (std::strchr("eEfFgG", c.letter)) {
            piece = render(c, "", *number);
        } else {
            const auto whole = integerOf(*number);
            if (!whole)
                return notTaken();
            if (c.letter == 'c') {
                if (*whole < 0 || *whole > 255)
                    return notTaken();
                // The C library defines no precision for %c, so it is dropped like the undefined
                // flags.
                c.precision.reset();
                piece = render(c, "", static_cast<int>(*whole));
            } else if (c.letter == 'd' || c.letter == 'i') {
                piece = render(c, "ll", *whole);
            } else {
                // A negative number wraps to its 64-bit pattern: -1 with %x gives sixteen "f"
                // digits.
                piece = render(c, "ll", static_cast<unsigned long long>(*whole));
            }
        }
        if (!piece)
            return fail("conversion " + std::to_string(index) + " could not be written");
        out += *piece;
    }
    return out;
}

} // namespace norva::lstring
