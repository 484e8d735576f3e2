#pragma once

#include "games/_SceneBase.h"
#include "games/globals/BootSlots.h"

#include <functional>
#include <string>

namespace velkin {

// Where the game's loose assets are named: getPath("x.png") is "games/assets/x.png".
struct ResourcePaths {
    std::string getPath(const std::string& name) const;
};
extern const ResourcePaths RESOURCES;

// The number of frames between two global ticks, fixed when the bootstrap module loads.
int globalTickPeriod();
// Called once per frame by the scene manager's global update; acts on every period-th call.
void onGlobalTick();
void resetGlobalTick();

// The bootstrap scene: turns the started framework into the running game, then opens the
// splash scene from its start step.
class SceneInit : public SceneBase_ {
public:
    std::string className() const override { return "SceneInit"; }
    void onCreate(const norva::Params& params) override;
    void onStart() override;
    void onLoading() override {}
    void onEnterFrame() override {}
    void onResume() override {}
    void onPause() override {}
};

} // namespace velkin
