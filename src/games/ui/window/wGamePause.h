#pragma once

#include "games/ui/window/wBase.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/util/MsgHandler.h"

#include <memory>
#include <string>

namespace velkin {

// Over a paused battle: a black panel that takes every touch and a column of Resume and Back to
// the level selection. The bus's "backLevel" (the back key while paused) is Resume.
class wGamePause : public wBase, public norva::MsgHandler {
public:
    static constexpr double BUTTON_W = 262;
    static constexpr double BUTTON_H = 86;
    static constexpr double GAP = 80;

    std::string className() const override { return "wGamePause"; }
    static std::shared_ptr<wGamePause> create(const norva::Params& params = nullptr)
    {
        return make<wGamePause>(params);
    }

    using Args = wGamePauseArgs;
    void buildUI(const Args&);
    void dispose() override;

    void onClickBackGame();
    void onClickBackLevel();
    norva::Value onBackLevel(norva::Args);
    bool isClosing() const { return m_closing; }

    std::shared_ptr<norva::Component> componentButtons;
    std::shared_ptr<norva::ButtonEx> buttonBackGame;
    std::shared_ptr<norva::ButtonEx> buttonBackLevel;

protected:
    void init(const norva::Params& params) override;

private:
    bool m_closing = false;
};

} // namespace velkin
