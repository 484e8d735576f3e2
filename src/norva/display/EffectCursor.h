#pragma once

#include "norva/gui/Component.h"
#include "norva/gui/ParentResizeWatch.h"

#include <memory>
#include <optional>
#include <vector>

namespace plat {
class Timer;
}

namespace norva {

// A widget that runs effects along a closed path inside its parent (the edge of a rectangle or
// a circle), one lap in a set time, clockwise or counter-clockwise, the effects spread evenly
// along it. It covers its parent and follows the parent's size.
class EffectCursor : public Component {
public:
    static constexpr int MODE_RECT = 1;
    static constexpr int MODE_CIRCLE = 2;

    std::string className() const override { return "EffectCursor"; }
    static std::shared_ptr<EffectCursor> create(const Params& params = nullptr)
    {
        return make<EffectCursor>(params);
    }
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // One node per effect: effect i of n gets the offset (i - 1) / n and becomes a child.
    void setEffects(const std::vector<std::shared_ptr<DisplayObject>>& effects,
                    std::optional<bool> disposeEffect = std::nullopt);
    void setEffect(const std::shared_ptr<DisplayObject>& effect,
                   std::optional<bool> disposeEffect = std::nullopt);
    void setSpan(double seconds) { _span = seconds; }
    void setMode(int mode) { _mode = mode; }
    // A lap time not above 0 (or not finite) would never end the wrap: refused and logged.
    void setDuration(double seconds);
    void setCw(bool cw) { _cw = cw; }
    // Takes effect at the next resize of the parent.
    void setPadding(double left, double top, double right, double bottom);
    void setParent(const std::shared_ptr<DisplayObject>& parent) override;

    void start();
    void stop();
    void update(double dt);
    void onTimer();
    void onParentResize(Event& e);
    void dispose() override;

    struct EffectNode {
        std::weak_ptr<EffectCursor> cursor;
        std::shared_ptr<DisplayObject> effect;
        double progressOffset = 0;

        void update(double progress);
        void updateRect(double p);
        void updateCircle(double p);
        void start();
        void stop();
    };

    std::vector<EffectNode> _nodes;
    std::optional<bool> _disposeEffect;
    double _paddingLeft = 0, _paddingTop = 0, _paddingRight = 0, _paddingBottom = 0;
    double _duration = 2;
    double _span = 1.0 / 60;
    bool _cw = true;
    int _mode = MODE_RECT;
    double _time = 0;
    std::shared_ptr<plat::Timer> _timer;
    std::optional<double> _lastUpdateTime;
    double _parentWidth = 0, _parentHeight = 0, _areaLeft = 0, _areaTop = 0, _areaRight = 0, _areaBottom = 0,
           _areaWidth = 0, _areaHeight = 0;

protected:
    void initInternal() override;

private:
    ParentResizeWatch m_parentWatch;
};

} // namespace norva
