#pragma once

#include "games/ui/component/cTowerBattle.h"

namespace velkin {

// A roster card without base position and profession: figure, level, stars and battle state.
// Its gestures are attached with setHammer.
class cTower : public cTowerBattle {
public:
    std::string className() const override { return "cTower"; }
    static std::shared_ptr<cTower> create(const norva::Params& params = nullptr) { return make<cTower>(params); }
    void setHammer(const std::string& names, norva::EventCallback handler) { onHammer(names, std::move(handler)); }

protected:
    void initInternal() override;
    void createChildren() override;
};

} // namespace velkin
