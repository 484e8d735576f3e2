#pragma once

#include "patcher/PatchScene.h"

namespace velkin {

// The package check: a phone with a newer package for its platform and channel is asked to
// download it (and the application ends after either answer); everything else goes on to the
// patch list. A desktop never asks.
class SceneD_GetGamePack : public PatchScene {
public:
    std::string className() const override { return "SceneD_GetGamePack"; }

protected:
    void start() override;
};

} // namespace velkin
