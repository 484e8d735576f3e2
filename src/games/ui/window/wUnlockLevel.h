#pragma once

#include "games/ui/window/wDialog.h"
#include "norva/display/TextLabel.h"

#include <memory>
#include <string>

namespace velkin {

// The chapter unlock dialog: what the chapter still needs in stars and what it costs to open at
// once. "I see" closes it; unlock asks the server to sell the chapter (the server takes the
// chapter's price itself) and closes at once, before the answer. The shared store row is left
// as the data set gives it.
class wUnlockLevel : public wDialog {
public:
    static constexpr const char* PICTURE = "games/r/new/pnl_level_unlock.png";
    static constexpr const char* KOWN_PICTURE = "games/r/new/t_kown.png";
    static constexpr const char* UNLOCK_PICTURE = "games/r/new/t_unlock.png";
    static constexpr double PICTURE_W = 538;
    static constexpr double PICTURE_H = 404;
    static constexpr double LABEL_W = 170;
    static constexpr double LABEL_H = 90;
    static constexpr double BUTTON_W = 178;
    static constexpr double BUTTON_H = 74;
    static constexpr double BUTTON_GAP = 30;
    static constexpr double TEXT_SIZE = 22;

    using Args = wUnlockLevelArgs;
    std::string className() const override { return "wUnlockLevel"; }
    static std::shared_ptr<wUnlockLevel> create(const norva::Params& params = nullptr)
    {
        return make<wUnlockLevel>(params);
    }

    void buildUI(const Args& args);
    void onClickKown();
    void onClickUnlock();
    void dispose() override;

    double missionId = 0;
    double Price = 0;
    std::shared_ptr<norva::Sprite> spritePicture;
    std::shared_ptr<norva::TextLabel> labelStar;
    std::shared_ptr<norva::TextLabel> labelPrice;
    std::shared_ptr<norva::ButtonEx> kownButton;
    std::shared_ptr<norva::ButtonEx> unlockButton;

protected:
    void initInternal() override;
};

} // namespace velkin
