#pragma once

#include "games/ui/component/cLoginEdit.h"
#include "games/ui/window/wBase.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <map>
#include <memory>
#include <string>

namespace velkin {

struct ServerAddr;

// The developer's server chooser, shown by the splash instead of the title under the launch
// value __run_develop_test__: the left button opens the title with the configured servers; the
// right one keeps the typed address (saved when it changed), points the login and game
// handlers at it and opens the title. The typed text only ever becomes the host of those
// addresses. No sounds.
class wConnectTest : public wBase {
public:
    static constexpr double BUTTON_W = 200;
    static constexpr double BUTTON_H = 80;
    static constexpr double FIELD_W = 200;
    static constexpr double FIELD_H = 50;
    static constexpr const char* AUTH_PORT = "9000";
    static constexpr const char* GAME_PORT = "9010";

    using Args = wConnectTestArgs;
    std::string className() const override { return "wConnectTest"; }
    static std::shared_ptr<wConnectTest> create(const norva::Params& params = nullptr)
    {
        return make<wConnectTest>(params);
    }

    void buildUI(const Args&);
    void onClickConfigured();
    void onClickTyped();
    void dispose() override;

    // The two handlers' addresses for a typed host: the scheme rule of configured hosts
    // (https unless the text names a scheme) and the chooser's ports.
    static std::map<std::string, ServerAddr> addressesFor(const std::string& typed);

    std::shared_ptr<norva::Panel> panelFull;
    std::shared_ptr<norva::ButtonEx> buttonConfigured;
    std::shared_ptr<cLoginEdit> editAddress;
    std::shared_ptr<norva::ButtonEx> buttonTyped;

private:
    void openTitle();
    bool m_leaving = false;
};

} // namespace velkin
