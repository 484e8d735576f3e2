#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/factory/FlipSprite.h"
#include "norva/factory/PlayerEvents.h"
#include "platform/Action.h"
#include "platform/Curve.h"
#include "platform/Ease.h"
#include "platform/Timer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

class Layer;

// Plays one animation of a flip-book sheet: the display object's own prop shows the animation's
// deck, its index following the animation's index curve. A loop-mode timer from the pools fires
// once per interval; each step adds the interval to the elapsed time (a double sum, never a
// clock reading) and samples the curve there, so `start` shows tick 1 at once, a once-run of n
// ticks calls "eventComplete" n intervals after `start`, and a loop shows ticks 0 to n on every
// pass after the first. The end test is strict (a step that lands on the length still shows the
// closing key), and the length is length × interval: at 24 fps the sums of 10 and 11 intervals
// round past it, so those two lengths end one interval early.
//
// A step with no animation selected stops the timer silently. Callbacks (one per key) stay
// through reset; "eventComplete" runs after the player has stopped, and may start it again,
// select another animation or hand the player back: the step holds the player while it runs.
class FlipPlayer : public DisplayObject {
public:
    static constexpr double DEFAULT_INTERVAL = 0.04;
    // The step of a colour fade: the colour changes every 0.04 s, not every frame.
    static constexpr double SEEK_COLOR_INTERVAL = 0.04;

    std::string className() const override { return "FlipPlayer"; }
    static std::shared_ptr<FlipPlayer> create();

    // Binds the sheet and sets the interval to 1 / its fps.
    void setSprite(const std::shared_ptr<FlipSprite>& sheet);
    const std::shared_ptr<FlipSprite>& getSprite() const { return m_sprite; }
    // False, changing nothing, when the sheet has no such animation; another animation starts
    // from time 0, the current one keeps its time. Neither starts the timer nor changes the
    // index shown.
    bool setAnim(const std::string& name);
    // The timer's loop mode loops; any other mode plays once (from the next step).
    void setMode(plat::Timer::Mode mode) { m_mode = mode; }
    plat::Timer::Mode getMode() const { return m_mode; }

    // Rewinds, starts the timer and steps at once (nothing after dispose).
    void start();
    // A running timer stops and the action-stop callback runs. False after dispose.
    bool stop();
    // Stops and starts the timer silently, keeping the elapsed time. False after dispose.
    bool pause();
    bool resume();
    bool isBusy() const { return m_timer && m_timer->isBusy(); }

    // The interval and the timer's span; false (logged with a stack trace) after dispose.
    bool setInterval(double seconds);
    double getInterval() const { return m_interval; }
    // The spans pass that many times as fast; each step still advances one interval.
    void setAnimSpeed(double speed);
    // Both set the elapsed time only; the next step shows it.
    void setTime(double seconds) { m_elapsed = seconds; }
    void apply(double seconds) { m_elapsed = seconds; }
    double getElapsed() const { return m_elapsed; }

    void setListener(const std::string& key, PlayerListener callback);

    // Both change the sheet, so every player of the same file.
    void setTexture(std::size_t slot, const std::shared_ptr<plat::Texture>& texture);
    void setAvatar(const std::string& part, const std::vector<std::shared_ptr<plat::Texture>>& textures);

    // All zero becomes white; alpha 0 alone becomes 1.
    void setDefaultColor(double alpha, double red, double green, double blue);
    std::array<double, 4> getDefaultColor() const { return {m_defaultR, m_defaultG, m_defaultB, m_defaultA}; }
    // Fades the colour to the default colour × (red, green, blue, alpha) over the seconds,
    // always linearly (the ease is not used), changing it every SEEK_COLOR_INTERVAL.
    std::shared_ptr<plat::Action> seekColor(double red, double green, double blue, double alpha, double seconds,
                                            std::optional<plat::Ease> ease = std::nullopt) override;
    const std::shared_ptr<plat::Action>& getSeekColorAction() const { return m_seekColorAction; }

    // Into a render layer (nothing when already there) and out of it.
    void insertProps(const std::shared_ptr<Layer>& layer);
    void removeProps(const std::shared_ptr<Layer>& layer);

    FlipPlayer& getProp() { return *this; }
    void unloadAnim() {}
    void onKeyFrame(int index) { setIndex(index); }

    // Stops a colour fade, stops the player as stop does and drops the transform link to the
    // parent; the callbacks stay.
    void reset();
    // The same parent again restores a transform link that reset took away.
    void setParent(const std::shared_ptr<DisplayObject>& parent) override;
    void dispose() override;

    const std::optional<std::string>& getCurAName() const { return m_curName; }
    const std::shared_ptr<plat::AnimCurveVec>& getCurCurveVec() const { return m_curve; }
    const std::shared_ptr<plat::Timer>& getTimer() const { return m_timer; }

protected:
    void init(const Params& params) override;

private:
    void step();

    std::shared_ptr<FlipSprite> m_sprite;
    std::shared_ptr<plat::AnimCurveVec> m_curve;
    std::optional<std::string> m_curName;
    std::shared_ptr<plat::Timer> m_timer;
    plat::Timer::Mode m_mode = plat::Timer::Mode::Loop;
    double m_interval = DEFAULT_INTERVAL;
    double m_elapsed = 0;
    PlayerListeners m_callbacks;
    double m_defaultR = 1, m_defaultG = 1, m_defaultB = 1, m_defaultA = 1;
    std::shared_ptr<plat::Action> m_seekColorAction;
    std::weak_ptr<Layer> m_renderLayer;
    bool m_disposing = false;
};

} // namespace norva
