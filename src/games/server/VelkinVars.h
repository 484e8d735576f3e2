#pragma once

namespace velkin {

// Gold charged per 100 points of experience a hero upgrade transfers when the constant tables
// give no "velkinUpgradeGold".
constexpr int vkVar_velkinUpgradeExpToGold = 100;

} // namespace velkin
