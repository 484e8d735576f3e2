#pragma once

#include "games/ui/window/wMsgBoxBase.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"

#include <memory>
#include <string>
#include <vector>

namespace velkin {

// The generic box: a title picture of its title type above the frame, the message and a row of
// buttons. A button posts its msgId on the bus and as a scene message {msgId, event, data}, then
// closes the box; a button without an id only closes it.
class wMsgBox : public wMsgBoxBase {
public:
    static constexpr double TOP_BAND_H = 50;
    static constexpr double CONTENT_PADDING = 20;
    static constexpr double CONTENT_TEXT_SIZE = 28;
    static constexpr double LINE_SPACING = 10;

    struct TitlePicture {
        const char* picture;
        double w, h, dx, dy;
    };
    static const TitlePicture& titlePicture(double titleType);

    using Args = wMsgBoxArgs;
    std::string className() const override { return "wMsgBox"; }
    static std::shared_ptr<wMsgBox> create(const norva::Params& params = nullptr)
    {
        return make<wMsgBox>(params);
    }

    void buildUI(const Args& args);
    void dispose() override;

    std::shared_ptr<norva::Sprite> spriteTitle;
    std::shared_ptr<norva::TextLabel> labelTitle;
    std::shared_ptr<norva::TextLabel> labelContent;

protected:
    void initInternal() override;
};

} // namespace velkin
