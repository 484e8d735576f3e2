#include "games/system/battle/World.h"

#include "games/globals/GameConst.h"
#include "games/system/battle/Enemy.h"
#include "games/system/battle/WorldScene.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

void World::registerStates() {}

void World::joinStateBus(std::vector<norva::MsgHandler::Pair>&) {}

void World::loadMission(const std::weak_ptr<WorldScene>& s, long long missionId, std::optional<int> mode)
{
    scene = s;
    missionID = missionId;
    gameMode = mode;
    norva::Log::e("World.loadMission: not built yet");
}

void World::loadRes() {}

void World::update(double) {}

void World::setGameSpeed(double) {}

void World::pauseWorld() {}

void World::resumeWorld() {}

norva::Value World::onMissionStoryResp(norva::Args) { return {}; }

norva::Value World::onMissionStartResp(norva::Args) { return {}; }

norva::Value World::onMissionEndResp(norva::Args) { return {}; }

norva::Value World::continueGame(norva::Args) { return {}; }

void World::missionEndReq() {}

void World::checkNextBigMission() {}

void World::onGameOver(bool isWin)
{
    m_seamCalls.onGameOver.push_back(isWin);
}

void World::loseOnce()
{
    if (m_lossReported)
        return;
    m_lossReported = true;
    onGameOver(false);
}

} // namespace velkin
