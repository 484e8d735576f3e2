/*
 * Builds the base move logic only when its parameters yield a target sprite; subclasses share the
 * lookup and log under their own class name.
 */
#include "norva/rpg/move/RPGMove.h"

#include "norva/rpg/RPGSprite.h"
#include "norva/util/Logger.h"

namespace norva {

std::shared_ptr<RPGSprite> RPGMove::targetOf(const Params& params, const char* className)
{
    auto target = params ? params->get("target").asObjectOf<RPGSprite>() : nullptr;
    // Null parameters and a missing target end alike, so callers test one result.
    if (!target)
        Logger::error(std::string(className) + ": a move logic needs a target sprite");
    return target;
}

std::shared_ptr<RPGMove> RPGMove::create(const Params& params)
{
    auto target = targetOf(params, "RPGMove");
    if (!target)
        return nullptr;
    auto m = std::make_shared<RPGMove>();
    m->setTarget(target);
    return m;
}

} // namespace norva
