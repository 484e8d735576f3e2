#pragma once

// The framework's text library, namespace norva::lstring (a function module: "string" alone
// would clash with std::string in every reader's head). Texts are byte strings; the UTF-8
// operations count characters by their lead bytes and never fail on bytes that are not UTF-8.

#include "norva/core/Value.h"

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace norva::lstring {

// The number when the value reads completely as one: surrounding white space allowed, decimal
// digits with an optional sign, fraction and exponent, or hexadecimal integer digits after
// "0x". Nan, inf and hex floats do not read. Anything else comes back unchanged.
Value toNumber(const Value& v);

// The number's text with "0" put in front until it is `width` bytes long. A width above
// MAX_ZERO_WIDTH is refused (logged) and the plain text comes back.
constexpr long long MAX_ZERO_WIDTH = 64;
std::string fromNumberWithZeros(double number, long long width);

// "#RRGGBB" to the three channels in 0..1. Bytes after the six digits are ignored, as the
// channels are read from fixed positions. Text that is not "#" and six hexadecimal digits is
// logged and gives nothing.
using RGB = std::array<double, 3>;
std::optional<RGB> hexToRGB(std::string_view text);
// The same as one list {r, g, b}; an empty pointer for bad text.
TablePtr hexToRGBList(std::string_view text);

// A map from "key:value" pieces separated by `sep`; each value goes through toNumber, pieces
// that do not split into exactly two parts are skipped.
TablePtr toTable(std::string_view text, std::string_view sep = " ");

// The fields between plain-text separators: k separators give k + 1 fields, "" gives one empty
// field. With `convert`, numeric fields become numbers. An empty separator is logged and gives
// the whole text as the one field.
TablePtr split(std::string_view text, std::string_view sep, bool convert = false);

// The words of the text rejoined to show in at most `lines` lines, `mark` ending every full
// line but the last. A line count below 1 is logged and the text comes back unchanged.
std::string splitToLines(std::string_view text, long long lines = 2, std::string_view mark = "#");

// Visits each character with its bytes and its first and last byte positions (from 1); a
// visitor giving true stops the walk.
using U8Visitor = std::function<bool(std::string_view ch, std::size_t first, std::size_t last)>;
void u8foreach(std::string_view text, const U8Visitor& visit);
std::size_t u8len(std::string_view text);
// Characters `first` through `last` (from 1). Nothing when `last` is below `first`; a `first`
// below 1 counts as 1; a range past the end stops at the end (so it may give "").
constexpr long long U8_LAST = 4294967295LL;
std::optional<std::string> u8sub(std::string_view text, long long first, long long last = U8_LAST);

// Without leading and trailing blanks, tabs, line feeds, carriage returns, vertical tabs and
// form feeds.
std::string trim(std::string_view text);

// GBK to UTF-8 and back through the host converter; "" when the conversion fails.
std::string a2u(std::string_view text);
std::string u2a(std::string_view text);
// UTF-8 text as the console wants it. Linux consoles take UTF-8, so nothing changes here;
// this is the one place a console code page would be applied.
std::string consoleText(std::string text);

// Every byte as two upper-case hexadecimal digits.
std::string toHex(std::string_view bytes);
// Rows of sixteen bytes "XX ", with three more blanks after the eighth byte of a row.
std::string dumpbuffer(std::string_view bytes);

// The first match of a search pattern at or after byte `init` (from 1), as the 1-based first
// and last byte positions (last = first - 1 for an empty match). Patterns: single bytes, "."
// any byte, classes %a %c %d %l %p %s %u %w %x (upper case for the complement), "%" before any
// other byte escapes it, sets "[...]" with ranges, classes and "^" for the complement, "^" at
// the start and "$" at the end as anchors, and "*", "+", "-" (shortest) and "?" after a single
// item. Malformed patterns, patterns longer than MAX_PATTERN bytes and searches that would take
// more than PATTERN_WORK_CAP steps are logged and give nothing.
constexpr std::size_t MAX_PATTERN = 1024;
constexpr std::size_t PATTERN_WORK_CAP = 1u << 20;
std::optional<std::pair<std::size_t, std::size_t>> find(std::string_view text, std::string_view pattern,
                                                        std::size_t init = 1);
// The text before the first match of the pattern; nothing when nothing matches.
std::optional<std::string> lsub(std::string_view text, std::string_view pattern);

// printf-style formatting over values, safe for formats that come from data (the text table,
// content, patches): a format is read, never handed to the C library. Conversions: %d %i %u %c
// %o %x %X %e %E %f %F %g %G %s and %%, each with at most five flags of "-+ #0", a width and a
// precision of at most two digits. %s takes any value's text form (toText; a precision cuts it
// at a character boundary); the others take a number or a text that reads as one (toNumber), the
// integer conversions truncating towards zero and %c taking a byte code 0..255. Values past the
// ones the format uses are ignored. A format that lacks a value for a conversion, gives a
// conversion a value that is not a number it can take, or holds a conversion outside the list
// is logged with the reason and gives nothing.
std::optional<std::string> format(std::string_view fmt, Args values);
std::optional<std::string> format(std::string_view fmt, std::initializer_list<Value> values);

// The MD5 digest of the bytes as lower-case hexadecimal text.
std::string md5(std::string_view bytes);

} // namespace norva::lstring
