#pragma once

#include "patcher/PatchScene.h"

namespace velkin {

// The start of the patcher chain: platform log level errors only, the patcher theme as the
// whole widget theme, then the patch record, the screen and the downloads set up in that
// order; when started it opens the logos.
class Scene_Init : public PatchScene {
public:
    static constexpr const char* THEME = "patcher/res/ui_theme";
    std::string className() const override { return "Scene_Init"; }
    void onCreate(const norva::Params& params) override;
    void onStart() override;

protected:
    bool showsScreen() const override { return false; }
};

} // namespace velkin
