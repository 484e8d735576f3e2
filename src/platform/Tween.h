#pragma once

#include "platform/Action.h"
#include "platform/Attr.h"
#include "platform/Ease.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace plat {

// A timed change of up to four attributes of one target along an ease curve: the props' move
// and seek actions.
//
// - Seek goes from the values the target has when the action starts to the given values.
// - Move adds the given offsets over the span. While nobody else writes the attribute the
//   value is start + offset × eased progress (so it ends exactly on start + offset); when
//   something else changed it meanwhile, the move adds only its own increment on top, so
//   moves and other changes of the same attribute add up.
// - Time advances by dt (with the throttles) at every step, the first step included; the
//   action ends on the step that reaches its span (1e-9 s tolerance) with the final values.
//   A span of 0 or less ends on the first step.
// - With an interval, the values change only when the time crosses a multiple of it (and at
//   the end), so the motion looks stepped.
// - The target is held weakly: a target that is gone ends the action at its next step.
class AttrTween : public Action {
public:
    enum class Kind : std::uint8_t { Move, Seek };
    static constexpr std::size_t MAX_CHANNELS = 4;
    static constexpr double TOLERANCE = 1e-9;

    // The target must implement AttrTarget; anything else gives an action that ends at once.
    static std::shared_ptr<AttrTween> create(const std::shared_ptr<Object>& target, Kind kind,
                                             std::initializer_list<std::pair<Attr, double>> channels,
                                             double seconds, std::optional<Ease> ease = std::nullopt);
    std::string className() const override { return "AttrTween"; }

    // 0 or less updates at every step.
    void setInterval(double seconds) { m_interval = seconds; }
    double getInterval() const { return m_interval; }
    double getSpan() const { return m_span; }
    double getTime() const { return m_time; }
    Ease getEase() const { return m_ease; }
    Kind getKind() const { return m_kind; }

protected:
    AttrTween() = default;
    void onStart() override;
    void onUpdate(double dt) override;
    bool isDone() const override { return m_done; }

private:
    struct Channel {
        Attr attr = Attr::LocX;
        double value = 0; // the offset (move) or the end value (seek)
        double from = 0;
        double written = 0; // what this action last wrote
    };
    void apply(double progress);

    std::weak_ptr<Object> m_target;
    AttrTarget* m_attrTarget = nullptr;
    std::array<Channel, MAX_CHANNELS> m_channels{};
    std::size_t m_count = 0;
    Kind m_kind = Kind::Seek;
    Ease m_ease = DEFAULT_EASE;
    double m_span = 0;
    double m_interval = 0;
    double m_time = 0;
    double m_lastTick = -1;
    bool m_done = false;
};

} // namespace plat
