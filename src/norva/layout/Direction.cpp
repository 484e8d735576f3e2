/*
 * Translates direction names and loose values into numeric codes, and sorts codes by the edge or
 * middle line they lie on. The codes are compared exactly, and an absent code belongs to no group.
 */
#include "norva/layout/Direction.h"

#include "norva/util/Logger.h"

#include <string_view>
#include <utility>

namespace norva::Direction {

namespace {

constexpr std::pair<std::string_view, double> NAMES[] = {
    {"left", left},
    {"top", top},
    {"center", center},
    {"right", right},
    {"bottom", bottom},
    {"leftTop", leftTop},
    {"leftBottom", leftBottom},
    {"rightTop", rightTop},
    {"rightBottom", rightBottom},
};

bool isOneOf(std::optional<double> d, double a, double b, double c)
{
    return d && (*d == a || *d == b || *d == c);
}

} // namespace

std::optional<double> byName(std::string_view name)
{
    // The match is exact, including case: "leftTop" is found, "lefttop" is not.
    for (const auto& [n, code] : NAMES)
        if (n == name)
            return code;
    return std::nullopt;
}

Parsed parse(const Value& value)
{
    // Nil and false mean that no direction was given, so they are not logged as errors.
    if (value.isNil() || (value.isBool() && !value.asBool()))
        return {};
    // Numbers pass without being looked up in NAMES.
    if (value.isNumber())
        return {true, value.asNumber()};
    if (value.isString())
        if (auto code = byName(value.asStringView()))
            return {true, code};
    // Unknown names end up here together with values of other types.
    Logger::error("wrong direction value: " + toText(value));
    return {false, std::nullopt};
}

bool isTop(std::optional<double> d)
{
    // A corner belongs to two groups: leftTop satisfies both isTop and isLeft.
    return isOneOf(d, leftTop, top, rightTop);
}

bool isBottom(std::optional<double> d)
{
    return isOneOf(d, leftBottom, bottom, rightBottom);
}

bool isLeft(std::optional<double> d)
{
    return isOneOf(d, leftTop, left, leftBottom);
}

bool isRight(std::optional<double> d)
{
    return isOneOf(d, rightTop, right, rightBottom);
}

bool isHCenter(std::optional<double> d)
{
    // These lie on the vertical middle line; center also satisfies isVCenter.
    return isOneOf(d, top, center, bottom);
}

bool isVCenter(std::optional<double> d)
{
    return isOneOf(d, left, center, right);
}

} // namespace norva::Direction
