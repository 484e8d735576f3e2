/*
 * A button subclass that keeps hold of its two picture sprites so that their files can be changed
 * once the card is built.
 */
#pragma once

#include "norva/display/Sprite.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>

namespace velkin {

// A tip card: a big icon over a caption picture; a tap is the button's click.
class cTip : public norva::ButtonEx {
public:
    // The heights share one column: 10 above the icon, 96, a gap of 4, 40 for the caption and 10
    // below make 160. A change to any of them is taken up by the gap.
    static constexpr double W = 180;
    static constexpr double H = 160;
    static constexpr double ICON_SIZE = 96;
    static constexpr double TEXT_W = 160;
    static constexpr double TEXT_H = 40;

    std::string className() const override { return "cTip"; }
    static std::shared_ptr<cTip> create(const norva::Params& params = nullptr) { return make<cTip>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setSpriteIcon(const std::string& file);
    void setSpriteText(const std::string& file);
    void dispose() override;

    std::shared_ptr<norva::Sprite> spriteIcon;
    std::shared_ptr<norva::Sprite> spriteText;

protected:
    void initInternal() override;
    void createChildren() override;
};

} // namespace velkin
