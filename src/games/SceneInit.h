#pragma once

#include "games/_SceneBase.h"

#include <functional>
#include <string>

namespace velkin {

// Where the game's loose assets are named: getPath("x.png") is "games/assets/x.png".
struct ResourcePaths {
    std::string getPath(const std::string& name) const;
};
extern const ResourcePaths RESOURCES;

// The global tick's work, in its order; each module that owns a step fills its slot.
struct GlobalTickSlots {
    std::function<void()> pools;
    std::function<void()> connMgr;
    std::function<void()> mgrFSMRoot;
    std::function<void()> uiFSMRoot;
    std::function<void()> guideMgr;
};
GlobalTickSlots& globalTickSlots();

// The number of frames between two global ticks, fixed when the bootstrap module loads.
int globalTickPeriod();
// Called once per frame by the scene manager's global update; acts on every period-th call.
void onGlobalTick();
void resetGlobalTick();

// The steps of the bootstrap's creation that other modules provide, in creation order.
struct BootSteps {
    std::function<void()> extendFramework;   // the framework extension step
    std::function<void()> bindGameModules;   // game modules, the connection manager
    std::function<void()> installTutorialHooks;
    std::function<void()> makeFSMRoots;
    std::function<void()> startProfiler;
    std::function<void()> configureTextures;
    std::function<void()> configurePools;
    std::function<void()> openRecordStore;
    std::function<void()> loadDataTables;
    std::function<void()> makeSingletons;    // combinations, sound, tutorial
    std::function<void()> applySettings;
    std::function<void()> makeManagers;
    std::function<void()> installAnimationHooks;
    std::function<void()> startLocalServer;  // the start step's second half
};
BootSteps& bootSteps();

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
