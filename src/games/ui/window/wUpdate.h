#pragma once

#include "games/ui/window/wBase.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/util/MsgHandler.h"

#include <memory>
#include <string>

namespace velkin {

// The update scene's progress screen: "%s %d/%d" of the updater's text and counts on every
// "refreshUpdate" (it is on the bus from its construction), and a skip button that opens the
// splash, reading "继续" once every file is done.
class wUpdate : public wBase, public norva::MsgHandler {
public:
    static constexpr double ROW_H = 80;
    static constexpr double SKIP_W = 100;
    static constexpr const char* SKIP_TEXT = "跳过";
    static constexpr const char* DONE_TEXT = "继续";

    using Args = wUpdateArgs;
    std::string className() const override { return "wUpdate"; }
    static std::shared_ptr<wUpdate> create(const norva::Params& params = nullptr) { return make<wUpdate>(params); }

    void buildUI(const Args&);
    norva::Value updateUI(norva::Args = {});
    void onClickSkip();
    void dispose() override;

    // The progress text and whether the skip button reads "继续".
    static std::string progressText(const std::string& info, double current, double total);
    static bool isDone(double current, double total);

    std::shared_ptr<norva::Panel> panelFull;
    std::shared_ptr<norva::TextLabel> progressInfo;
    std::shared_ptr<norva::ButtonEx> buttonSkip;

protected:
    void init(const norva::Params& params) override;

private:
    bool m_leaving = false;
};

} // namespace velkin
