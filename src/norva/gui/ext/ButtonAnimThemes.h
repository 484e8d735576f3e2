#pragma once

#include "norva/gui/ext/ButtonEx.h"

namespace norva {

// The two animation themes of buttons. Each maker answers a new, unplayed animation of the
// button's scale (x = y, z = 1) whose steps run one after another, each from the scale where it
// is to its target:
//
//   bubble      down    1.15 in 0.1 (ein)
//               up      0.9 in 0.1 (ein), 1.05 in 0.075 (linear), 1 in 0.03 (linear)
//               cancel  0.95 in 0.15 (smooth), 1 in 0.1 (out)
//   antiBubble  down    0.85 in 0.1 (ein)
//               up      1.15 in 0.2 (smooth), 0.925 in 0.15 (out), 1.05 in 0.1 (smooth),
//                       1 in 0.05 (out)
//               cancel  1.05 in 0.15 (smooth), 1 in 0.1 (out)
//
// The eases are the short names' curves (EaseType::byName), as for every widget.
namespace ButtonAnimThemes {
const ButtonAnimThemePtr& bubble();
const ButtonAnimThemePtr& antiBubble();
} // namespace ButtonAnimThemes

} // namespace norva
