#pragma once

#include "games/system/battle/WorldScene.h"

namespace velkin {

// The battle's windows and widgets as the game makes them: windows through mgrUI's openers,
// life bars and base badges from the game's components. Every scene that drives a world (the
// battle scene, the simulator's and the tests' stand-ins) takes them from here, so the world
// itself knows no window.
class BattleViews : public WorldScene {
public:
    void showToast(double x, double y, const std::string& text, double seconds) override;
    void showMsgBoxConvert(const norva::Value& offer) override;
    void startBattleUI(const norva::Value& gameMode) override;
    void showGameOver(const norva::Value& waves) override;
    void showStory(const norva::Value& missionId, const norva::Value& state) override;
    std::shared_ptr<LifeBar> makeLifeBar(const std::string& theme, double width, double height,
                                         bool vertical) override;
    std::shared_ptr<norva::Component> makeBuildBadge(const std::shared_ptr<norva::Layer>& layer, double x, double y,
                                                     int number) override;
};

} // namespace velkin
