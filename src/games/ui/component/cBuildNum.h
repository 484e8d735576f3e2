#pragma once

#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Component.h"

#include <memory>
#include <string>

namespace velkin {

// The number badge of a build base: a small background picture with the base's number over its
// upper part.
class cBuildNum : public norva::Component {
public:
    static constexpr double BG_W = 36;
    static constexpr double BG_H = 42;
    static constexpr double NUMBER_SIZE = 50;
    static constexpr double NUMBER_X = -5;
    static constexpr double NUMBER_Y = -10;
    static constexpr const char* BG_PICTURE = "build_bg.png";

    std::string className() const override { return "cBuildNum"; }
    static std::shared_ptr<cBuildNum> create(const norva::Params& params = nullptr)
    {
        return make<cBuildNum>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    // Shows n as its decimal text.
    void setNum(double n);

    std::shared_ptr<norva::Sprite> bg;
    std::shared_ptr<norva::TextLabel> number;

protected:
    void createChildren() override;
};

} // namespace velkin
