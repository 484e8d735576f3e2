#pragma once

#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norvaExt/component/EditBox.h"

#include <memory>
#include <string>

namespace velkin {

// The text field of the login and account forms: an edit box with a caption picture 20 points
// to its left and a tip label 20 points to its right, both outside the box and moving with it.
// getText gives the real text, also while it is shown masked.
class cLoginEdit : public norva::EditBox {
public:
    static constexpr double SIDE_W = 164;
    static constexpr double SIDE_H = 32;
    static constexpr double GAP = 20;
    static constexpr double TIP_SIZE = 18;

    std::string className() const override { return "cLoginEdit"; }
    static std::shared_ptr<cLoginEdit> create(const norva::Params& params = nullptr)
    {
        return make<cLoginEdit>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setSpriteLabel(const std::string& file);
    void setTip(const std::string& text);
    void updateLayout() override;
    void dispose() override;

    std::shared_ptr<norva::Sprite> spriteLabel;
    std::shared_ptr<norva::TextLabel> labelTip;

protected:
    void createChildren() override;
};

} // namespace velkin
