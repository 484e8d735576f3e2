#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/factory/PlayerEvents.h"
#include "norva/factory/TweenSprite.h"
#include "platform/DrawList.h"
#include "platform/Timer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

class Layer;

// The older tweened player: one plain display object per layer, linked to the player's transform,
// sampled from the older library's six curves. It advances by the platform's elapsed time
// between its steps (the timer only decides how often it steps), so a faster timer steps more
// often without changing the animation's pace. It looks its animations up in the layer group
// "T", where the library files every format 1 animation.
class TweenPlayer : public DisplayObject {
public:
    static constexpr double DEFAULT_INTERVAL = 0.04;
    static constexpr const char* ANIM_GROUP = "T";

    std::string className() const override { return "TweenPlayer"; }
    static std::shared_ptr<TweenPlayer> create();

    // Binds the library and sets the interval to 1 / its fps.
    void setSprite(const std::shared_ptr<TweenSprite>& sprite);
    const std::shared_ptr<TweenSprite>& getSprite() const { return m_sprite; }
    // False without a name or for a name the library lacks (the current animation stays);
    // true otherwise, with the time back at 0.
    bool setAnim(const std::optional<std::string>& name);
    // The timer's loop mode loops; any other mode plays once.
    void setMode(plat::Timer::Mode mode) { m_mode = mode; }
    void start();
    bool stop();
    bool pause();
    bool resume();
    // False (logged with a stack trace) after dispose.
    bool isBusy() const;
    bool setInterval(double seconds);
    void setTime(double seconds) { m_elapsed = seconds; }
    double getElapsed() const { return m_elapsed; }
    void setAnimSpeed(double speed);
    void setListener(const std::string& key, PlayerListener callback);
    // Applied to the layer props at the next change of animation; none is the default blend.
    void setBlendMode(std::optional<plat::BlendFactor> src, std::optional<plat::BlendFactor> dst);

    // Every layer prop and the player take the same priority.
    void setPriority(std::optional<double> priority) override;
    void setGuiPriority(std::optional<double> priority) { setPriority(priority); }
    void setRot(double x, double y, double z = 0) { DisplayObject::setRot(x, y, z); }
    void flipX() { setScl(-1, 1, 1); }
    void flipY() { setScl(1, -1, 1); }
    void flipZ() { setScl(1, 1, -1); }
    // Props and player leave their layer for the given one (nothing for the current one).
    void insertProps(const std::shared_ptr<Layer>& layer);
    // Out of the given layer, or of the current one.
    void removeProps(const std::shared_ptr<Layer>& layer = nullptr);
    void setAttrLink(plat::Node* parent) { node()->setParent(parent); }
    void clearAttrLink() { node()->setParent(nullptr); }

    // Stops, leaves the layer, sets the interval back to 0.04 s and the time to 0, drops the
    // transform link and every callback.
    void reset();
    void dispose() override;

    const std::vector<std::shared_ptr<DisplayObject>>& getProps() const { return m_props; }
    const std::optional<std::string>& getCurAName() const { return m_curName; }
    double getCurAnimSeconds() const { return m_curAnimSeconds; }
    const std::shared_ptr<plat::Timer>& getTimer() const { return m_timer; }

protected:
    void init(const Params& params) override;

private:
    void onTimer();
    void releaseProp(const std::shared_ptr<DisplayObject>& prop);

    std::shared_ptr<TweenSprite> m_sprite;
    std::optional<std::string> m_curName;
    double m_curAnimSeconds = 0;
    std::vector<std::shared_ptr<DisplayObject>> m_props;
    std::weak_ptr<Layer> m_renderLayer;
    std::shared_ptr<plat::Timer> m_timer;
    plat::Timer::Mode m_mode = plat::Timer::Mode::Loop;
    double m_interval = DEFAULT_INTERVAL;
    double m_elapsed = 0;
    double m_lastTick = 0;
    std::optional<plat::BlendFactor> m_blendSrc;
    std::optional<plat::BlendFactor> m_blendDst;
    PlayerListeners m_callbacks;
    bool m_disposing = false;
};

} // namespace norva
