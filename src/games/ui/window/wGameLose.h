#pragma once

#include "games/ui/component/cTip.h"
#include "games/ui/window/wFrame.h"
#include "norva/gui/ext/ButtonEx.h"

#include <array>
#include <memory>
#include <string>

namespace velkin {

// The defeat: a revive for diamonds, tips to the hero upgrade and to the mall, Again, and a close
// button back to the level selection. From the moment it starts closing its buttons only play
// the click sound.
class wGameLose : public wFrame {
public:
    static constexpr double RELIVE_DELAY = 0.5;
    static constexpr double TIP_GAP = 24;

    std::string className() const override { return "wGameLose"; }
    static std::shared_ptr<wGameLose> create(const norva::Params& params = nullptr) { return make<wGameLose>(params); }

    using Args = wGameLoseArgs;
    void buildUI(const Args&);
    void dispose() override;

    void onClickConfirm();
    void onClickTip(const std::string& key);
    void onClickAgain();
    norva::Value onContinueGame(norva::Args);
    norva::Value onConfrimAgain(norva::Args);
    norva::Value onDisposeBattle(norva::Args);

    bool isCloseing = false;
    std::array<std::shared_ptr<cTip>, 3> tips;
    std::shared_ptr<norva::ButtonEx> buttonClose;
    std::shared_ptr<norva::ButtonEx> buttonAgain;

protected:
    void initInternal() override;
    void init(const norva::Params& params) override;

private:
    void relive();
    void again();
    void startClosing();
    // A tap handler: the click sound, then fn while the window is not closing.
    norva::EventCallback tapped(std::function<void(wGameLose&)> fn);
};

} // namespace velkin
