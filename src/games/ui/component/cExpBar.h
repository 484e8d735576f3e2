#pragma once

#include "games/ui/component/GameBar.h"
#include "norva/display/TextLabel.h"
#include "norva/display/TextLabelBmp.h"

#include <memory>
#include <string>

namespace velkin {

// An experience bar with, when its theme names a digit strip, one centred row 400 points wide of
// the current value, an added-experience text and "/" with the maximum. It never shows the
// progress bar's own value text.
class cExpBar : public GameBar {
public:
    static constexpr double ROW_W = 400;
    static constexpr int TEXT_ADDED = 34;

    std::string className() const override { return "cExpBar"; }
    static std::shared_ptr<cExpBar> create(const norva::Params& params = nullptr) { return make<cExpBar>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setValue(double current, double max);
    void setAddExp(double amount);
    void updateDisplay() override;
    void updateLayout() override;
    void dispose() override;

    std::shared_ptr<norva::TextLabelBmp> lblCur;
    std::shared_ptr<norva::TextLabel> lblAdd;
    std::shared_ptr<norva::TextLabelBmp> lblMax;

protected:
    void initInternal() override;
    void createChildren() override;
};

} // namespace velkin
