#include "games/system/battle/World.h"

#include "games/system/battle/Enemy.h"
#include "games/system/battle/Tower.h"

namespace velkin {

void World::joinItemBus(std::vector<norva::MsgHandler::Pair>&) {}

void World::createBuildLoc(const norva::Value&) {}

std::optional<BuildLocHit> World::findBuildLoc(double, double, double) const { return std::nullopt; }

void World::useBuildLoc(std::optional<int>, int, const std::shared_ptr<Tower>&, bool) {}

void World::hideBuildLoc() {}

void World::hideBuildNum() {}

void World::cleanBuildLoc() {}

void World::removeTower(const std::shared_ptr<Tower>&) {}

void World::refreshTowerGroup() {}

void World::applyCombinationBuffs() {}

void World::resetReward() {}

void World::rebuildPendingLoots(const norva::Value&) {}

void World::getSkillPoints() {}

void World::refreshSkills() {}

void World::updateSkillCount() {}

norva::Value World::onSkillClick(norva::Args) { return {}; }

norva::Value World::rewardSkill(norva::Args) { return {}; }

norva::Value World::buyBianBian(norva::Args) { return {}; }

norva::Value World::onPaySuccess(norva::Args) { return {}; }

norva::Value World::onUpdateBaseInfo(norva::Args) { return {}; }

bool World::checkSelectable(const std::string&) const { return false; }

void World::checkBuy(const std::string&) {}

bool World::buySkill(const std::string&) { return false; }

void World::buySkillCostBianBian(const std::string&) {}

norva::Value World::getSkillIdByName(const std::string&) const { return {}; }

PhysicsObjectPtr World::createUserSkill(long long, double, double, double) { return nullptr; }

void World::onTouchDown(double, double) {}

void World::onTouchMove(double, double) {}

void World::onTouchUp(double, double) {}

void World::dropItem(Enemy& enemy)
{
    if (enemy.objID())
        m_seamCalls.dropItem.push_back(*enemy.objID());
}

void World::addReward(const std::string& itemType, const norva::Value& value)
{
    m_seamCalls.addReward.emplace_back(itemType, value);
}

} // namespace velkin
