#pragma once

#include "games/ui/component/cLoginEdit.h"
#include "games/ui/window/wFrame.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>

namespace velkin {

// The login form of the remote mode: the account and the password (shown as "*"), filled from
// the "login" record and the credential store. A valid entry keeps the name in the record and
// the password in the credential store only, posts "updateLogin" once with the name and closes;
// back closes and keeps nothing.
class wLogin : public wFrame {
public:
    static constexpr double FIELD_GAP = 40;

    using Args = wLoginArgs;
    std::string className() const override { return "wLogin"; }
    static std::shared_ptr<wLogin> create(const norva::Params& params = nullptr) { return make<wLogin>(params); }

    void buildUI(const Args& args);
    void onClickLogin();
    void onClickBack();
    void dispose() override;

    std::shared_ptr<norva::Panel> panelInner;
    std::shared_ptr<cLoginEdit> editAccount;
    std::shared_ptr<cLoginEdit> editPassword;
    std::shared_ptr<norva::ButtonEx> buttonLogin;
    std::shared_ptr<norva::ButtonEx> buttonBack;

protected:
    void initInternal() override;
};

} // namespace velkin
