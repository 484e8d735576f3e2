#pragma once

#include "norva/rpg/move/RPGMove.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace norva {

// Makes move logics by move type name.
class RPGMoveFactory {
public:
    using Maker = std::function<std::shared_ptr<RPGMove>(const Params&)>;
    // "randomMove" → RPGRandomMove.
    static const std::map<std::string, Maker, std::less<>>& MOVE_CLASSES();

    // Nothing for no type or a type MOVE_CLASSES does not hold.
    std::shared_ptr<RPGMove> createMove(std::string_view type, const Params& params) const;
};

} // namespace norva
