#pragma once

#include "norva/display/Sprite.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>

namespace velkin {

// A level button of the world map with, while it has collectable gold, a bubble holding the
// gold above it.
class cLevelChoose : public norva::ButtonEx {
public:
    static constexpr double BUBBLE_W = 78;
    static constexpr double BUBBLE_H = 82;
    static constexpr double GOLD_W = 56;
    static constexpr double GOLD_H = 52;

    std::string className() const override { return "cLevelChoose"; }
    static std::shared_ptr<cLevelChoose> create(const norva::Params& params = nullptr)
    {
        return make<cLevelChoose>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void createGold();
    void disposeGold();
    void dispose() override;

    bool hasGold = false;
    std::shared_ptr<norva::Sprite> bubble;
    std::shared_ptr<norva::Sprite> gold;
};

} // namespace velkin
