#pragma once

#include "games/_SceneBase.h"

#include <functional>

namespace velkin {

// The splash scene: sends the platform version and passes straight on to the title.
class SceneSplash : public SceneBase_ {
public:
    std::string className() const override { return "SceneSplash"; }
    void onCreate(const norva::Params& params) override;
    void onStart() override;
    // No scene messages and no development keys here.
    void onEnterFrame() override {}
    void onKeyDown(norva::Event&) override {}
    void onTouchDown(norva::Event&) override {}
    void onTouchUp(norva::Event&) override {}

    void gotoMainMenu();
};

// Test tooling opened in the title's place (`velkin --ui`), set by the command line before the
// entry: true when it opened something. The battle launch goes first.
std::function<bool()>& titleStandIn();

// The back-button handler of the splash and the hub: nothing while a tutorial script runs, an
// exit without a box where the platform confirms exits itself, else one confirmation box.
inline constexpr const char* EXIT_QUESTION = "<black>确定要退出游戏吗？</>";
bool onExitBackButton();
void installExitBackButton();

} // namespace velkin
