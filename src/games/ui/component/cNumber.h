#pragma once

#include "norva/display/Sprite.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/Component.h"
#include "norva/gui/Panel.h"
#include "platform/Timer.h"

#include <memory>
#include <optional>
#include <string>

namespace velkin {

// An icon beside a themed panel holding a number in the theme's digit strip. A rolling set
// moves the shown number toward its target in steps of a fifth of the distance (at least 2,
// never past it) every 0.05 s on a timer taken from the pool "cTimer"; the timer keeps firing at
// the target until an immediate set stops it or the number is disposed, when it goes back to
// the pool with no listener left on it.
class cNumber : public norva::Component {
public:
    static constexpr double STEP_SECONDS = 0.05;
    static constexpr double ICON_OUTSET = 12;
    static constexpr double LABEL_RIGHT_INSET = 8;
    static constexpr const char* TIMER_POOL = "cTimer";

    std::string className() const override { return "cNumber"; }
    static std::shared_ptr<cNumber> create(const norva::Params& params = nullptr) { return make<cNumber>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    // The text unchanged; a number as its decimal text.
    void setText(const norva::Value& text);
    void setValue(bool immediate, double value, std::optional<double> max = std::nullopt);
    // One step of the roll (what each firing of the timer does).
    void step();
    bool isRolling() const;
    const std::string& shownText() const;

    void updateLayout() override;
    void dispose() override;

    std::shared_ptr<norva::Panel> panel;
    std::shared_ptr<norva::Sprite> icon;
    std::shared_ptr<norva::TextLabelBmp> labelContent;
    double value1 = 0;
    std::optional<double> value2;
    std::optional<double> viewValue;
    std::shared_ptr<plat::Timer> timer;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    void showValue();
    void startRolling();
    void releaseTimer();
};

} // namespace velkin
