#pragma once

#include "games/_SceneBase.h"

namespace norva {
class View;
}

namespace velkin {

// The title scene: a full-screen background, the login music, and the title window 40 frames
// after the start.
class SceneMainMenu : public SceneBase_ {
public:
    static constexpr const char* BACKGROUND = "games/r/img/ui/bg_splash.png";
    static constexpr int MAIN_WINDOW_DELAY_FRAMES = 40;
    static constexpr int ID_SRC_SOUND_BG_LOGIN = 2001;

    std::string className() const override { return "SceneMainMenu"; }
    void onCreate(const norva::Params& params) override;
    void onStart() override;
    void onResume() override;
    void onPause() override;

    const std::shared_ptr<norva::View>& view() const { return m_view; }

private:
    std::shared_ptr<norva::View> m_view;
};

} // namespace velkin
