#pragma once

#include "norva/core/Value.h"

#include <functional>
#include <string>

namespace velkin {

// The one route of every tutorial trigger key (the public listeners, the window base, the
// battle's "GAME_WAIT_time" and "GAME_ITEM_drop"), with the data a trigger gives (the landed
// item's place). Empty until the tutorial's wiring fills it (wireGuide), and the triggers then
// raise nothing; the "tutorial seams" service empties it again.
struct TutorialSeams {
    std::function<void(const std::string& key, const norva::Value& data)> runGuide;
};

inline TutorialSeams& tutorialSeams()
{
    static TutorialSeams seams;
    return seams;
}

} // namespace velkin
