/*
 * Connects the animation library to the game's object pools. wireAnimation applies the pool
 * configuration at once but only stores two callbacks; the hooks themselves are set when the boot
 * step runs installAnimationHooks. From then on the two creating hooks take objects from
 * PoolManager, and both destroying hooks return them through giveBack.
 */
#include "games/factory/AnimationWiring.h"

#include "games/SceneInit.h"
#include "games/data/DataWiring.h"
#include "games/data/GamePoolConfig.h"
#include "norva/display/SpriteSheetTweened.h"
#include "norva/factory/AniHelper.h"
#include "norva/manager/PoolManager.h"
#include "norvaExt/norvaExtenders.h"

#include <array>
#include <string_view>

namespace velkin {

namespace {

constexpr std::array<std::string_view, 6> HOOK_KINDS = {"cCurveVec",    "cCurveQuat", "cExDeck",
                                                        "cTextureList", "cDispObj",   "cTimer"};

// Null, an object with no pool name and one whose state is not PS_USING are all skipped, so an
// object no longer in use is not put back again.
void giveBack(const norva::ObjectPtr& object)
{
    // Objects made before the hooks were installed never came from a pool.
    if (object && object->poolState() == norva::PS_USING && !object->poolName().empty())
        norva::PoolManager::get().put(object);
}

} // namespace

void installAnimationHooks()
{
    norva::AniHelper::setCreator([](const std::string& kind) -> norva::ObjectPtr {
        for (std::string_view k : HOOK_KINDS)
            if (kind == k)
                return norva::PoolManager::get().get(kind);
        // A kind outside HOOK_KINDS gets null and no pool is asked for it.
        return nullptr;
    });
    norva::AniHelper::setDestroyer(giveBack);
    norva::AniHelper::setNestedPlayerCreater([](const std::string& name, const std::string& folder,
                                                const std::string& prefix) -> norva::ObjectPtr {
        auto path = norva::AniHelper::nestedFilePath(name, folder);
        if (!path)
            return nullptr;
        // The path is the sub-key and the prefix travels as the first creation argument.
        return norva::PoolManager::get().getEx("cAniPlayer", norva::Value(*path), {norva::Value(prefix)});
    });
    norva::AniHelper::setNestedPlayerDestroyer(giveBack);
}

void wireAnimation()
{
    setGamePoolConfig(GamePoolConfig::create());
    bootSteps().installAnimationHooks = [] { installAnimationHooks(); };
    norva::extensionSeams().extendSpriteSheetTweened = [] { norva::SpriteSheetTweened::extend(); };
}

} // namespace velkin
