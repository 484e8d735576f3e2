#pragma once

#include "games/ui/component/cLifeBar.h"
#include "games/ui/component/cStateBase.h"
#include "norva/display/TextLabelBmp.h"
#include "platform/Timer.h"

namespace velkin {

// The power box: a life bar of current against maximum power and the countdown to the next
// restore. Below the maximum a 1 s timer counts the base info's `powerNextTime` down; at zero it
// asks the server for the restore, starts the next period and adds the restore to the power,
// never past the maximum. From the maximum on the box is full and does not count.
class cStateProgress : public cStateBase {
public:
    static constexpr double BOX_W = 248;
    static constexpr double BAR_W = 144;
    static constexpr double BAR_H = 38;
    static constexpr double TIME_W = 84;
    static constexpr double TIME_H = 26;

    std::string className() const override { return "cStateProgress"; }
    static std::shared_ptr<cStateProgress> create(const norva::Params& params = nullptr)
    {
        return make<cStateProgress>(params);
    }

    void refreshValues() override;
    void updateLayout() override;
    // One firing of the countdown.
    void tick();
    bool isCounting() const { return timer && timer->isBusy(); }
    void dispose() override;

    std::shared_ptr<cLifeBar> progressBar;
    std::shared_ptr<norva::Panel> panelTime;
    std::shared_ptr<norva::TextLabelBmp> lblTime;
    std::shared_ptr<plat::Timer> timer;

protected:
    void createChildren() override;
};

double powerRestoreTime();
double powerRestoreValue();

} // namespace velkin
