#pragma once

// The award cells' shared readings: the icon kinds of gold, diamonds and power and a count as
// the digit strips draw it.

#include "norva/core/Value.h"

#include <string>

namespace velkin::awardLook {

// "ico_gold.png", "ico_diamond.png", "ico_life.png" for the kinds 1 to 3; "" for another.
std::string iconKindPicture(const norva::Value& iconId);
// A whole count in plain digits; "" for no number.
std::string countText(const norva::Value& count);

// The award pair's item type id names a hero (drop_ITEM_VELKIN) rather than an item row.
bool isHeroAward(const norva::Value& itemTypeId);

} // namespace velkin::awardLook
