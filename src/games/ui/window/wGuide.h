#pragma once

#include "games/system/guide/GuideScriptData.h"
#include "games/ui/component/cStory.h"
#include "games/ui/window/wBase.h"
#include "norva/event/hammer/Hammer.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin {

class AniDriver;

// The tutorial overlay opened by "showArrow": it dims the view except a hole, shows a speaker
// bubble and an animated finger, and waits for the prescribed touches in the prescribed
// rectangles; then it resumes the paused script and disposes itself. Drawn above every other
// window (layer priority 990).
class wGuide : public wBase {
public:
    static constexpr int ARROW_UP = velkin::ARROW_UP;
    static constexpr int ARROW_DOWN = velkin::ARROW_DOWN;
    static constexpr int ARROW_LEFT = velkin::ARROW_LEFT;
    static constexpr int ARROW_RIGHT = velkin::ARROW_RIGHT;
    static constexpr int ID_ANIM_FINGER = 901274;
    static constexpr double BUBBLE_HALF_W = 300;
    static constexpr double BUBBLE_HALF_H = 120;
    static constexpr double FINGER_DX = 27;
    static constexpr double FINGER_DY = 41;
    static constexpr double PANEL_UPDATE_SECONDS = 1.0 / 30.0;

    std::string className() const override { return "wGuide"; }
    static std::shared_ptr<wGuide> create(const norva::Params& params = nullptr) { return make<wGuide>(params); }

    using Args = wGuideArgs;
    void buildUI(const Args& args);
    void updatePanelPos(double x, double y, double w, double h);
    // One touch against the current check point; true once the sequence is complete.
    bool hammerFunc(const std::string& kind, double x, double y);
    void dispose() override;

    double guideW = 100;
    double guideH = 100;
    double centerX = 0;
    double centerY = 0;
    std::string panelThemeName = "PanelBlack";
    std::shared_ptr<norva::Panel> panelLeft, panelRight, panelTop, panelBottom, panelCircle;
    std::shared_ptr<norva::Panel> panelTouch;
    std::shared_ptr<norva::hammer::Hammer> layerHammer;
    std::shared_ptr<cStory> story;
    std::shared_ptr<AniDriver> arrowDriver;
    std::shared_ptr<norva::Animation> fingerAnim;
    norva::TablePtr checkPoints = norva::Table::make();
    std::size_t curStep = 1;

private:
    // The overlay cannot show where to touch: it stops the script that opened it, so later
    // tutorials can run, and goes away 3 frames later.
    void failOpen(const char* why);
    void buildPanels(double x, double y, double w, double h);
    void buildBubble(const norva::TablePtr& record);
    void buildFinger(const norva::TablePtr& record, double w, double h);
    void onGesture(norva::Event& e);
    bool m_timerStopped = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Registers the tutorial's two window classes ("wGuide", "wStoryNew") with the openers.
void registerGuideWindows();

} // namespace velkin
