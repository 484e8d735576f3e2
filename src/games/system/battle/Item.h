#pragma once

#include "games/system/battle/PhysicsObject.h"

namespace norva {
class Animation;
}

namespace velkin {

// A pickup a killed enemy drops: it hops away from the drop point, opens and lies until a touch
// picks it, which adds it to the battle's tally.
class Item : public PhysicsObject {
public:
    std::string className() const override { return "Item"; }
    void init() override;
    void load(const BattleLayersPtr& layers, World* world, const norva::Value& row) override;
    void playCreateAnim();
    void playOpenAnim();
    void playStandAnim();
    void playMoveAnim();
    void enterCreate(norva::Args args);
    void enterMove(norva::Args args);
    void enterOpening(norva::Args args);
    void enterStand(norva::Args args);
    void onPickItem();
    void recycle() override;
    void dispose() override;

    std::string itemType;
    double amount = 0;
    norva::Value data;
    const std::shared_ptr<norva::Animation>& anim() const { return m_anim; }

private:
    void landed(double dx, double dy);
    std::shared_ptr<norva::Animation> m_anim;
};

} // namespace velkin
