#pragma once

#include "games/_SceneBase.h"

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

} // namespace velkin
