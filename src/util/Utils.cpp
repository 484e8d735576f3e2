/*
 * A set of mostly independent helpers for random draws, dates, sorting, geometry, display objects,
 * debug printing and JSON text. Random numbers all come through `gfGetRandom`, so the draw hook
 * also sees the draws of a shuffle. Field sorting passes its keys through `parseSortKeys` and
 * reads the elements with `numberField`. The sprite, nine-patch and number makers share `place`
 * for position and parent. The hook is the only state kept between calls.
 */
#include "util/Utils.h"

#include "norva/core/Json.h"
#include "norva/display/Group.h"
#include "norva/display/Layer.h"
#include "norva/display/NinePatch.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/lang/string.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;

// Returned by reference so that a caller can assign the hook; null, the initial value, means draws
// go unreported.
RandomDrawHook& gfRandomDrawHook()
{
    static RandomDrawHook hook = nullptr;
    return hook;
}

long long gfGetRandom(long long a, long long b, norva::SourceSite site)
{
    if (a > b) {
        norva::Log::w("gfGetRandom: the lower bound is above the upper bound; drawing between", b, "and", a);
        std::swap(a, b);
    }
    const long long value = plat::random::range(a, b);
    // The hook receives the bounds after any swap, so its `a` is not above its `b`.
    if (RandomDrawHook hook = gfRandomDrawHook())
        hook(site, a, b, value);
    return value;
}

std::vector<long long> gfGetRandomArray(long long n)
{
    std::vector<long long> out;
    if (n <= 0)
        return out;
    out.reserve(static_cast<std::size_t>(n));
    for (long long i = 1; i <= n; ++i)
        out.push_back(i);
    // A Fisher-Yates shuffle from the back. For n = 3, index 2 is swapped with a draw from 0 to 2,
    // then index 1 with a draw from 0 to 1: n - 1 draws in all.
    for (long long i = n - 1; i > 0; --i)
        std::swap(out[static_cast<std::size_t>(i)], out[static_cast<std::size_t>(gfGetRandom(0, i))]);
    return out;
}

std::int64_t gfGetDate(std::optional<std::int64_t> time)
{
    const std::int64_t t = (time ? *time : plat::calendarTime()) + DAY_OFFSET;
    std::int64_t day = t / 86400;
    // Integer division rounds toward zero, so a negative time with a remainder needs one step
    // down: -1 gives 0 and then day -1, while -86400 divides evenly and stays at -1.
    if (t % 86400 != 0 && t < 0)
        --day;
    return day;
}

// The hours part appears only from one hour up, and without padding: 3725 gives "1:02:05" and 65
// gives "01:05". Negative input is shown as "00:00".
std::string gfGetFormatTime(long long seconds)
{
    if (seconds < 0)
        seconds = 0;
    long long minutes = seconds / 60;
    const long long rest = seconds % 60;
    const long long hours = minutes / 60;
    minutes %= 60;
    auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    if (hours > 0)
        return std::to_string(hours) + ":" + two(minutes) + ":" + two(rest);
    return two(minutes) + ":" + two(rest);
}

std::string gFormatTimeBySec(long long seconds)
{
    return gfGetFormatTime(seconds);
}

// Accepts one text or a list of texts and keeps their order. "-level" becomes field "level" with
// the flag set, "level" the same field with it clear; entries that are not texts are skipped.
std::vector<SortKey> parseSortKeys(const Value& keys)
{
    std::vector<SortKey> out;
    auto add = [&out](const Value& k) {
        if (!k.isString())
            return;
        const std::string& s = k.asString();
        if (!s.empty() && s[0] == '-')
            out.push_back({s.substr(1), true});
        else
            out.push_back({s, false});
    };
    if (keys.isTable())
        for (const Value& k : keys.asTable()->listPart())
            add(k);
    else
        add(keys);
    return out;
}

std::optional<double> numberField(const Value& element, std::string_view field)
{
    const TablePtr& t = element.asTable();
    if (!t)
        return std::nullopt;
    const Value& v = t->get(field);
    // NaN compares false with everything and would upset a sort, so values that are not finite
    // count as missing.
    if (!v.isNumber() || !std::isfinite(v.asNumber()))
        return std::nullopt;
    return v.asNumber();
}

// Sorts positions instead of elements: entry i of the result names the element that belongs at
// place i. Positions are 32 bits wide, which bounds the count.
std::vector<std::uint32_t> SortKeyTable::order() const
{
    std::vector<std::uint32_t> positions(m_count);
    for (std::size_t i = 0; i < m_count; ++i)
        positions[i] = static_cast<std::uint32_t>(i);
    norva::algorithm::quickSortVector(positions, [this](std::uint32_t a, std::uint32_t b) { return compare(a, b); });
    return positions;
}

TablePtr gfSortArrayByField(const TablePtr& array, const Value& keys)
{
    auto out = Table::make();
    if (!array)
        return out;
    // Sorting works on a copy of the list part, so the caller's array keeps its order; keyed
    // entries are not carried over.
    std::vector<Value> items;
    items.reserve(array->length());
    for (std::size_t i = 1; i <= array->length(); ++i)
        items.push_back(array->at(i));
    auto resolved = resolveSortKeys<Value>(parseSortKeys(keys), [](const std::string& field) {
        // The getter copies the field name, because it is used after this lambda has returned.
        return FieldGetter<Value>([field](const Value& e) { return numberField(e, field); });
    });
    for (Value& v : sortBySortKeys(items, resolved))
        out->listPart().push_back(std::move(v));
    return out;
}

TablePtr mfSc_quick_sort(const TablePtr& table, const norva::algorithm::Comparator& cmp)
{
    return norva::algorithm::quickSort2(table, cmp);
}

// Measures in the plane: the third coordinate of each point is unnamed and ignored. The limit is
// inclusive, so offsets 3 and 4 are within distance 5.
bool gfInDistance(double x1, double y1, double, double x2, double y2, double, double distance)
{
    const double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy) <= distance;
}

// All four edges belong to the rectangle: with x = 10 and w = 5, both 10 and 15 are inside. A
// negative width or height contains no point.
bool gfPointInRect(double px, double py, double x, double y, double w, double h)
{
    return x <= px && px <= x + w && y <= py && py <= y + h;
}

double gfGetDegree(double dx, double dy)
{
    if (dx == 0)
        dx = 1;
    double deg = std::atan(dy / dx) * 180 / std::numbers::pi;
    // The arctangent covers only -90 to 90 degrees, so directions to the left are turned by half a
    // circle: (-1, 1) gives -45 + 180 = 135. Results to the left therefore lie between 90 and 270.
    if (dx < 0)
        deg += 180;
    return deg;
}

// The new function ignores the arguments it is called with and passes on the saved ones. It owns
// copies of `fn` and the list, so it can be called repeatedly and after the caller's own are gone;
// an empty `fn` gives nil.
norva::Function gfCreateCustomCallback(const norva::Function& fn, std::vector<Value> args)
{
    return norva::Function([fn, saved = std::move(args)](norva::Args) -> Value {
        if (!fn)
            return {};
        return fn(norva::Args(saved.data(), saved.size()));
    });
}

namespace {

// A position is set only when both coordinates are given. A group takes the object as a child and
// a layer is assigned to it; with any other target, or none, the object stays unattached and the
// caller has to place it.
void place(const std::shared_ptr<norva::DisplayObject>& obj, std::optional<double> x, std::optional<double> y,
           const std::shared_ptr<norva::DisplayObject>& target)
{
    if (x && y)
        obj->setLoc(*x, *y);
    if (auto group = std::dynamic_pointer_cast<norva::Group>(target))
        group->addChild(obj);
    else if (auto layer = std::dynamic_pointer_cast<norva::Layer>(target))
        obj->setLayer(layer);
}

} // namespace

std::shared_ptr<norva::Sprite> gfGetSprite(const std::string& texture, std::optional<double> x, std::optional<double> y,
                                           const std::shared_ptr<norva::DisplayObject>& target,
                                           std::optional<double> w, std::optional<double> h)
{
    auto sprite = norva::Sprite::create(texture);
    if (!sprite)
        return nullptr;
    // Width and height count only as a pair; one alone leaves the size as created.
    if (w && h)
        sprite->setSize(*w, *h);
    place(sprite, x, y, target);
    return sprite;
}

std::shared_ptr<norva::DisplayObject> gfGetNinePacth(const std::string& texture, std::optional<double> x,
                                                     std::optional<double> y,
                                                     const std::shared_ptr<norva::DisplayObject>& target,
                                                     std::optional<double> w, std::optional<double> h)
{
    auto patch = norva::NinePatch::create(texture);
    if (!patch)
        return nullptr;
    if (w && h)
        patch->setSize(*w, *h);
    place(patch, x, y, target);
    return patch;
}

std::shared_ptr<norva::DisplayObject> gfGetNumber(const std::string& text, const std::string& stripPng,
                                                  const std::string& stripCodes, std::optional<double> x,
                                                  std::optional<double> y,
                                                  const std::shared_ptr<norva::DisplayObject>& target)
{
    auto font = Table::list({Value(stripPng), Value(1), Value(stripCodes), Value(false), Value(true)});
    auto label = norva::TextLabelBmp::create(Table::record({{"bitmapFont", Value(font)}, {"text", Value(text)}}));
    if (!label)
        return nullptr;
    place(label, x, y, target);
    return label;
}

namespace {

void printLines(const Value& v, const std::string& name, const std::string& indent, std::vector<const Table*>& path,
                std::vector<std::string>& out)
{
    const std::string label = name.empty() ? std::string() : name + " = ";
    const TablePtr& t = v.asTable();
    if (!t) {
        out.push_back(indent + label + norva::toText(v));
        return;
    }
    // `path` holds just the tables now being printed, from the root down. A table that contains
    // itself is cut off here, while one that appears twice side by side is printed in full both
    // times, thanks to the pop after the children.
    if (std::find(path.begin(), path.end(), t.get()) != path.end()) {
        out.push_back(indent + label + "[cycle]");
        return;
    }
    out.push_back(indent + label + "{");
    path.push_back(t.get());
    t->forEach([&](const Value& k, const Value& child) {
        printLines(child, "[" + norva::toText(k) + "]", indent + "    ", path, out);
    });
    path.pop_back();
    out.push_back(indent + "}");
}

} // namespace

std::vector<std::string> deepPrintLines(const Value& table, const std::string& name, const std::string& indent)
{
    std::vector<std::string> out;
    std::vector<const Table*> path;
    printLines(table, name, indent, path, out);
    return out;
}

void dp(const Value& table, const std::string& name, const std::string& indent)
{
    for (const std::string& line : deepPrintLines(table, name, indent))
        norva::Log::c(Value(line));
}

// Logs the message and a stack trace; execution then goes on.
void osPause(const std::string& message)
{
    norva::Log::c(Value(message));
    norva::Logger::stackTrace();
}

std::string md5(std::string_view bytes)
{
    return norva::lstring::md5(bytes);
}

// Keeps the trailing slash, so a file name can be appended directly: "ui/icons/a.png" gives
// "ui/icons/". A path without a slash gives an empty text.
std::string gfGetPathFromFileName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// A value that cannot be written as JSON gives an empty text, so a caller that must notice the
// failure has to test for it.
std::string gfDataEncode(const Value& value)
{
    std::optional<std::string> text = norva::toJson(value);
    return text ? *text : std::string();
}

// Text that does not parse gives nil instead of an error, and nothing is logged here.
Value gfDataDecode(std::string_view text)
{
    std::optional<Value> v = norva::parseJson(text);
    return v ? *v : Value();
}

} // namespace velkin
