#pragma once

#include "norva/layout/BoxLayout.h"

namespace norva {

// A box layout that starts as a column.
class VBoxLayout : public BoxLayout {
public:
    std::string className() const override { return "VBoxLayout"; }
    static std::shared_ptr<VBoxLayout> create(const Params& params = nullptr)
    {
        return make<VBoxLayout>(params);
    }

protected:
    void initInternal(const Params& params) override;
};

} // namespace norva
