#pragma once

#include "games/factory/AniDriver.h"
#include "games/ui/window/wFrame.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <vector>

namespace velkin {

// The base of the message boxes: a small frame that uses only its centre area, filled by the
// inner panel `panelCenter`. Every open box but the conversion offer plays the level-up and
// new-hero celebrations when the bus asks for them. A box closes with the base's trigger, then
// the 0.35 s fade and shrink, then its disposal; once closing, its buttons do nothing.
class wMsgBoxBase : public wFrame {
public:
    static constexpr double LEVEL_UP_ANIM = 901258;
    static constexpr double NEW_VELKIN_ANIM = 901257;

    using Args = wMsgBoxBaseArgs;
    std::string className() const override { return "wMsgBoxBase"; }
    static std::shared_ptr<wMsgBoxBase> create(const norva::Params& params = nullptr)
    {
        return make<wMsgBoxBase>(params);
    }

    void buildUI(const Args&) { buildUI(); }
    void buildUI();
    void closeView() override;
    void dispose() override;
    norva::Value showLevelUp(norva::Args = {});
    norva::Value showNewVelKin(norva::Args = {});
    // The celebrations playing now.
    const std::vector<std::shared_ptr<AniDriver>>& celebrations() const { return m_celebrations; }

    // A button of the row: plays the click sound, posts its msgId (with the box's arguments) on
    // the bus and as a scene message {msgId, event, data}, then closes the box.
    virtual void onClickButton(norva::Event& event);

    std::shared_ptr<norva::Panel> panelCenter;
    std::vector<std::shared_ptr<norva::ButtonEx>> buttons;
    // Each button's picture, as its record gave it.
    std::vector<std::string> buttonTextures;

    static constexpr double BUTTON_ROW_H = 90;
    static constexpr double BUTTON_GAP = 30;

protected:
    void initInternal() override;
    void init(const norva::Params& params) override;
    // Copies a size given by the opener; a missing or zero one keeps the base's, with a warning.
    void takeSize(double w, double h);
    // The row of buttons centred in the band (x, y, w, h) of panelCenter. A box given no buttons
    // gets one that closes it (logged), so it can never stay up for good.
    void buildButtons(const norva::TablePtr& records, double x, double y, double w, double h);
    void pressButton(std::vector<norva::Value> busArgs);
    std::vector<norva::Value> m_msgIds;
    std::size_t m_pressed = 0;

private:
    void celebrate(double animId);
    void release(std::shared_ptr<AniDriver> driver);
    std::vector<std::shared_ptr<AniDriver>> m_celebrations;
};

} // namespace velkin
