/*
 * Opens the battle scene with a small parameter record. A plain level passes its mission id alone,
 * while the endless start also sets "gameMode", so the absence of that key marks a normal level.
 */
#include "games/ui/window/LevelStart.h"

#include "games/globals/GameConst.h"
#include "games/scenes/ScenePlay.h"
#include "norva/manager/SceneManager.h"

namespace velkin {

namespace {

void openPlay(const norva::TablePtr& params)
{
    norva::SceneManager::get().openNextScene("scenes/Play", norva::DisplayObject::make<ScenePlay>(), params);
}

} // namespace

void startLevel(double missionId)
{
    openPlay(norva::Table::record({{"levelId", norva::Value(missionId)}}));
}

void startFireMode()
{
    openPlay(norva::Table::record(
        {{"levelId", norva::Value(FireModeData.MISSION_ID)}, {"gameMode", norva::Value(GAME_MODE_FIRE)}}));
}

} // namespace velkin
