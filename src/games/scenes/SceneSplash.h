#pragma once

#include "games/_SceneBase.h"

namespace velkin {

// The splash scene, the first scene the player sees.
class SceneSplash : public SceneBase_ {
public:
    std::string className() const override { return "SceneSplash"; }
};

} // namespace velkin
