/*
 * Turns a progress value into an eased one and finds curves by name. applyEase settles both ends
 * first and then picks a formula; related curves share one helper and differ only in exponent or
 * damping. easeByName searches easeTable, so a curve missing from that table cannot be found by
 * name.
 */
#include "platform/Ease.h"

#include <cmath>
#include <numbers>

namespace plat {

namespace {

double powerIn(double t, double p)
{
    return std::pow(t, p);
}

// powerIn turned half round: with p = 4, t = 0.5 gives 1 - 0.0625 = 0.9375.
double powerOut(double t, double p)
{
    return 1 - std::pow(1 - t, p);
}

// The halves meet at 0.5. With p = 4, t = 0.25 gives 0.03125 and t = 0.75 gives 0.96875.
double powerInOut(double t, double p)
{
    return t < 0.5 ? 0.5 * std::pow(2 * t, p) : 1 - 0.5 * std::pow(2 * (1 - t), p);
}

// A damped cosine settling on 1. The frequency is an odd multiple of pi/2, so the cosine is 0
// at t = 1 and the curve meets 1 there without a jump.
double damped(double t, double decay, double halfTurns)
{
    return 1 - std::exp(-decay * t) * std::cos(halfTurns * std::numbers::pi / 2 * t);
}

double bounceOut(double t)
{
    // n is d squared, so neighbouring arcs meet at 1: the second has its low point of 0.75 at 1.5
    // / d and is 0.25 higher at 2 / d.
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Passes 1 and comes back, peaking near 1.1 at about t = 0.58.
double backOut(double t)
{
    constexpr double s = 1.70158;
    const double u = t - 1;
    return 1 + (s + 1) * u * u * u + s * u * u;
}

} // namespace

double applyEase(Ease e, double t)
{
    // The ends are exact whatever the formula rounds to; NaN counts as the start.
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::EaseIn:
        return t * t;
    case Ease::EaseOut:
        return 1 - (1 - t) * (1 - t);
    case Ease::Smooth:
        return t * t * (3 - 2 * t);
    // Holds 0 until the test for t >= 1 above makes it jump to 1.
    case Ease::Flat:
        return 0;
    case Ease::SharpIn:
        return powerIn(t, 4);
    case Ease::SharpOut:
        return powerOut(t, 4);
    case Ease::SharpSmooth:
        return powerInOut(t, 4);
    case Ease::SoftIn:
        return powerIn(t, 1.5);
    case Ease::SoftOut:
        return powerOut(t, 1.5);
    case Ease::SoftSmooth:
        return powerInOut(t, 1.5);
    case Ease::Spring:
        return damped(t, 6, 5);
    case Ease::Wobble:
        return damped(t, 5, 9);
    case Ease::Bounce:
        return bounceOut(t);
    case Ease::BouncePast:
        return backOut(t);
    }
    // Reached only by a value that is no enumerator; it acts as linear.
    return t;
}

const std::vector<std::pair<std::string_view, Ease>>& easeTable()
{
    static const std::vector<std::pair<std::string_view, Ease>> table = {
        {"LINEAR", Ease::Linear},
        {"EASE_IN", Ease::EaseIn},
        {"EASE_OUT", Ease::EaseOut},
        {"SMOOTH", Ease::Smooth},
        {"FLAT", Ease::Flat},
        {"SHARP_IN", Ease::SharpIn},
        {"SHARP_OUT", Ease::SharpOut},
        {"SHARP_SMOOTH", Ease::SharpSmooth},
        {"SOFT_IN", Ease::SoftIn},
        {"SOFT_OUT", Ease::SoftOut},
        {"SOFT_SMOOTH", Ease::SoftSmooth},
        {"SPRING", Ease::Spring},
        {"WOBBLE", Ease::Wobble},
        {"BOUNCE", Ease::Bounce},
        {"BOUNCE_PAST", Ease::BouncePast},
    };
    return table;
}

std::optional<Ease> easeByName(std::string_view name)
{
    for (const auto& [key, ease] : easeTable())
        if (key == name)
            return ease;
    return std::nullopt;
}

} // namespace plat
