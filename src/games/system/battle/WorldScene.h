#pragma once

#include "games/_SceneBase.h"
#include "norva/core/Value.h"

#include <memory>
#include <string>

namespace norva {
class Component;
class Layer;
class Scene;
} // namespace norva

namespace velkin {

// A fighter's life bar as the battle drives it; the scene makes it.
class LifeBar {
public:
    virtual ~LifeBar() = default;
    virtual void setValue(double current, double maximum) = 0;
    // The bar itself: its fighter places it, shows it on the object layer and hides it.
    virtual std::shared_ptr<norva::Component> widget() const = 0;
};

// What the battle world asks of the scene that drives it, its windows and widgets included, so
// the battle knows no window. The battle scene implements it in the game (its windows and
// widgets from BattleViews); the simulator and the tests implement it with stand-ins.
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

    // The battle's windows: a toast at a view point for that many seconds, the conversion offer
    // when the player cannot pay, the battle HUD once the count-down is over, the endless mode's
    // game over (the wave reached), the mission's story (its id and the start or end state).
    virtual void showToast(double x, double y, const std::string& text, double seconds) = 0;
    virtual void showMsgBoxConvert(const norva::Value& offer) = 0;
    virtual void startBattleUI(const norva::Value& gameMode) = 0;
    virtual void showGameOver(const norva::Value& waves) = 0;
    virtual void showStory(const norva::Value& missionId, const norva::Value& state) = 0;

    // The widgets the battle shows over its objects: a fighter's life bar of the theme and size,
    // clipped and full (a vertical one fills from the bottom), and a build location's number
    // badge on the layer at the point. Nothing: the object shows none.
    virtual std::shared_ptr<LifeBar> makeLifeBar(const std::string& theme, double width, double height,
                                                 bool vertical) = 0;
    virtual std::shared_ptr<norva::Component> makeBuildBadge(const std::shared_ptr<norva::Layer>& layer, double x,
                                                             double y, int number) = 0;
};

} // namespace velkin
