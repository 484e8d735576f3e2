#pragma once

#include "games/ui/window/wFrame.h"
#include "norva/display/Sprite.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>

namespace velkin {

// The centred dialog: the frame with a top strip, a close button, a title plate of one of two
// kinds and an inner panel filling the centre area. The close button closes without the close
// trigger. The title picture takes the size its kind's row gives it.
class wDialog : public wFrame {
public:
    using Args = wDialogArgs;
    std::string className() const override { return "wDialog"; }
    static std::shared_ptr<wDialog> create(const norva::Params& params = nullptr)
    {
        return make<wDialog>(params);
    }

    struct TitleKind {
        const char* theme;
        double plateX, plateY, plateW, plateH;
        double pictureX, pictureY, pictureW, pictureH;
    };
    // Kind 1 and kind 2; any other kind is drawn as kind 1 (logged).
    static const TitleKind& titleKind(double kind);

    void buildUI(const Args&) { buildUI(); }
    void buildUI();
    void setTitle(const std::string& picture);
    // The plate of the kind in the top area (the parent is not used: the plate always goes there).
    void buildTitle(const std::shared_ptr<norva::Component>& parent, double kind);
    void onClickButtonClose(norva::Event& e);
    void dispose() override;

    std::string _titlePng;
    double _titleType = 1;
    double topBgX = 0, topBgY = 0, topBgW = 0, topBgH = 0;
    double closeBgX = 0, closeBgY = 0, closeBgW = 0, closeBgH = 0;
    double closeX = 0, closeY = 0, closeW = 0, closeH = 0;

    std::shared_ptr<norva::Panel> panelCenter;
    std::shared_ptr<norva::Panel> panelTitle;
    std::shared_ptr<norva::Sprite> spriteTitleText;
    std::shared_ptr<norva::Sprite> spriteButtonBg;
    std::shared_ptr<norva::ButtonEx> buttonClose;

protected:
    void initInternal() override;
};

} // namespace velkin
