/*
 * Translates raw award values into what a cell shows, reading each through componentKit::numberOf
 * so that a value with no number gives an empty text or false.
 */
#include "games/ui/component/AwardLook.h"

#include "games/globals/GameConst.h"
#include "games/ui/component/ComponentKit.h"

#include <cmath>

namespace velkin::awardLook {

std::string iconKindPicture(const norva::Value& iconId)
{
    const auto kind = componentKit::numberOf(iconId);
    if (!kind)
        return "";
    // The cast drops a fraction, so 2.9 selects the same picture as 2.
    switch (static_cast<int>(*kind)) {
    case ITEM_ICON_GOLD:
        return "ico_gold.png";
    case ITEM_ICON_DIAMOND:
        return "ico_diamond.png";
    case ITEM_ICON_POWER:
        return "ico_life.png";
    default:
        return "";
    }
}

std::string countText(const norva::Value& count)
{
    const auto n = componentKit::numberOf(count);
    if (!n || !std::isfinite(*n))
        return "";
    // Rounds down: 12.7 is shown as 12.
    return norva::toText(norva::Value(std::floor(*n)));
}

bool isHeroAward(const norva::Value& itemTypeId)
{
    const auto t = componentKit::numberOf(itemTypeId);
    return t && *t == constNumber("drop_ITEM_VELKIN", 5);
}

} // namespace velkin::awardLook
