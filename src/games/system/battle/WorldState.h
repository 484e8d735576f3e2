#pragma once

#include "norva/core/Table.h"

#include <optional>
#include <string>

namespace velkin {

// The battle world's own state: plain data, owned by the world, which its parts and the entities
// read (and the world's drivers step) through `World::state()`. The objects the world keeps (its
// root, grid, layers, marks and parts) are not here.
struct WorldState {
    long long missionID = 0;
    // Nothing: the level mode; GAME_MODE_FIRE: the endless mode.
    std::optional<int> gameMode;
    std::string mapName;
    // The mission row's stories, by key.
    norva::TablePtr storys = norva::Table::make();

    // The clock: world time is a sum of steps; the last engine reading and the one at the pause.
    double worldTime = 0;
    double lastFrameDT = 0;
    double lastFrameTime = 0;
    double pausedTimeAt = 0;
    bool gamePaused = true;
    // The engine times of the count-down's start and of the last run tick.
    double gameStartTime = 0;
    double gameEndTime = 0;

    // The count-down is over and the battle runs.
    bool startGame = false;
    // The win is detected (its delay may still run); win: the outcome reported.
    bool gameOver = false;
    bool win = false;
    bool isDestroy = false;
    bool storyShow = false;
    int curStoryIndex = 0;

    // The enemies of the level mode not yet removed (the HUD's count).
    long long totalEnemyCount = 0;
    // The shared life of the mission's end objects.
    double missionHP = 0;
    double missionMaxHP = 0;
    // skill1 … skill4 use counts of this mission (and missionId on a reported win).
    norva::TablePtr useSkillData = norva::Table::make();
};

} // namespace velkin
