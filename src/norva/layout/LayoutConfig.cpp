/*
 * Turns a parameter table into the layout wishes of one child. create makes the object and hands
 * the table to copyParams, which looks for clashing keys and then has the property table call a
 * setter for each key. The table's lambdas drop the setters' results, so a refusal is remembered
 * in one shared flag, raised through failed; a raised flag makes create return null. Sizes are
 * checked by sizeValue and directions by Direction::parse, and a refused value leaves its fields
 * as they were.
 */
#include "norva/layout/LayoutConfig.h"

#include "norva/layout/Direction.h"
#include "norva/util/Logger.h"

#include <string_view>

namespace norva {

namespace {

// The codes lie above 40000000000, so a number below them counts as a fixed size. Names must match
// exactly, case included.
constexpr std::pair<std::string_view, double> SIZE_NAMES[] = {
    {"fill-parent", LayoutConfig::SIZE_FILL_PARENT},
    {"warp-content", LayoutConfig::SIZE_WARP_CONTENT},
    {"relative", LayoutConfig::SIZE_RELATIVE},
    {"ignore", LayoutConfig::SIZE_IGNORE},
};

} // namespace

std::shared_ptr<LayoutConfig> LayoutConfig::create(const Params& params)
{
    auto c = std::make_shared<LayoutConfig>();
    if (!c->copyParams(params))
        return nullptr;
    return c;
}

const PropertyTable& LayoutConfig::properties()
{
    using C = LayoutConfig;
    static const PropertyTable table = [] {
        PropertyTable t;
        t.on<C>("setPos", [](C& c, const SetterArgs& a) { c.setPos(a.optNumber(0), a.optNumber(1)); })
            .on<C>("setWidth", [](C& c, const SetterArgs& a) { c.setWidth(a.value(0)); })
            .on<C>("setHeight", [](C& c, const SetterArgs& a) { c.setHeight(a.value(0)); })
            .on<C>("setSize", [](C& c, const SetterArgs& a) { c.setSize(a.value(0), a.value(1)); })
            .on<C>("setWidthWeight", [](C& c, const SetterArgs& a) { c.setWidthWeight(a.number(0, 1)); })
            .on<C>("setHeightWeight", [](C& c, const SetterArgs& a) { c.setHeightWeight(a.number(0, 1)); })
            .on<C>("setSizeWeight",
                   [](C& c, const SetterArgs& a) { c.setSizeWeight(a.optNumber(0), a.optNumber(1)); })
            .on<C>("setSizeDelta", [](C& c, const SetterArgs& a) { c.setSizeDelta(a.value(0), a.value(1)); })
            .on<C>("setRelative",
                   [](C& c, const SetterArgs& a) { c.setRelative(a.value(0), a.value(1), a.value(2)); })
            .on<C>("setAnchor", [](C& c, const SetterArgs& a) { c.setAnchor(a.value(0)); })
            .on<C>("setCell", [](C& c, const SetterArgs& a) { c.setCell(a.value(0)); })
            .on<C>("setReltaive", [](C& c, const SetterArgs&) { c.setReltaive(); });
        return t;
    }();
    return table;
}

bool LayoutConfig::copyParams(const Params& params)
{
    if (!params)
        return true;
    // setSize writes both sizes, so with width or height beside it the outcome would hang on which
    // setter ran last; the clash is refused before any field changes.
    if (params->has("size")) {
        for (const char* key : {"width", "height"}) {
            if (params->has(key)) {
                Logger::error(std::string("LayoutConfig params has mutex param! [") + key + "] and [size].");
                return false;
            }
        }
    }
    // A setter called directly may have raised the flag earlier, so it is lowered before this
    // table is judged.
    m_failed = false;
    PropertyUtil::setProperties(*this, *params);
    return !m_failed;
}

LayoutConfig::SizeValue LayoutConfig::sizeValue(const Value& v)
{
    // Nil is accepted with no value, which lets a setter clear a size.
    if (v.isNil())
        return {};
    if (v.isNumber())
        return {true, v.asNumber()};
    if (v.isString())
        for (const auto& [name, code] : SIZE_NAMES)
            if (v.asStringView() == name)
                return {true, code};
    Logger::error("wrong size value: " + toText(v));
    return {false, std::nullopt};
}

bool LayoutConfig::isInstance(const Value& v)
{
    // The class name is compared exactly, so a subclass reporting another name is not recognised.
    return v.isObject() && v.asObject() && v.asObject()->className() == CLASS_TYPE;
}

void LayoutConfig::setPos(std::optional<double> px, std::optional<double> py)
{
    x = px.value_or(0);
    y = py.value_or(0);
}

bool LayoutConfig::setWidth(const Value& w)
{
    const SizeValue s = sizeValue(w);
    // failed hands back its argument and raises the flag on false, so this branch is the refusal.
    if (!failed(s.ok))
        return false;
    width = s.value;
    // On a fresh configuration setWidth(80) gives 80 by fill-parent; a height already set is kept.
    if (!height)
        height = SIZE_FILL_PARENT;
    return true;
}

bool LayoutConfig::setHeight(const Value& h)
{
    const SizeValue s = sizeValue(h);
    if (!failed(s.ok))
        return false;
    height = s.value;
    if (!width)
        width = SIZE_FILL_PARENT;
    return true;
}

bool LayoutConfig::setSize(const Value& w, const Value& h)
{
    const SizeValue sw = sizeValue(w);
    // A nil height reuses the width's result, codes included: a lone "fill-parent" fills both
    // ways.
    const SizeValue sh = h.isNil() ? sw : sizeValue(h);
    if (!failed(sw.ok && sh.ok))
        return false;
    width = sw.value;
    height = sh.value;
    return true;
}

void LayoutConfig::setWidthWeight(double weight)
{
    widthWeight = weight;
    // Going through setWidth replaces a fixed width and also turns an absent height into
    // fill-parent.
    setWidth(Value("fill-parent"));
}

void LayoutConfig::setHeightWeight(double weight)
{
    heightWeight = weight;
    setHeight(Value("fill-parent"));
}

void LayoutConfig::setSizeWeight(std::optional<double> w, std::optional<double> h)
{
    widthWeight = w.value_or(widthWeight);
    heightWeight = h.value_or(heightWeight);
}

void LayoutConfig::setSizeDelta(const Value& dw, const Value& dh)
{
    widthDelta = dw.isNumber() ? dw.asNumber() : 0;
    // Arguments (nil, 5) give 0 and 5, while (5, nil) give 5 and 5.
    heightDelta = dh.isNumber() ? dh.asNumber() : widthDelta;
}

bool LayoutConfig::setRelative(const Value& target, const Value& direction, const Value& align)
{
    const Direction::Parsed d = Direction::parse(direction);
    const Direction::Parsed a = Direction::parse(align);
    // Both directions must pass before the target is touched, so a refusal leaves no half-changed
    // relation.
    if (!failed(d.ok && a.ok))
        return false;
    if (target.isString())
        relativeTarget = target.asString();
    else if (target.isNil())
        relativeTarget.reset();
    else
        relativeTarget = toText(target);
    relativeDirection = d.code;
    relativeAlign = a.code;
    return true;
}

bool LayoutConfig::setAnchor(const Value& v)
{
    const Direction::Parsed d = Direction::parse(v);
    if (!failed(d.ok))
        return false;
    anchor = d.code;
    return true;
}

bool LayoutConfig::setCell(const Value& v)
{
    const Direction::Parsed d = Direction::parse(v);
    if (!failed(d.ok))
        return false;
    cell = d.code;
    return true;
}

bool LayoutConfig::setReltaive()
{
    Logger::error("Fqu! you use wrong name! it's R.E.L.A.T.I.V.E!");
    // Raises the flag, so a table with this key makes create return null.
    return failed(false);
}

} // namespace norva
