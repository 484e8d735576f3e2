#pragma once

#include "games/ui/window/wDialog.h"

#include <memory>
#include <string>

namespace velkin {

// A promotion dialog nothing in the game builds: a line of promotion text and a download button
// that only clicks.
class wPush : public wDialog {
public:
    static constexpr const char* PROMOTION_TEXT = "新英雄限时登场，下载新版即可体验！";
    static constexpr const char* DOWNLOAD_TEXT = "下载";

    using Args = wPushArgs;
    std::string className() const override { return "wPush"; }
    static std::shared_ptr<wPush> create(const norva::Params& params = nullptr) { return make<wPush>(params); }

    void buildUI(const Args&);
    void dispose() override;

    std::shared_ptr<norva::TextLabel> labelText;
    std::shared_ptr<norva::ButtonEx> buttonDownload;

protected:
    void initInternal() override;
};

} // namespace velkin
