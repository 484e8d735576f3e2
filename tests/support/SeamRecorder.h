#pragma once

#include "games/system/battle/BattleObserver.h"
#include "games/system/battle/PhysicsObject.h"
#include "norva/core/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

// The entities' calls into the battle (drops, rewards, game overs) as the tests read them.
// Installed while it lives; it hands each of these calls on to the observer it replaced, so a
// test's own observer derived from it leaves the fixture's recorder hearing every call.
class SeamRecorder : public velkin::BattleObserver {
public:
    SeamRecorder() : m_previous(velkin::battleObserver()) { velkin::battleObserver() = this; }
    ~SeamRecorder() override
    {
        if (velkin::battleObserver() == this)
            velkin::battleObserver() = m_previous;
    }
    SeamRecorder(const SeamRecorder&) = delete;
    SeamRecorder& operator=(const SeamRecorder&) = delete;

    void dropItem(const velkin::PhysicsObject& enemy) override
    {
        if (enemy.objID())
            drops.push_back(*enemy.objID());
        if (m_previous)
            m_previous->dropItem(enemy);
    }
    void addReward(std::string_view itemType, const norva::Value& value) override
    {
        rewards.emplace_back(std::string(itemType), value);
        if (m_previous)
            m_previous->addReward(itemType, value);
    }
    void gameOver(bool isWin) override
    {
        gameOvers.push_back(isWin);
        if (m_previous)
            m_previous->gameOver(isWin);
    }

    std::vector<std::int64_t> drops; // the enemies' objIDs
    std::vector<std::pair<std::string, norva::Value>> rewards;
    std::vector<bool> gameOvers;

private:
    velkin::BattleObserver* m_previous;
};

} // namespace testing_support
