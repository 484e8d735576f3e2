#pragma once

#include "norva/display/Sprite.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <optional>
#include <string>

namespace velkin {

// An attack-type badge: single or multiple targets, with a number.
class cBrand : public norva::Panel {
public:
    static constexpr double W = 100;
    static constexpr double H = 44;

    std::string className() const override { return "cBrand"; }
    static std::shared_ptr<cBrand> create(const norva::Params& params = nullptr) { return make<cBrand>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    // "t_multi.png" above 1, "t_single.png" at 1 or less, the empty picture for none.
    void setBrand(std::optional<double> n);
    void setText(const norva::Value& text);
    void dispose() override;

    std::shared_ptr<norva::Sprite> spriteBrand;
    std::shared_ptr<norva::TextLabelBmp> labelNumber;

protected:
    void initInternal() override;
    void createChildren() override;
};

} // namespace velkin
