#pragma once

#include "games/ui/component/cStory.h"
#include "games/ui/window/wBase.h"
#include "norva/gui/Panel.h"
#include "norva/util/MsgHandler.h"

#include <memory>
#include <string>

namespace velkin {

// The story dialogue of a mission: two speakers slide in from the edges and speak in bubbles;
// each tap asks the game server for the next story step, which arrives as MSG_NEXT_STORY. The
// empty step ends the dialogue: "storyEnd" is posted, the callback is called and the speakers
// slide out before the window goes.
class wStoryNew : public wBase, public norva::MsgHandler {
public:
    static constexpr double SPEAKER_Y = 280;
    static constexpr double LEFT_OUT_X = -300;
    static constexpr double LEFT_IN_X = 90;
    static constexpr double RIGHT_OUT_DX = 50;   // past VIEW_W
    static constexpr double RIGHT_IN_DX = -270;  // from VIEW_W
    static constexpr double SLIDE_SECONDS = 0.2;
    static constexpr double CLOSE_SECONDS = 0.4;
    static constexpr double SPEED_UP = 100;

    std::string className() const override { return "wStoryNew"; }
    static std::shared_ptr<wStoryNew> create(const norva::Params& params = nullptr)
    {
        return make<wStoryNew>(params);
    }

    using Args = wStoryNewArgs;
    void buildUI(const Args& args);
    // A story line {cmd, p1, p2, p3, p4}, or nothing at the end of the story.
    norva::Value nextMsg(norva::Args args);
    void setHead(const std::string& side, const std::string& picture, const std::string& name,
                 const std::string& text);
    void onClickPanel();
    void closeView() override;
    void dispose() override;

    std::string bgThemeName = "PanelBlack";
    norva::Value missionID;
    norva::Value storyState;
    norva::Value callback;
    std::shared_ptr<norva::Panel> panelBg;
    std::shared_ptr<cStory> storyLeft;
    std::shared_ptr<cStory> storyRight;
    std::string leftHead;
    std::string rightHead;
    std::string dir;
    std::shared_ptr<norva::Animation> panelAnim;
    bool waitServer = false;
    bool isClose = false;

protected:
    void init(const norva::Params& params) override;

private:
    std::shared_ptr<cStory> speaker(const std::string& side) const;
};

} // namespace velkin
