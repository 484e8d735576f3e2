/*
 * Holds two process-wide stores, the pool limits and the context definitions, and hands them to
 * the pool manager. Both are built on first use and then changed in place. getConfig merges limits
 * at once but only returns the registration as a function; the definitions are read when that
 * function runs, so a module can still replace one until then.
 */
#include "norva/globals/PoolConfig.h"

#include "norva/factory/FlipSprite.h"
#include "norva/factory/TweenSprite.h"
#include "norva/display/Sprite.h"
#include "norva/factory/ShaderFactory.h"
#include "platform/Animator.h"
#include "platform/Curve.h"
#include "platform/Deck.h"
#include "platform/Layer.h"
#include "platform/Texture.h"
#include "platform/Timer.h"

#include <map>

namespace norva {

namespace {

PoolLimitTablePtr makeLimitTable()
{
    auto table = std::make_shared<PoolLimitTable>();
    for (const char* name : PoolConfig::FRAMEWORK_CONTEXTS)
        (*table)[name] = PoolLimit{};
    return table;
}

// The pointer itself is shared state: resetState puts a new table behind it, while a Config handed
// out earlier keeps the old one.
PoolLimitTablePtr& sharedLimitTable()
{
    static PoolLimitTablePtr table = makeLimitTable();
    return table;
}

// Leaves initer and resetter empty, so an object comes back with whatever state its last user
// left. The creator ignores the sub-key and the arguments.
template <class T> PoolContextDef plainContext()
{
    PoolContextDef def;
    def.creator = [](const Value&, Args) -> ObjectPtr { return T::create(); };
    def.destroyer = [](const ObjectPtr&) {};
    return def;
}

// A display object that loses its texture when it comes back.
PoolContextDef displayObjectContext()
{
    PoolContextDef def = plainContext<DisplayObject>();
    def.resetter = [](const ObjectPtr& o) {
        // The prop is checked as well as the type, since a display object may have none.
        if (auto d = std::dynamic_pointer_cast<DisplayObject>(o); d && d->prop())
            d->prop()->setTexture(nullptr);
    };
    return def;
}

// A shader from the shader folder named by the sub-key; the shared one is one per sub-key.
PoolContextDef shaderContext(bool shared)
{
    PoolContextDef def;
    def.creator = [](const Value& subKey, Args) -> ObjectPtr {
        return ShaderFactory::createForPool(subKey.isString() ? subKey.asString() : std::string());
    };
    def.destroyer = [](const ObjectPtr&) {};
    def.shared = shared;
    return def;
}

// A flip-book sheet that nothing shares; it is taken apart when it comes back and when trimmed.
PoolContextDef flipBookSpriteContext()
{
    PoolContextDef def;
    def.creator = [](const Value&, Args) -> ObjectPtr { return FlipSprite::create(); };
    def.resetter = [](const ObjectPtr& o) {
        if (auto sheet = std::dynamic_pointer_cast<FlipSprite>(o))
            sheet->dispose();
    };
    // One function serves both, so a sheet that was returned and is trimmed later is disposed a
    // second time.
    def.destroyer = def.resetter;
    return def;
}

// An older tweened library that nothing shares; it is emptied when it comes back and when trimmed.
PoolContextDef tweenedSpriteContext()
{
    PoolContextDef def;
    def.creator = [](const Value&, Args) -> ObjectPtr { return TweenSprite::create(); };
    def.resetter = [](const ObjectPtr& o) {
        if (auto sprite = std::dynamic_pointer_cast<TweenSprite>(o))
            sprite->dispose();
    };
    def.destroyer = def.resetter;
    return def;
}

std::map<std::string, PoolContextDef> builtInDefinitions()
{
    return {
        {"cFlipBookSprite", flipBookSpriteContext()},
        {"cTweenedSprite", tweenedSpriteContext()},
        {"cCurve", plainContext<plat::AnimCurve>()},
        {"cCurveVec", plainContext<plat::AnimCurveVec>()},
        {"cCurveQuat", plainContext<plat::AnimCurveQuat>()},
        {"cSprite", plainContext<Sprite>()},
        {"cDispObj", displayObjectContext()},
        {"cTimer", plainContext<plat::Timer>()},
        {"cAnim", plainContext<plat::Animator>()},
        {"cExDeck", plainContext<plat::QuadListDeck>()},
        {"cLayer", plainContext<plat::Layer>()},
        {"cTexture", plainContext<plat::Texture>()},
        {"cTextureList", plainContext<plat::TextureList>()},
        {"cQuad", plainContext<plat::QuadDeck>()},
        {"cShader", shaderContext(false)},
        {"sShader", shaderContext(true)},
    };
}

std::map<std::string, PoolContextDef>& definitions()
{
    static std::map<std::string, PoolContextDef> defs = builtInDefinitions();
    return defs;
}

} // namespace

// Needs an object owned by a shared_ptr, because shared_from_this throws otherwise. The call to
// initPoolContext is virtual and passes no table, which lets a subclass merge its own limits
// before the table is returned.
PoolConfig::Config PoolConfig::getConfig()
{
    initPoolContext();
    auto self = std::static_pointer_cast<PoolConfig>(shared_from_this());
    // The function holds the configuration strongly, so it can run after the caller has dropped
    // its own reference, and it reaches a subclass's initPoolFunc.
    return {limitTable(), [self] { self->initPoolFunc(); }, self};
}

// Overwrites or adds the given names and leaves the rest. A table with just "cTimer" changes that
// entry, and the other fifteen framework contexts keep their limits.
void PoolConfig::initPoolContext(const PoolLimitTable* table)
{
    if (!table) return;
    for (const auto& [name, limit] : *table)
        (*limitTable())[name] = limit;
}

void PoolConfig::initPoolFunc()
{
    PoolManager& pools = PoolManager::get();
    // The name list sets the order, not the map. A context defined under a name outside the list
    // is therefore stored but not registered here.
    for (const char* name : FRAMEWORK_CONTEXTS) {
        auto it = definitions().find(name);
        if (it == definitions().end()) continue;
        const PoolContextDef& def = it->second;
        pools.register_(name, def.creator, def.initer, def.resetter, def.destroyer, def.shared);
    }
}

const PoolLimitTablePtr& PoolConfig::limitTable()
{
    return sharedLimitTable();
}

// Replaces the whole definition: a function left empty in the new one is not filled from the
// built-in one.
void PoolConfig::defineFrameworkContext(const std::string& name, PoolContextDef def)
{
    definitions()[name] = std::move(def);
}

bool PoolConfig::isFrameworkContextDefined(const std::string& name)
{
    return definitions().count(name) != 0;
}

void PoolConfig::resetState()
{
    sharedLimitTable() = makeLimitTable();
    definitions() = builtInDefinitions();
}

} // namespace norva
