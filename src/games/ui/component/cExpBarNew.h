#pragma once

#include "games/ui/component/GameBar.h"

#include <memory>
#include <string>

namespace velkin {

// An experience bar whose value text (the progress bar's own, when the theme enables it) says
// what is left to the next level (text 38 with max - current, both rounded down).
class cExpBarNew : public GameBar {
public:
    static constexpr int TEXT_LEFT = 38;

    std::string className() const override { return "cExpBarNew"; }
    static std::shared_ptr<cExpBarNew> create(const norva::Params& params = nullptr)
    {
        return make<cExpBarNew>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setValue(double current, double max);
    void updateDisplay() override;

    double current = 0;
    double max = 0;

protected:
    void initInternal() override;
    void createChildren() override;
};

} // namespace velkin
