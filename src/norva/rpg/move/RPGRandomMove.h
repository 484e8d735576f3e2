#pragma once

#include "norva/rpg/move/RPGMove.h"

namespace norva {

// Each frame draws a whole number from 1 to 200 from the shared generator: 1 to 4 ask for a step
// left, up, right or down, anything else for none (one step in about 50 idle frames).
class RPGRandomMove : public RPGMove {
public:
    static constexpr long long DRAW_MAX = 200;
    static std::shared_ptr<RPGMove> create(const Params& params);
    void onStep() override;
};

} // namespace norva
