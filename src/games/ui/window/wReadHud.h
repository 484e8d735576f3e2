#pragma once

#include "games/ui/component/cCombined.h"
#include "games/ui/component/cState.h"
#include "games/ui/window/wBase.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/util/MsgHandler.h"

#include <memory>
#include <string>

namespace velkin {

// The pre-battle top bar: gold and diamonds, the hero combinations and a way back to the hub.
// It slides down into view and up out of it on "disposeBattleReady".
class wReadHud : public wBase, public norva::MsgHandler {
public:
    static constexpr double BAR_H = 76;
    static constexpr double EDGE = 12;
    static constexpr double BACK_SIZE = 72;

    using Args = wReadHudArgs;
    std::string className() const override { return "wReadHud"; }
    static std::shared_ptr<wReadHud> create(const norva::Params& params = nullptr)
    {
        return make<wReadHud>(params);
    }

    void buildUI(const Args& args);
    void onClickBack();
    norva::Value onDisposeBattleReady(norva::Args args);
    norva::Value onSetCombinedSkill(norva::Args args);
    void dispose() override;

    std::shared_ptr<cState> stateGold;
    std::shared_ptr<cState> stateDiamond;
    std::shared_ptr<cCombined> panelCombined;
    std::shared_ptr<norva::ButtonEx> buttonBack;

protected:
    void init(const norva::Params& params) override;

private:
    bool m_closing = false;
};

} // namespace velkin
