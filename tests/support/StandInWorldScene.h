#pragma once

#include "games/scenes/BattleViews.h"
#include "norva/core/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The battle world's scene, recording every call: what the battle scene would do is checked
// elsewhere; here the order and the arguments of the world's calls are what counts.
class StandInWorldScene : public velkin::BattleViews {
public:
    struct Win {
        norva::Value star, awards, firstAwards;
    };
    std::vector<std::string> calls;
    std::vector<Win> wins;
    std::vector<velkin::SceneMessage> posted;
    std::vector<norva::Value> resets;
    std::shared_ptr<norva::Scene> scene;

    void buildSaveBattleTower() override { calls.emplace_back("buildSaveBattleTower"); }
    void gameWin(const norva::Value& star, const norva::Value& awards, const norva::Value& firstAwards) override
    {
        calls.emplace_back("gameWin");
        wins.push_back({star, awards, firstAwards});
    }
    void gameLose() override { calls.emplace_back("gameLose"); }
    void postMsg(velkin::SceneMessage message) override
    {
        calls.push_back("postMsg:" + message.msgId);
        posted.push_back(std::move(message));
    }
    void resetTower(const norva::Value& index) override
    {
        calls.emplace_back("resetTower");
        resets.push_back(index);
    }
    std::shared_ptr<norva::Scene> renderScene() override { return scene; }
};

} // namespace testing_support
