/*
 * Defines how the game's pooled objects are created, prepared, reset and destroyed, and registers
 * these contexts with the pool manager. Each context function returns a bundle of callbacks, and
 * the callbacks cast the pooled object back to its own class before touching it. Nested players
 * depend on a second pool: they take their animation library from "sPlayerSprite" and give it back
 * when destroyed. Limits and callbacks are set up separately, by initPoolContext and initPoolFunc.
 */
#include "games/data/GamePoolConfig.h"

#include "games/factory/AniDriver.h"
#include "games/factory/AniPlayerVK.h"
#include "games/factory/PlayerSprite.h"
#include "games/system/battle/ViewHandler.h"
#include "norva/display/Sprite.h"
#include "norva/factory/AniHelper.h"
#include "norva/factory/AniPlayer.h"
#include "norva/util/Logger.h"

namespace velkin {

namespace {

using norva::Args;
using norva::ObjectPtr;
using norva::PoolContextDef;
using norva::Value;

// A missing or non-string argument reads as empty text: with the single argument "a/", index 0
// gives "a/" and index 1 gives "".
std::string textArg(Args args, std::size_t i)
{
    return args.size() > i && args[i].isString() ? args[i].asString() : std::string();
}

// Rotation 0, scale 1 and white: how every taken sprite and player starts.
void restartTransform(norva::DisplayObject& o)
{
    o.setRot(0, 0, 0);
    o.setScl(1, 1, 1);
    o.setColor(1, 1, 1, 1);
}

void registerContext(const char* name, const PoolContextDef& def)
{
    // Callbacks that a context leaves unset are passed on unset; the sprite context, for one, has
    // no resetter.
    norva::PoolManager::get().register_(name, def.creator, def.initer, def.resetter, def.destroyer,
                                        def.shared);
}

} // namespace

PoolContextDef gameSpriteContext()
{
    PoolContextDef def;
    def.creator = [](const Value& subKey, Args) -> ObjectPtr {
        auto sprite = norva::Sprite::create(subKey.isString() ? subKey.asString() : std::string());
        sprite->setPriority(1);
        return sprite;
    };
    // A reused sprite may still carry the rotation, scale or color of its last user, so these are
    // restored here and not only at creation.
    def.initer = [](const ObjectPtr& o, Args) {
        if (auto sprite = std::dynamic_pointer_cast<norva::Sprite>(o))
            restartTransform(*sprite);
    };
    def.destroyer = [](const ObjectPtr& o) {
        if (auto sprite = std::dynamic_pointer_cast<norva::Sprite>(o))
            sprite->dispose();
    };
    return def;
}

PoolContextDef gamePlayerContext()
{
    PoolContextDef def;
    def.creator = [](const Value& subKey, Args args) -> ObjectPtr {
        const std::string path = subKey.isString() ? subKey.asString() : std::string();
        // Arguments go by position: the second is the type, used by both create and load, and the
        // first is passed to load alone.
        const std::string type = textArg(args, 1);
        auto player = AniPlayerVK::make();
        player->create(type);
        player->load(path, textArg(args, 0), type);
        player->setPriority(1);
        return player;
    };
    def.initer = [](const ObjectPtr& o, Args) {
        auto player = std::dynamic_pointer_cast<AniPlayerVK>(o);
        if (!player)
            return;
        // The transform belongs to the inner player, which may be absent; the wrapper is reset in
        // either case.
        if (const auto& inner = player->player())
            restartTransform(*inner);
        player->reset();
    };
    def.destroyer = [](const ObjectPtr& o) {
        if (auto player = std::dynamic_pointer_cast<AniPlayerVK>(o))
            player->dispose();
    };
    return def;
}

PoolContextDef nestedPlayerContext()
{
    PoolContextDef def;
    def.creator = [](const Value& subKey, Args args) -> ObjectPtr {
        const std::string path = subKey.isString() ? subKey.asString() : std::string();
        const std::string prefix = textArg(args, 0);
        // The library comes from the shared pool, so this player owes it one put, which the
        // destroyer below makes.
        auto lib = norva::PoolManager::get().getExAs<norva::AniLib>(
            "sPlayerSprite", Value(path), {Value(prefix), Value(AniPlayerMid::TYPE_TWEENED)});
        // Without a library there is nothing to play, and the pool receives null instead of a
        // player.
        if (!lib)
            return nullptr;
        auto player = norva::AniPlayer::create();
        player->setLib(lib);
        // The textures are looked up with the same prefix the library was requested with; a
        // library that names no textures leaves the player's list untouched.
        if (!lib->textureNames().empty())
            player->setTextureList(norva::AniHelper::buildTextureList(lib->textureNames(), prefix));
        return player;
    };
    def.initer = [](const ObjectPtr& o, Args) {
        if (auto player = std::dynamic_pointer_cast<norva::AniPlayer>(o)) {
            restartTransform(*player);
            player->reset();
        }
    };
    def.destroyer = [](const ObjectPtr& o) {
        auto player = std::dynamic_pointer_cast<norva::AniPlayer>(o);
        if (!player)
            return;
        // Only a library that is still in use and carries a pool name goes back, so one already
        // returned is not put twice. This comes before dispose, while the player can still be
        // asked for its library.
        if (auto lib = player->getAniLib();
            lib && lib->poolState() == norva::PS_USING && !lib->poolName().empty())
            norva::PoolManager::get().put(lib);
        player->dispose();
    };
    return def;
}

PoolContextDef aniDriverContext()
{
    PoolContextDef def;
    def.creator = [](const Value& subKey, Args) -> ObjectPtr {
        auto driver = AniDriver::create();
        driver->load(subKey);
        return driver;
    };
    // Drivers are cleaned by a resetter and have no initer, unlike the sprites and players above.
    def.resetter = [](const ObjectPtr& o) {
        if (auto driver = std::dynamic_pointer_cast<AniDriver>(o))
            driver->reset();
    };
    def.destroyer = [](const ObjectPtr& o) {
        if (auto driver = std::dynamic_pointer_cast<AniDriver>(o))
            driver->dispose();
    };
    return def;
}

PoolContextDef viewHandlerContext()
{
    PoolContextDef def;
    def.creator = [](const Value& subKey, Args args) -> ObjectPtr {
        // The first argument carries the battle layers; with no arguments the handler is created
        // with null layers.
        auto layers = args.size() > 0 ? args[0].asObjectOf<BattleLayers>() : nullptr;
        return ViewHandler::create(subKey, layers);
    };
    def.resetter = [](const ObjectPtr& o) {
        if (auto handler = std::dynamic_pointer_cast<ViewHandler>(o))
            handler->reset();
    };
    def.destroyer = [](const ObjectPtr& o) {
        if (auto handler = std::dynamic_pointer_cast<ViewHandler>(o))
            handler->dispose();
    };
    return def;
}

void GamePoolConfig::initPoolContext(const norva::PoolLimitTable* table)
{
    norva::PoolLimitTable game;
    // The list also holds names such as "cTower" that initPoolFunc below does not register itself;
    // their limits are set here all the same.
    for (const char* name : GAME_CONTEXTS)
        game[name] = norva::PoolLimit{10, 20};
    // The base runs twice, first with the game's limits and then with the caller's table, so the
    // caller's entries are applied last.
    PoolConfig::initPoolContext(&game);
    PoolConfig::initPoolContext(table);
}

void GamePoolConfig::initPoolFunc()
{
    // The framework's contexts are registered first, and the game's follow.
    PoolConfig::initPoolFunc();
    registerContext("cGameSprite", gameSpriteContext());
    // nestedPlayerContext asks for this pool by the same literal name, so the two strings must
    // change together.
    registerContext("sPlayerSprite", playerSpriteContext());
    registerContext("cGamePlayer", gamePlayerContext());
    registerContext("cAniPlayer", nestedPlayerContext());
    registerContext("cAniDriver", aniDriverContext());
    registerContext("cViewHandler", viewHandlerContext());
}

} // namespace velkin
