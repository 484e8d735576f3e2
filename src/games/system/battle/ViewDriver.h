#pragma once

#include "norva/core/Value.h"
#include "platform/Timer.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace norva {
class DisplayObject;
class Layer;
} // namespace norva

namespace velkin {

// What a battle view needs of one animation: play, stop, completion, place, rotate, layer, hit
// test, size and the real player. Two implementations: one over the game's animation driver
// (the game) and a timed one without a player (the simulator and the fast tests), chosen by a
// process-wide switch.
class ViewDriver {
public:
    virtual ~ViewDriver() = default;
    virtual void play(plat::Timer::Mode mode) = 0;
    // Stopping never runs the completion.
    virtual void stop() = 0;
    // Runs when a play-once reaches its end; none clears it.
    virtual void setCompleteListener(std::function<void()> callback) = 0;
    virtual void setLoc(double x, double y, double z) = 0;
    virtual void setRot(double x, double y, double z) = 0;
    // Puts the driver on a layer, or off every layer with none.
    virtual void setLayer(const std::shared_ptr<norva::Layer>& layer) = 0;
    virtual bool hitTestWorld(double x, double y, double z) const = 0;
    virtual std::array<double, 3> getSize() const = 0;
    virtual std::shared_ptr<norva::DisplayObject> getRealPlayer() const = 0;
    // The end of the driver's use: stopped, off its layer, given back.
    virtual void release() = 0;

    // The layer index it belongs to (the view's effAnims pair names it).
    int layerIndex = 0;
};

enum class ViewDriverKind { Real, Timed };

// The process-wide switch; the game uses Real.
ViewDriverKind& viewDriverKind();
// A driver of the animation id of the switched kind, or none when the id gives nothing.
std::unique_ptr<ViewDriver> makeViewDriver(const norva::Value& animId);

// What the timed driver needs of an animation: its frame rate, its length in seconds and its
// bounds (for the hit test: a box of that size whose centre lies centreX, centreY from the
// position).
struct TimedAnim {
    double fps = 24;
    double length = 0;
    double width = 0, height = 0;
    // Timed as a flip-book (first key at the start, a sum of intervals) or a tweened player.
    bool flipBook = false;
    double centreX = 0, centreY = 0;
};
// Rows a test gives by animation id; an id without a row is read from the content file.
std::map<long long, TimedAnim>& timedAnimTable();

} // namespace velkin
