#pragma once

#include "patcher/PatchScene.h"
#include "platform/Coroutine.h"

#include <cstddef>
#include <memory>

namespace velkin {

// The decompression: every selected patch not yet applied, in list order, one per frame; then
// the release mark (only while the packaged patches are released) and the game from GAME_ROOT.
// The first patch that fails stops the step: the record keeps the last success, no mark is
// written and the patcher ends (the exit prompt alone). An empty selection goes to the game
// without a mark.
class SceneG_Decompress : public PatchScene {
public:
    std::string className() const override { return "SceneG_Decompress"; }

    std::size_t uncompressCur = 1;
    std::size_t uncompressTotal = 0;

protected:
    void start() override;

private:
    static plat::Task run(std::shared_ptr<SceneG_Decompress> self);
};

} // namespace velkin
