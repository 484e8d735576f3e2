#pragma once

#include "games/demo/TilemapDemoLayout.h"
#include "norva/display/Layer.h"
#include "norva/display/Scene.h"
#include "norva/physics/PhysicsWorld.h"
#include "norva/rpg/RPGMapView.h"

#include <memory>
#include <utility>
#include <vector>

namespace velkin {

// Test tooling (launch value __demo_scene__=tilemap): the demo map read in every cell-data
// encoding, shown through an RPG map view whose player walks a fixed route with the camera
// following and a random walker paces its pen, and beside it a physics world of boxes dropped
// onto a static chain floor. Everything steps once a frame, so a headless run repeats.
class TilemapDemo : public norva::Scene {
public:
    std::string className() const override { return "TilemapDemo"; }
    static std::shared_ptr<TilemapDemo> create() { return make<TilemapDemo>(); }

    void onCreate(const norva::Params& params) override;
    void onEnterFrame() override;

    // Where the player's top-left corner is after the given number of demo frames (map pixels).
    static std::pair<double, double> playerAfter(int frames);

    std::shared_ptr<norva::RPGMapView> view;
    std::shared_ptr<norva::PhysicsWorld> world;
    std::shared_ptr<norva::Layer> physicsLayer;
    // A layer holds its props only weakly through their display objects: the scene keeps them.
    std::vector<std::shared_ptr<norva::DisplayObject>> pictures;

private:
    void startNextStep();

    int m_frames = 0;
    std::size_t m_routeStep = 0;
    int m_routeCell = 0;
};

} // namespace velkin
