#pragma once

#include "games/ui/component/cStateBase.h"
#include "norva/display/TextLabelBmp.h"

namespace velkin {

// A resource box with one number (gold or diamonds), shown at once as its decimal text.
class cState : public cStateBase {
public:
    static constexpr double CHAR_SPACING = -4;

    std::string className() const override { return "cState"; }
    static std::shared_ptr<cState> create(const norva::Params& params = nullptr) { return make<cState>(params); }

    void refreshValues() override;
    void updateLayout() override;
    void dispose() override;

    double value = 0;
    std::shared_ptr<norva::TextLabelBmp> lblContent;

protected:
    void createChildren() override;
};

} // namespace velkin
