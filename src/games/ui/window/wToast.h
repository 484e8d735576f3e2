#pragma once

#include "games/ui/window/wBase.h"
#include "norva/display/TextLabel.h"

#include <memory>
#include <string>

namespace velkin {

// A short text centred on a point of the view for a given time; no animation, no listeners. A
// toast without seconds, or with negative ones, goes on the next frame.
class wToast : public wBase {
public:
    static constexpr double LABEL_W = 360;
    static constexpr double LABEL_H = 100;

    using Args = wToastArgs;
    std::string className() const override { return "wToast"; }
    static std::shared_ptr<wToast> create(const norva::Params& params = nullptr)
    {
        return make<wToast>(params);
    }

    void buildUI(const Args& args);
    void dispose() override;

    std::shared_ptr<norva::TextLabel> label;
    bool isDispose = false;
};

} // namespace velkin
