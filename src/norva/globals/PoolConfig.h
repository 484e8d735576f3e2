#pragma once

#include "norva/manager/PoolManager.h"
#include "platform/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace norva {

// How one framework pool context makes, prepares, resets and drops its objects.
struct PoolContextDef {
    PoolManager::Creator creator;
    PoolManager::Initer initer;
    PoolManager::Resetter resetter;
    PoolManager::Destroyer destroyer;
    bool shared = false;
};

// The pool configuration: the limit table and the registration of the framework's contexts.
// The game's configuration derives from it, merges its own limits and registers its contexts
// after these. The classes of several framework contexts belong to other modules (sprites,
// decks, textures, layers, sheets, shaders): each such module defines its context here with
// defineFrameworkContext, and initPoolFunc registers every defined one, in the fixed order.
class PoolConfig : public plat::Object {
public:
    static constexpr const char* FRAMEWORK_CONTEXTS[] = {
        "cFlipBookSprite", "cTweenedSprite", "cCurve",  "cCurveVec", "cCurveQuat", "cSprite",
        "cDispObj",        "cTimer",         "cExDeck", "cLayer",    "cTexture",   "cTextureList",
        "cAnim",           "cQuad",          "cShader", "sShader"};

    struct Config {
        PoolLimitTablePtr limits;
        std::function<void()> registration;
        std::shared_ptr<PoolConfig> config;
    };

    static std::shared_ptr<PoolConfig> create() { return std::make_shared<PoolConfig>(); }
    std::string className() const override { return "PoolConfig"; }

    // initPoolContext with no table, then the limit table, the registration and this object,
    // ready for PoolManager::init.
    Config getConfig();
    // Copies the given limits into the limit table (nothing without a table).
    virtual void initPoolContext(const PoolLimitTable* table = nullptr);
    // Registers the framework contexts that are defined.
    virtual void initPoolFunc();

    // The one limit table of the class and its subclasses; it starts with every framework
    // context at {10, 20}.
    static const PoolLimitTablePtr& limitTable();
    static void defineFrameworkContext(const std::string& name, PoolContextDef def);
    static bool isFrameworkContextDefined(const std::string& name);
    // The limit table and the definitions back to their start.
    static void resetState();
};

} // namespace norva
