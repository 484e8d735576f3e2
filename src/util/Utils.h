#pragma once

// The game's helper functions (a function module): the one random source, day numbers and time
// texts, sorting records by fields, distance and geometry tests, a sprite maker, a deferred
// callback maker and a debug printer.

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "norva/lang/algorithm.h"
#include "norva/util/SourceSite.h"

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
long long gfGetRandom(long long a, long long b, norva::SourceSite site = norva::SourceSite::current());
// A test-only observer of every draw: the call site, the bounds and the value; null when unset.
using RandomDrawHook = void (*)(const norva::SourceSite& site, long long a, long long b, long long value);
RandomDrawHook& gfRandomDrawHook();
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

// The sort fields of every element, read once before a sort (NaN where an element has none),
// and the comparison of two elements by their positions: negative when a goes first.
class SortKeyTable {
public:
    template <class T> SortKeyTable(const std::vector<T>& items, const std::vector<ResolvedSortKey<T>>& keys)
        : m_keys(keys.size()), m_count(items.size())
    {
        m_values.reserve(items.size() * m_keys);
        for (const T& item : items)
            for (const ResolvedSortKey<T>& k : keys) {
                std::optional<double> v = k.get(item);
                m_values.push_back(v ? *v : std::nan(""));
            }
        for (const ResolvedSortKey<T>& k : keys)
            m_descending.push_back(k.descending);
    }

    double compare(std::uint32_t a, std::uint32_t b) const
    {
        const double* ra = m_values.data() + static_cast<std::size_t>(a) * m_keys;
        const double* rb = m_values.data() + static_cast<std::size_t>(b) * m_keys;
        for (std::size_t k = 0; k < m_keys; ++k) {
            if (std::isnan(ra[k]) || std::isnan(rb[k]))
                continue;
            double d = m_descending[k] ? rb[k] - ra[k] : ra[k] - rb[k];
            if (d != 0)
                return d;
        }
        return 0;
    }

    // The positions 0..n-1 ordered by the game's quicksort under compare.
    std::vector<std::uint32_t> order() const;
    std::size_t size() const { return m_count; }

private:
    std::vector<double> m_values;
    std::vector<bool> m_descending;
    std::size_t m_keys = 0;
    std::size_t m_count = 0;
};

// A new vector of the items in sorted order; the input is not changed.
template <class T> std::vector<T> sortBySortKeys(const std::vector<T>& items, const std::vector<ResolvedSortKey<T>>& keys)
{
    const SortKeyTable table(items, keys);
    std::vector<T> out;
    out.reserve(items.size());
    for (std::uint32_t pos : table.order())
        out.push_back(items[pos]);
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

// A nine-patch of the texture, sized, placed and attached as gfGetSprite does.
std::shared_ptr<norva::DisplayObject> gfGetNinePacth(const std::string& texture, std::optional<double> x,
                                                     std::optional<double> y,
                                                     const std::shared_ptr<norva::DisplayObject>& target = nullptr,
                                                     std::optional<double> w = std::nullopt,
                                                     std::optional<double> h = std::nullopt);
// A bitmap-digit label of the text on a digit strip (the strip's image and its characters, at
// size 1 with the flags false, true), placed and attached as gfGetSprite does.
std::shared_ptr<norva::DisplayObject> gfGetNumber(const std::string& text, const std::string& stripPng,
                                                  const std::string& stripCodes, std::optional<double> x,
                                                  std::optional<double> y,
                                                  const std::shared_ptr<norva::DisplayObject>& target = nullptr);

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
