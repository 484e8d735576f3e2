#pragma once

namespace velkin {

// Gold charged per 100 points of experience a hero upgrade transfers.
constexpr int vkVar_velkinUpgradeExpToGold = 100;

} // namespace velkin
