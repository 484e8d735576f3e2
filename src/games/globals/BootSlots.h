#pragma once

#include <functional>

namespace velkin {

// The bootstrap's slots, declared low so that the module owning a step fills it without
// reaching the bootstrap scene (games/SceneInit), which runs them in this order.

// The global tick's work, in its order; each module that owns a step fills its slot.
struct GlobalTickSlots {
    std::function<void()> pools;
    std::function<void()> connMgr;
    std::function<void()> mgrFSMRoot;
    std::function<void()> uiFSMRoot;
    std::function<void()> guideMgr;
};
GlobalTickSlots& globalTickSlots();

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

} // namespace velkin
