#pragma once

#include "norva/gui/ext/RadioButton.h"

#include <memory>
#include <string>

namespace velkin {

// A radio button with its own active look: an active skin that may have a size of its own
// (activeTextureSize, centred at even offsets, drawn over everything else), and while active a
// second background picture (skin2) and the active colours. The tab window's tab buttons and the
// sort filter's items.
class cFilterItem : public norva::RadioButton {
public:
    std::string className() const override { return "cFilterItem"; }
    static std::shared_ptr<cFilterItem> create(const norva::Params& params = nullptr)
    {
        return make<cFilterItem>(params);
    }

protected:
    void createActiveComponent() override;
    void placeActiveComponent() override;
    void updateActiveDisplay(bool visible) override;
};

} // namespace velkin
