#pragma once

#include "norva/core/Value.h"

#include <string_view>

namespace velkin {

class PhysicsObject;

// What the battle reports to an observer (the test kit's event log, the tests' recorders). The
// battle calls the hook only through battleObserver(), which is null unless a test or tool
// installs one (the game installs none), so an unobserved battle pays one pointer test per report.
class BattleObserver {
public:
    virtual ~BattleObserver() = default;
    virtual void spawn(const PhysicsObject& /*obj*/) {}
    virtual void state(const PhysicsObject& /*obj*/, int /*state*/) {}
    virtual void search(const PhysicsObject& /*skill*/, int /*found*/) {}
    virtual void fire(const PhysicsObject& /*from*/, const PhysicsObject& /*bullet*/) {}
    virtual void hit(const PhysicsObject* /*from*/, const PhysicsObject& /*to*/, double /*dmg*/) {}
    virtual void death(const PhysicsObject& /*obj*/) {}
    virtual void buff(const PhysicsObject& /*buff*/, const PhysicsObject& /*target*/, bool /*added*/) {}
    virtual void drop(const PhysicsObject& /*from*/, std::string_view /*itemType*/, double /*amount*/) {}
    virtual void pick(const PhysicsObject& /*item*/) {}
    virtual void request(std::string_view /*name*/) {}
    virtual void hudMessage(std::string_view /*msgId*/) {}
    // The entities' calls into the battle: an enemy's drops, a picked reward, a game over.
    virtual void dropItem(const PhysicsObject& /*enemy*/) {}
    virtual void addReward(std::string_view /*itemType*/, const norva::Value& /*value*/) {}
    virtual void gameOver(bool /*isWin*/) {}
};

// The installed observer, or null.
BattleObserver*& battleObserver();

} // namespace velkin
