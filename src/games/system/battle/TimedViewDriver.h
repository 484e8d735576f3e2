#pragma once

#include "games/system/battle/ViewDriver.h"

#include <memory>

namespace plat {
class Timer;
}

namespace velkin {

// A view driver without a player: a timer of span 1 / fps, stepped like the real players'
// timers and ended by their own rule (playerTimer::runEnded), so a play-once completes on the
// frame the real player's would. A flip-book's time is a sum of intervals, the first added as it
// starts (so at 24 fps its 10- and 11-tick runs end one interval early, as the real one does); a
// tweened one's is k × span. A loop runs no timer: it never completes and draws nothing.
// Its real player is a plain display object on no layer; its hit test is the box the
// animation's first frame draws, placed at its position.
class TimedViewDriver : public ViewDriver {
public:
    // The row of the test table, else one read from the content file; none when neither gives one.
    static std::unique_ptr<TimedViewDriver> create(const norva::Value& animId);
    // Forgets what the content files said of each id (read once per id until then), so a new
    // content set or pool is read afresh.
    static void forgetContent();
    TimedViewDriver(const TimedAnim& anim, bool flipBook);
    ~TimedViewDriver() override;

    void play(plat::Timer::Mode mode) override;
    void stop() override;
    void setCompleteListener(std::function<void()> callback) override;
    void setLoc(double x, double y, double z) override;
    void setRot(double, double, double) override {}
    void setLayer(const std::shared_ptr<norva::Layer>& layer) override { m_onLayer = layer != nullptr; }
    bool hitTestWorld(double x, double y, double z) const override;
    std::array<double, 3> getSize() const override { return {m_anim.width, m_anim.height, 0}; }
    std::shared_ptr<norva::DisplayObject> getRealPlayer() const override;
    void release() override;

    bool isPlaying() const { return m_playing; }
    bool onLayer() const { return m_onLayer; }

private:
    void onStep();

    TimedAnim m_anim;
    bool m_flipBook = false;
    double m_interval = 0;
    double m_elapsed = 0;
    long long m_steps = 0;
    bool m_loop = true;
    bool m_playing = false;
    bool m_onLayer = false;
    double m_x = 0, m_y = 0;
    std::function<void()> m_complete;
    std::shared_ptr<plat::Timer> m_timer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    mutable std::shared_ptr<norva::DisplayObject> m_realPlayer;
};

} // namespace velkin
