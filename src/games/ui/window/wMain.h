#pragma once

#include "games/ui/window/wBase.h"
#include "norva/gui/Button.h"
#include "norva/util/MsgHandler.h"
#include "norvaExt/component/EditBox.h"

#include <memory>
#include <string>
#include <vector>

namespace velkin {

// The title window: the Start button, which leads into the game through the title's Start
// (`titleStart`), the demo marks of a demo build, and a hidden developer box: three invisible
// corner buttons consume the tap table from its end, and the invisible code box's text, read
// when Start is tapped, can switch the tutorial off ("qolmut") or open the endless mode without
// its level rule ("feknor") for the rest of the run. On "updateLogin" (the login window saved
// the account) it logs in to the remote login server 0.5 s later.
class wMain : public wBase, public norva::MsgHandler {
public:
    static constexpr double START_W = 354;
    static constexpr double START_H = 154;
    static constexpr double START_BOTTOM = 30;
    static constexpr double DEMO_W = 397;
    static constexpr double DEMO_H = 165;
    static constexpr double GM_W = 276;
    static constexpr double GM_H = 98;
    static constexpr double CODE_W = 200;
    static constexpr double CODE_H = 40;
    static constexpr double CODE_BOTTOM = 300;
    static constexpr double LOGIN_DELAY = 0.5;
    static constexpr const char* UNLOCK_TABLE = "MT2,ZY8,HH7,WE6,SQ0,EV2,OG5,QS9";
    static constexpr const char* CODE_NO_GUIDE = "qolmut";
    static constexpr const char* CODE_FIRE_FOR_FREE = "feknor";

    std::string className() const override { return "wMain"; }
    static std::shared_ptr<wMain> create(const norva::Params& params = nullptr) { return make<wMain>(params); }

    using Args = wMainArgs;
    void buildUI(const Args& args);
    void onClickButtonStart();
    void onGMBtnClick(const std::string& name);
    norva::Value updateLogin(norva::Args args);
    void dispose() override;

    // The developer code's switch, or nothing for any other text (the exact text only).
    static bool* switchOfCode(const std::string& text);

    std::shared_ptr<norva::Button> buttonStart;
    std::vector<std::shared_ptr<norva::Button>> gmButtons;
    std::shared_ptr<norva::EditBox> editCode;
    std::vector<std::string> unLockTable;

protected:
    void init(const norva::Params& params) override;

private:
    std::shared_ptr<norva::Button> makeButton(const char* theme, double x, double y, double w, double h);
    void checkCode(const std::string& text);
    void login();
    bool m_started = false;
};

} // namespace velkin
