#pragma once

#include "games/ui/window/wFrame.h"
#include "norva/display/Sprite.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>

namespace velkin {

// The full-screen frame: the frame over the whole view with a top strip, a title plate and a
// close button. The close button closes without the close trigger.
class wFull : public wFrame {
public:
    using Args = wFullArgs;
    std::string className() const override { return "wFull"; }
    static std::shared_ptr<wFull> create(const norva::Params& params = nullptr)
    {
        return make<wFull>(params);
    }

    void buildUI(const Args&) { buildUI(); }
    void buildUI();
    // Shows the skin picture of that name on the title plate.
    void setTitle(const std::string& picture);
    void onClickButtonClose(norva::Event& e);
    void dispose() override;

    std::string _titlePng;
    double _titlePngW = 0, _titlePngH = 0, _titlePngX = 0, _titlePngY = 0;
    double topBgX = 0, topBgY = 0, topBgW = 0, topBgH = 0;
    double titleX = 0, titleY = 0, titleW = 0, titleH = 0;
    double closeBgX = 0, closeBgY = 0, closeBgW = 0, closeBgH = 0;
    double closeX = 0, closeY = 0, closeW = 0, closeH = 0;

    std::shared_ptr<norva::Panel> panelTitle;
    std::shared_ptr<norva::Sprite> spriteTitle;
    std::shared_ptr<norva::Sprite> spriteButtonBg;
    std::shared_ptr<norva::ButtonEx> buttonClose;

protected:
    void initInternal() override;
};

} // namespace velkin
