#pragma once

#include "norva/display/Scene.h"

#include <string>

namespace velkin {

// The game's scene base: a framework scene whose layers, windows and scene messages the game's
// scenes build on.
class SceneBase_ : public norva::Scene {
public:
    std::string className() const override { return "SceneBase"; }

    void onKeyDown(norva::Event& e) override;
    void onTouchDown(norva::Event& e) override;
    void onTouchUp(norva::Event& e) override;

    bool disposed() const { return isDisposed(); }
};

} // namespace velkin
