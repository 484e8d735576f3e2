/*
 * Turns a random draw into an occasional step request on the target sprite.
 */
#include "norva/rpg/move/RPGRandomMove.h"

#include "norva/rpg/RPGSprite.h"
#include "platform/Random.h"

#include <array>

namespace norva {

std::shared_ptr<RPGMove> RPGRandomMove::create(const Params& params)
{
    auto target = targetOf(params, "RPGRandomMove");
    if (!target)
        return nullptr;
    auto m = std::make_shared<RPGRandomMove>();
    m->setTarget(target);
    return m;
}

void RPGRandomMove::onStep()
{
    static constexpr std::array<const char*, 4> DIRECTIONS{RPGSprite::DIR_LEFT, RPGSprite::DIR_UP,
                                                           RPGSprite::DIR_RIGHT, RPGSprite::DIR_DOWN};
    // The target is held weakly, so a sprite already gone ends the step here, before a number is
    // drawn from the shared generator.
    auto target = getTarget();
    if (!target)
        return;
    // A draw of 3 picks entry 2, DIR_RIGHT; 5 to 200 ask for nothing.
    long long draw = plat::random::range(1, DRAW_MAX);
    if (draw >= 1 && draw <= static_cast<long long>(DIRECTIONS.size()))
        target->moveMap(DIRECTIONS[static_cast<std::size_t>(draw - 1)]);
}

} // namespace norva
