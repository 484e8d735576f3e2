#pragma once

#include "games/ui/window/CDKeyCapture.h"
#include "games/ui/window/wFrame.h"

#include "norva/gui/ext/ButtonEx.h"

#include <memory>

namespace velkin {

// The gift code won in the lottery: three lines around the code (shown as plain text) and the
// receive button, which saves a picture of the window under "photo/" (the button hidden for the
// picture), then closes and says so in a toast. One capture at a time; a capture that fails
// brings the button back and leaves the window open.
class wCDKey : public wFrame {
public:
    static constexpr int TEXT_TOP = 54;
    static constexpr int TEXT_CODE = 55;
    static constexpr int TEXT_BOTTOM = 56;
    static constexpr int TEXT_SAVED = 57;
    static constexpr double TOAST_SECONDS = 3;

    using Args = wCDKeyArgs;
    std::string className() const override { return "wCDKey"; }
    static std::shared_ptr<wCDKey> create(const norva::Params& params = nullptr) { return make<wCDKey>(params); }

    void buildUI(const Args& args);
    void onGetClick();
    void dispose() override;

    bool capturing() const { return m_capture.busy(); }
    // The last picture written ("" before).
    const std::string& savedPath() const { return m_saved; }

    std::shared_ptr<norva::ButtonEx> buttonReceive;

protected:
    void initInternal() override;

private:
    void captured(bool ok, const std::string& path);
    CDKeyCapture m_capture;
    std::string m_saved;
};


} // namespace velkin
