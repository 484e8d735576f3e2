#pragma once

#include "games/_SceneBase.h"
#include "norva/core/Value.h"

#include <memory>

namespace norva {
class Scene;
}

namespace velkin {

// What the battle world asks of the scene that drives it. The battle scene implements it in
// the game; the simulator and the tests implement it with stand-ins.
class WorldScene {
public:
    virtual ~WorldScene() = default;
    // The saved formation is placed (the opening story is over).
    virtual void buildSaveBattleTower() = 0;
    // The mission end reply of a win: stars, the award list and the first-award list.
    virtual void gameWin(const norva::Value& star, const norva::Value& awards,
                         const norva::Value& firstAwards) = 0;
    // A level-mode loss.
    virtual void gameLose() = 0;
    // Queued for the scene's next dispatch pass ("battle" after the mission start reply).
    virtual void postMsg(SceneMessage message) = 0;
    // A hero left the field without going to another base: back to the roster.
    virtual void resetTower(const norva::Value& index) = 0;
    // The render scene the world's layers join; nothing for a headless stand-in.
    virtual std::shared_ptr<norva::Scene> renderScene() = 0;
};

} // namespace velkin
