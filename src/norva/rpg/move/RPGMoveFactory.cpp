/*
 * Looks a move type up in a fixed table of makers and passes the parameters to the one found,
 * whose own refusal also comes back as nothing.
 */
#include "norva/rpg/move/RPGMoveFactory.h"

#include "norva/rpg/move/RPGRandomMove.h"

namespace norva {

const std::map<std::string, RPGMoveFactory::Maker, std::less<>>& RPGMoveFactory::MOVE_CLASSES()
{
    static const std::map<std::string, Maker, std::less<>> classes{{"randomMove", &RPGRandomMove::create}};
    return classes;
}

std::shared_ptr<RPGMove> RPGMoveFactory::createMove(std::string_view type, const Params& params) const
{
    auto it = MOVE_CLASSES().find(type);
    if (type.empty() || it == MOVE_CLASSES().end())
        return nullptr;
    return it->second(params);
}

} // namespace norva
