#pragma once

#include "games/system/battle/Unit.h"
#include "norva/util/MsgHandler.h"

namespace velkin {

// A defended object at a path end. Every hit lowers the mission's shared hit points; its own
// running out loses the battle. It listens to "revive" for every life it is taken for.
class EndObject : public Unit, public norva::MsgHandler {
public:
    static constexpr double RADIUS = 50;

    std::string className() const override { return "EndObject"; }
    void init() override;
    void load(const BattleLayersPtr& layers, World* world, const norva::Value& row) override;
    void enterNormal(norva::Args args) override;
    void enterRevive(norva::Args args);
    void updateRevive(norva::Args) {}
    void playReviveAnim();
    void hurt(std::optional<double> damage) override;
    void onDead() override;
    // The "revive" handler; it leaves the message unhandled, so every end object gets it.
    norva::Value revive(norva::Args args);
    void recycle() override;

    double w = 0, h = 0;
};

} // namespace velkin
