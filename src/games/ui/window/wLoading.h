#pragma once

#include "games/ui/window/wBase.h"
#include "norva/display/Sprite.h"
#include "norva/util/MsgHandler.h"

#include <array>
#include <memory>
#include <string>

namespace velkin {

// The loading screen of the hub and battle scenes: the splash picture, the loading caption and
// three dots that grow in turn for as long as it is up; gone at once on "closeLoading".
class wLoading : public wBase, public norva::MsgHandler {
public:
    static constexpr double CAPTION_W = 150;
    static constexpr double CAPTION_H = 50;
    static constexpr double CAPTION_DX = -50;
    static constexpr double CAPTION_DY = -100;
    static constexpr double DOT = 20;
    static constexpr double DOT_GAP = 10;
    static constexpr double DOT_SECONDS = 0.15;

    using Args = wLoadingArgs;
    std::string className() const override { return "wLoading"; }
    static std::shared_ptr<wLoading> create(const norva::Params& params = nullptr)
    {
        return make<wLoading>(params);
    }

    void buildUI(const Args&);
    norva::Value closeLoading(norva::Args = {});
    void dispose() override;

    std::shared_ptr<norva::Sprite> spriteBg;
    std::shared_ptr<norva::Sprite> spriteLoading;
    std::array<std::shared_ptr<norva::Sprite>, 3> dots;
    std::shared_ptr<norva::Animation> dotsAnim;

protected:
    void init(const norva::Params& params) override;
};

} // namespace velkin
