#pragma once

#include "games/ui/window/CDKeyCapture.h"
#include "games/ui/window/wFrame.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/ext/ButtonEx.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velkin {

// The endless mode's result: the waves reached, Share (a picture of the screen without the
// Share button, written under the work root's "photo" folder and handed to the platform's share
// call) and a close button back to the level selection. While a picture is being taken Close and
// Share do nothing; a capture that fails or does not come ends that state with a logged reason.
class wGameFireModeOver : public wFrame {
public:
    static constexpr const char* SHARE_CAPTION = "挑战无尽模式";
    static constexpr int CAPTURE_FRAME_WAIT = 10;

    std::string className() const override { return "wGameFireModeOver"; }
    static std::shared_ptr<wGameFireModeOver> create(const norva::Params& params = nullptr)
    {
        return make<wGameFireModeOver>(params);
    }

    using Args = wGameFireModeOverArgs;
    void buildUI(const Args& args);
    void dispose() override;

    void onClickButtonClose();
    void onClickShare();
    norva::Value onDisposeBattle(norva::Args);
    // "/velkin-share-<local date and time>.png".
    static std::string shareFileName(std::int64_t unixSeconds);
    // The share text: one of the endless mode's texts with the waves in it.
    static std::string shareText(double waves);

    double bo = 0;
    bool isInCamera = false;
    std::shared_ptr<norva::TextLabelBmp> labelBo;
    std::shared_ptr<norva::ButtonEx> buttonClose;
    std::shared_ptr<norva::ButtonEx> btnShare;

protected:
    void initInternal() override;
    void init(const norva::Params& params) override;

private:
    void shared(bool ok, const std::string& path);
    CDKeyCapture m_capture{CDKeyCapture::Options{"wGameFireModeOver", &wGameFireModeOver::shareFileName,
                                                 CAPTURE_FRAME_WAIT}};
};

} // namespace velkin
