#pragma once

#include "patcher/PatchScene.h"

namespace velkin {

// The patch list: fresh copies of "patches.list" and its signature from the patch server; the
// selection is formed from the list's verified bytes only. A list that cannot be fetched or
// does not verify ends the patcher ("检查更新文件错误！").
class SceneE_GetPatchList : public PatchScene {
public:
    std::string className() const override { return "SceneE_GetPatchList"; }

protected:
    void start() override;

private:
    void onGetPatchListFile();
};

} // namespace velkin
