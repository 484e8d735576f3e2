#pragma once

#include "norva/display/Sprite.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <functional>
#include <memory>
#include <string>

namespace velkin {

// The battle speed switch: "t_2X.png" at its left end, "t_1X.png" at its right, and a knob that
// covers the left end at speed 1 and the right end at speed 2. It never changes the speed
// itself: the knob's click goes to the handler its user registers.
class cSpeed : public norva::Panel {
public:
    static constexpr double W = 120;
    static constexpr double H = 44;
    static constexpr double KNOB_W = 60;
    static constexpr double KNOB_H = 50;
    static constexpr double KNOB_OUT = 4;
    static constexpr double CAPTION_W = 48;
    static constexpr double CAPTION_H = 30;

    std::string className() const override { return "cSpeed"; }
    static std::shared_ptr<cSpeed> create(const norva::Params& params = nullptr) { return make<cSpeed>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    // 1 or 2; any other value leaves the knob where it is (logged).
    void setSpeed(double n);
    int getSpeed() const { return m_speed; }
    using ClickHandler = std::function<void(const norva::Value& owner, norva::Event& e)>;
    void setButtonClick(ClickHandler handler, norva::Value owner = norva::Value());
    void updateLayout() override;
    void dispose() override;

    std::shared_ptr<norva::ButtonEx> buttonSpeed;
    std::shared_ptr<norva::Sprite> caption1x;
    std::shared_ptr<norva::Sprite> caption2x;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    int m_speed = 1;
    ClickHandler m_handler;
    norva::Value m_owner;
};

} // namespace velkin
