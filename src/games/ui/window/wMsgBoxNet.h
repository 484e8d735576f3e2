#pragma once

#include "games/ui/window/wMsgBoxBase.h"
#include "norva/display/SpriteSheet.h"
#include "norva/display/TextLabel.h"

#include <memory>
#include <string>

namespace velkin {

// The network waiting box: a spinner beside text 116 over text 117. It opens with its frame
// hidden (the background still takes every touch) and no animation; "showConnNet" shows the
// frame, "closeConnNetWindow" disposes it at once. Nothing in the game opens it.
class wMsgBoxNet : public wMsgBoxBase {
public:
    static constexpr double SPIN = 66;
    static constexpr int SPIN_FRAMES = 12;
    static constexpr double SPIN_SECONDS = 0.1;
    // The spinner's own sheet: the loading screen's "loading.png" is its caption picture.
    static constexpr const char* SPINNER_SHEET = "loading_net.png";

    using Args = wMsgBoxNetArgs;
    std::string className() const override { return "wMsgBoxNet"; }
    static std::shared_ptr<wMsgBoxNet> create(const norva::Params& params = nullptr)
    {
        return make<wMsgBoxNet>(params);
    }

    void buildUI(const Args&);
    norva::Value showConnNet(norva::Args = {});
    norva::Value closeConnNetWindow(norva::Args = {});
    void dispose() override;

    std::shared_ptr<norva::TextLabel> labelTitle;
    std::shared_ptr<norva::TextLabel> labelText;
    std::shared_ptr<norva::SpriteSheet> spinner;

protected:
    void initInternal() override;
    void init(const norva::Params& params) override;
};

} // namespace velkin
