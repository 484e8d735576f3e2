#pragma once

#include "games/ui/window/wFull.h"
#include "norva/display/TextLabelBmp.h"

#include <memory>
#include <string>

namespace velkin {

// The mode choice the hub's "level" key opens: the level button opens the level grid, the
// endless button the endless mode's introduction, whose Enter works once more than eight levels
// lead the level list open (or with the developer switch). Under each button its number: the
// last level of that run, the best endless wave. It stays open under what it opened.
class wModeChoose : public wFull {
public:
    static constexpr const char* UID = "UI_MODE_CHOOSE";
    static constexpr const char* PICTURE = "games/r/new/mode_choose.png";
    static constexpr const char* LEVEL_PICTURE = "games/r/new/btn_mode_level.png";
    static constexpr const char* FIRE_PICTURE = "games/r/new/btn_mode_fire.png";
    static constexpr double BUTTON_W = 389;
    static constexpr double BUTTON_H = 116;
    static constexpr double BUTTON_GAP = 50;
    static constexpr double NUMBER_H = 40;

    using Args = wModeChooseArgs;
    std::string className() const override { return "wModeChoose"; }
    static std::shared_ptr<wModeChoose> create(const norva::Params& params = nullptr)
    {
        return make<wModeChoose>(params);
    }

    void buildUI(const Args& args);
    void onClickLevel();
    void onClickFire();
    void dispose() override;

    int maxLevelIndex = 1;
    double maxLevel = 0;
    std::shared_ptr<norva::Sprite> spriteMode;
    std::shared_ptr<norva::ButtonEx> buttonLevel;
    std::shared_ptr<norva::ButtonEx> buttonFire;
    std::shared_ptr<norva::TextLabelBmp> labelLevel;
    std::shared_ptr<norva::TextLabelBmp> labelWave;

protected:
    void initInternal() override;
};

} // namespace velkin
