#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// The ease curves of the platform: each maps progress t in [0, 1] to an eased progress that
// starts at 0 and ends at 1 (some overshoot on the way).
enum class Ease : std::uint8_t {
    Linear,
    EaseIn,
    EaseOut,
    Smooth,
    Flat,
    SharpIn,
    SharpOut,
    SharpSmooth,
    SoftIn,
    SoftOut,
    SoftSmooth,
    Spring,
    Wobble,
    Bounce,
    BouncePast,
};

// The ease used where none is given.
constexpr Ease DEFAULT_EASE = Ease::Smooth;

double applyEase(Ease e, double t);

// The platform's own table of ease names ("LINEAR", "EASE_IN", "EASE_OUT", "SMOOTH", "FLAT",
// "SHARP_IN", "SHARP_OUT", "SHARP_SMOOTH", "SOFT_IN", "SOFT_OUT", "SOFT_SMOOTH", "SPRING",
// "WOBBLE", "BOUNCE", "BOUNCE_PAST"), in that order.
const std::vector<std::pair<std::string_view, Ease>>& easeTable();
[[nodiscard]] std::optional<Ease> easeByName(std::string_view name);

} // namespace plat
