#pragma once

#include "games/ui/window/wBase.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/util/MsgHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace velkin {

// The tip strip: every "addTip" text of the bus as a line at the bottom of a band across the top
// of the view (its top 50 points above the view), older lines moving up, at most six. A line
// grows in, settles, holds for 4 s and fades out in 2 s (6.3 s in all), then leaves the list.
class wTip : public wBase, public norva::MsgHandler {
public:
    static constexpr double BAND_TOP = -50;
    static constexpr double BAND_H = 210;
    static constexpr double LINE_H = 35;
    static constexpr std::size_t MAX_LINES = 6;

    using Args = wTipArgs;
    std::string className() const override { return "wTip"; }
    static std::shared_ptr<wTip> create(const norva::Params& params = nullptr) { return make<wTip>(params); }

    void buildUI(const Args&);
    // A text (any other value in its text form; nothing skipped) as the newest line.
    void addTip(const norva::Value& text);
    norva::Value onAddTip(norva::Args args);
    void dispose() override;

    struct Line {
        std::shared_ptr<norva::TextLabel> label;
        std::shared_ptr<norva::Animation> anim;
    };
    // The lines shown, oldest first.
    std::vector<Line> tipTexts;
    std::shared_ptr<norva::Sprite> spriteDemo;
    std::shared_ptr<norva::TextLabel> labelDemo;

protected:
    void init(const norva::Params& params) override;

private:
    void placeLines();
    void lineEnded(const std::shared_ptr<norva::TextLabel>& label);
};

} // namespace velkin
