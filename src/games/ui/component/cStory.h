#pragma once

#include "norva/display/Animation.h"
#include "norva/display/Group.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Component.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin {

// One speaker of a dialogue: a character picture in a 180 x 180 box with a name plate, and
// beside it a speech bubble whose text is revealed a character at a time. The right speaker
// mirrors the picture and the bubble across and puts the bubble on the picture's other side;
// its texts read normally. Built by the `direction` key (STORY_DIRECTION_LEFT or _RIGHT): a
// speaker made without it has no children. It has no touch handlers of its own.
class cStory : public norva::Component {
public:
    static constexpr double BOX_SIZE = 180;
    static constexpr double HEAD_SIZE = 240;
    static constexpr double BUBBLE_W = 406;
    static constexpr double BUBBLE_MIN_H = 124;
    static constexpr double BUBBLE_MARGIN = 15;
    static constexpr double TEXT_W = 350;
    static constexpr double TEXT_H = 80;
    static constexpr double POP_SECONDS = 0.1;
    static constexpr const char* PLACEHOLDER_HEAD = "games/r/ico/chr/1.png";

    std::string className() const override { return "cStory"; }
    static std::shared_ptr<cStory> create(const norva::Params& params = nullptr) { return make<cStory>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setDirection(int side);
    void setHead(const std::string& picture, const std::string& name);
    // Spools the text in the "story" style into the bubble, which pops up in 0.1 s.
    void setText(const std::string& text);
    void hideText();
    // The whole text at once.
    void stop();
    bool isBusy() const;
    bool isAnimRunning() const;

    int dir = 0;
    std::shared_ptr<norva::Group> boxHead;
    std::shared_ptr<norva::Sprite> spriteHead;
    std::shared_ptr<norva::Panel> panelName;
    std::shared_ptr<norva::TextLabel> labelName;
    std::shared_ptr<norva::Group> holder;
    std::shared_ptr<norva::Panel> panelText;
    std::shared_ptr<norva::TextLabel> labelText;
    std::shared_ptr<norva::Animation> anim;

    void dispose() override;

private:
    double bubbleScaleX() const;
};

} // namespace velkin
