#pragma once

#include "norva/layout/BoxLayout.h"

namespace norva {

// A box layout that starts as a row.
class HBoxLayout : public BoxLayout {
public:
    std::string className() const override { return "HBoxLayout"; }
    static std::shared_ptr<HBoxLayout> create(const Params& params = nullptr)
    {
        return make<HBoxLayout>(params);
    }

protected:
    void initInternal(const Params& params) override;
};

} // namespace norva
