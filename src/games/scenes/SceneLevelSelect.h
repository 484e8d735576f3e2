#pragma once

#include "games/_SceneBase.h"

#include <functional>

namespace velkin {

// The hub: 100 loading frames that open its windows and register its scene messages.
class SceneLevelSelect : public SceneBase_ {
public:
    static constexpr int ID_SRC_SOUND_BG_MAIN = 2002;

    std::string className() const override { return "SceneLevelSelect"; }
    void onCreate(const norva::Params& params) override;
    void onLoading() override;
    void onResume() override;
    void onPause() override;
    void onTouchDown(norva::Event&) override {}
    void onTouchUp(norva::Event&) override {}

    int loadingStep = 0;

private:
    void registerHubMessages();
};

// Replaces the current scene with a fresh hub.
void openLevelSelect();

// The 100-frame loading counter the hub and the battle share, one call a frame while loading:
// the first frame opens the loading window, step 100 ends the loading and posts "closeLoading",
// and every step between is handed to `atStep` (most do nothing).
void stepLoading(SceneBase_& scene, int& loadingStep, const std::function<void(int step)>& atStep);

// The convert buttons of the shortage boxes, as every scene that opens them answers them:
// "gold" the mall on page 3, "diamond" the mall, "power" the power buy information.
void registerShortageMessages(SceneBase_& scene);

} // namespace velkin
