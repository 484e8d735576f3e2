#pragma once

#include "norva/globals/PoolConfig.h"

#include <memory>

namespace velkin {

// The game's pool configuration: the framework's contexts, then the game's own limits (every one
// {10, 20}, over the framework's) and its animation contexts, registered in this order:
// "cGameSprite" (a sprite per texture path), "sPlayerSprite" (the shared sheet or library of a
// content file), "cGamePlayer" (a game player per file), "cAniPlayer" (a nested tweened player
// per file), "cAniDriver" (a driver per animation id) and "cViewHandler" (a battle object's
// views per view id). The entity contexts come with the entity classes.
class GamePoolConfig : public norva::PoolConfig {
public:
    static constexpr const char* GAME_CONTEXTS[] = {
        "cTextbox",    "cFactionIcon", "cVipIcon",     "cComQuad",   "cBubble",
        "cFlipBook",   "cTower",       "cBullet",      "cEnemy",     "cSkill",
        "cBuff",       "cGameSprite",  "cAniPlayer",   "cAniDriver", "sPlayerSprite",
        "cGamePlayer", "cItem",        "cViewHandler", "cEndObject"};

    static std::shared_ptr<GamePoolConfig> create() { return std::make_shared<GamePoolConfig>(); }
    std::string className() const override { return "GamePoolConfig"; }

    void initPoolContext(const norva::PoolLimitTable* table = nullptr) override;
    void initPoolFunc() override;
};

// The game's pool contexts one by one, as initPoolFunc registers them.
norva::PoolContextDef gameSpriteContext();
norva::PoolContextDef gamePlayerContext();
norva::PoolContextDef nestedPlayerContext();
norva::PoolContextDef aniDriverContext();
norva::PoolContextDef viewHandlerContext();

} // namespace velkin
