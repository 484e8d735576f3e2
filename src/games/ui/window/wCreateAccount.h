#pragma once

#include "games/ui/component/cLoginEdit.h"
#include "games/ui/window/wFrame.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>

namespace velkin {

// The account creation form (nothing in the game opens it): account, password and the password
// again, checked in that order; a valid entry sends nothing and the window stays.
class wCreateAccount : public wFrame {
public:
    static constexpr double FIELD_GAP = 30;

    using Args = wCreateAccountArgs;
    std::string className() const override { return "wCreateAccount"; }
    static std::shared_ptr<wCreateAccount> create(const norva::Params& params = nullptr)
    {
        return make<wCreateAccount>(params);
    }

    void buildUI(const Args&);
    void onClickCreate();
    void onClickBack();
    void dispose() override;

    std::shared_ptr<norva::Panel> panelInner;
    std::shared_ptr<cLoginEdit> editAccount;
    std::shared_ptr<cLoginEdit> editPassword;
    std::shared_ptr<cLoginEdit> editPassword2;
    std::shared_ptr<norva::ButtonEx> buttonCreate;
    std::shared_ptr<norva::ButtonEx> buttonBack;

protected:
    void initInternal() override;
};

} // namespace velkin
