#pragma once

#include "games/ui/window/wDialog.h"
#include "norva/display/TextLabel.h"

#include <memory>
#include <string>

namespace velkin {

// The help dialog: a title line, a separator and four lines of the text table, one under the
// other; only the dialog's close button.
class wHelp : public wDialog {
public:
    static constexpr double TEXT_W = 500;

    using Args = wHelpArgs;
    std::string className() const override { return "wHelp"; }
    static std::shared_ptr<wHelp> create(const norva::Params& params = nullptr)
    {
        return make<wHelp>(params);
    }

    void buildUI(const Args&);
    void dispose() override;

    std::shared_ptr<norva::TextLabel> labelTitle;
    std::shared_ptr<norva::Sprite> spriteLine;
    std::shared_ptr<norva::TextLabel> labelQQ;
    std::shared_ptr<norva::TextLabel> labelMid1;
    std::shared_ptr<norva::TextLabel> labelMid2;
    std::shared_ptr<norva::TextLabel> labelEMail;

protected:
    void initInternal() override;
};

} // namespace velkin
