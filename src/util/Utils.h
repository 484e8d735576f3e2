#pragma once

// The game's helper functions (a function module): the one random source, day numbers and time
// texts, sorting records by fields, distance and geometry tests, a sprite maker, a deferred
// callback maker and a debug printer.

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "norva/lang/algorithm.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva {
class DisplayObject;
class Sprite;
} // namespace norva

namespace velkin {

// A uniform whole number from a to b, both included, drawn from plat::random (which --seed
// seeds). Bounds given the wrong way round are swapped with a warning.
long long gfGetRandom(long long a, long long b);
// The numbers 1..n in a random order.
std::vector<long long> gfGetRandomArray(long long n);

// Day numbers count days in UTC+8.
inline constexpr std::int64_t DAY_OFFSET = 28800;
// floor((time + 28800) / 86400); the calendar clock's now when no time is given.
std::int64_t gfGetDate(std::optional<std::int64_t> time = std::nullopt);
// "mm:ss", or "h:mm:ss" from an hour on (hours not padded); "00:00" for a negative count.
std::string gfGetFormatTime(long long seconds);
// The same text; kept for the callers of the older name.
std::string gFormatTimeBySec(long long seconds);

// ---- Sorting by fields ----
//
// A key is a field name, with a leading "-" for descending order. Two elements are compared key
// by key; a key whose field is not a number in either element is skipped for that comparison,
// and the first non-zero difference decides. The elements are ordered by the game's quicksort
// (norva::algorithm::quickSort2), which is not stable: elements that compare equal may change
// their order.
struct SortKey {
    std::string field;
    bool descending = false;
};
// One text or a list of texts; anything else gives no keys.
std::vector<SortKey> parseSortKeys(const norva::Value& keys);

template <class T> using FieldGetter = std::function<std::optional<double>(const T&)>;
template <class T> struct ResolvedSortKey {
    FieldGetter<T> get;
    bool descending = false;
};

// The comparison of two elements: negative when a goes first.
template <class T> double compareBySortKeys(const std::vector<ResolvedSortKey<T>>& keys, const T& a, const T& b)
{
    for (const ResolvedSortKey<T>& k : keys) {
        std::optional<double> va = k.get(a);
        if (!va) continue;
        std::optional<double> vb = k.get(b);
        if (!vb) continue;
        double d = k.descending ? *vb - *va : *va - *vb;
        if (d != 0) return d;
    }
    return 0;
}

// Resolves the keys once through resolve(field name) -> FieldGetter<T>.
template <class T, class Resolve>
std::vector<ResolvedSortKey<T>> resolveSortKeys(const std::vector<SortKey>& keys, Resolve&& resolve)
{
    std::vector<ResolvedSortKey<T>> out;
    out.reserve(keys.size());
    for (const SortKey& k : keys)
        out.push_back({resolve(k.field), k.descending});
    return out;
}

// A new vector of the items in sorted order; the input is not changed.
template <class T> std::vector<T> sortBySortKeys(const std::vector<T>& items, const std::vector<ResolvedSortKey<T>>& keys)
{
    auto positions = norva::Table::make();
    positions->listPart().reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        positions->push(norva::Value(static_cast<double>(i)));
    norva::TablePtr order = norva::algorithm::quickSort2(positions, [&](const norva::Value& a, const norva::Value& b) {
        return compareBySortKeys(keys, items[static_cast<std::size_t>(a.asNumber())],
                                 items[static_cast<std::size_t>(b.asNumber())]);
    });
    std::vector<T> out;
    out.reserve(items.size());
    for (const norva::Value& pos : order->listPart())
        out.push_back(items[static_cast<std::size_t>(pos.asNumber()) - 1]);
    return out;
}

// A field of a table record as a number, for sorting: nothing when the element is not a table
// or the field is not a finite number.
std::optional<double> numberField(const norva::Value& element, std::string_view field);

// A new list of the array's elements (positions 1..n) sorted by the keys.
norva::TablePtr gfSortArrayByField(const norva::TablePtr& array, const norva::Value& keys);
// The game's quicksort: the table's keys, in its order, sorted by the comparator on their values.
norva::TablePtr mfSc_quick_sort(const norva::TablePtr& table, const norva::algorithm::Comparator& cmp);

// ---- Geometry ----

// The plane distance between the points is at most the distance; z is ignored.
bool gfInDistance(double x1, double y1, double z1, double x2, double y2, double z2, double distance);
// x <= px <= x + w and y <= py <= y + h, edges included.
bool gfPointInRect(double px, double py, double x, double y, double w, double h);
// atan(dy / dx) in degrees, plus 180 when dx < 0; a dx of 0 counts as 1. Between -90 and 270.
double gfGetDegree(double dx, double dy);

// ---- Objects ----

// A callback that ignores what it is called with and calls the function with the saved
// arguments; it does nothing when there is no function.
norva::Function gfCreateCustomCallback(const norva::Function& fn, std::vector<norva::Value> args = {});
// A sprite of the texture; sized when w and h are given, placed when x and y are given, added to
// the target when it is a group, else put on the target as a layer.
std::shared_ptr<norva::Sprite> gfGetSprite(const std::string& texture, std::optional<double> x, std::optional<double> y,
                                           const std::shared_ptr<norva::DisplayObject>& target = nullptr,
                                           std::optional<double> w = std::nullopt,
                                           std::optional<double> h = std::nullopt);

// ---- Debugging and small helpers ----

// Prints a nested table to the console, one entry per line, nested tables indented by four
// spaces (a table met again on its own path prints as "[cycle]").
void dp(const norva::Value& table, const std::string& name = "", const std::string& indent = "");
inline void deepPrintTable(const norva::Value& table, const std::string& name = "", const std::string& indent = "")
{
    dp(table, name, indent);
}
// The lines dp prints.
std::vector<std::string> deepPrintLines(const norva::Value& table, const std::string& name = "",
                                        const std::string& indent = "");
// Prints the message and a stack trace. A desktop console is not stopped: the game never waits.
void osPause(const std::string& message);
// The lower-case hex MD5 digest of the bytes.
std::string md5(std::string_view bytes);
// The folder part of a path, with its last "/" ("" without one).
std::string gfGetPathFromFileName(std::string_view path);
// JSON text of a value, "" when it cannot be encoded; and the value of a JSON text, nil when it
// does not parse.
std::string gfDataEncode(const norva::Value& value);
norva::Value gfDataDecode(std::string_view text);

} // namespace velkin
