#pragma once

#include "norva/display/Layer.h"
#include "norva/display/Scene.h"

#include <memory>
#include <vector>

namespace norva {
class Component;
class EffectCursor;
class Particles;
class TimelineFxEffect;
} // namespace norva

namespace velkin {

// Test tooling (launch value __demo_scene__=effects): the generated effect library's effects
// (a seven-layer effect with an additive layer, its two front layers alone, one-shot point,
// line, area and ellipse bursts), an effect cursor running two effects round a rectangle, a
// pex fountain and an effect of the timeline effect manager. Everything runs on simulation
// time and seeded generators, so a headless run repeats exactly.
class EffectsDemo : public norva::Scene {
public:
    std::string className() const override { return "EffectsDemo"; }
    static std::shared_ptr<EffectsDemo> create() { return make<EffectsDemo>(); }

    void onCreate(const norva::Params& params) override;
    void onEnterFrame() override;
    void onDestroy() override;

    std::shared_ptr<norva::Layer> layer;
    std::vector<std::shared_ptr<norva::DisplayObject>> shown;
    std::shared_ptr<norva::Component> cursorArea;
    std::shared_ptr<norva::EffectCursor> cursor;
    std::shared_ptr<norva::Particles> fountain;
    std::shared_ptr<norva::TimelineFxEffect> managed;

private:
    int m_frames = 0;
};

} // namespace velkin
