/*
 * Builds a form of three fields and two buttons and checks the entries on the spot. Layout, field
 * creation and the checks themselves come from accountForms; this class joins them and shows the
 * result as a tip on a field. Both buttons reach their handlers through onWindowClick.
 */
#include "games/ui/window/wCreateAccount.h"

#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/AccountForms.h"
#include "games/ui/window/WindowParts.h"

#include <tuple>

namespace velkin {

using namespace windowParts;

void wCreateAccount::initInternal()
{
    // The base runs first, so that its defaults cannot replace the frame settings applied next.
    wFrame::initInternal();
    accountForms::frameLikeLogin(*this, "PanelEmpty");
}

void wCreateAccount::buildUI(const Args&)
{
    wFrame::buildUI();
    const auto [cw, ch] = componentCenter->getSize();
    panelInner = addPanel(*componentCenter, "PanelInner4", 0, 0, cw, ch);
    editAccount = accountForms::makeField("t_edit_enter_account.png", false, accountForms::FIELD_W, accountForms::FIELD_H);
    editPassword = accountForms::makeField("t_enter_password.png", true, accountForms::FIELD_W, accountForms::FIELD_H);
    editPassword2 = accountForms::makeField("t_enter_password2.png", true, accountForms::FIELD_W, accountForms::FIELD_H);
    accountForms::placeColumn(*panelInner, {editAccount, editPassword, editPassword2}, FIELD_GAP);
    // The pair comes back in the order the pictures are passed, create first; swapping one side
    // alone would cross the two handlers.
    std::tie(buttonCreate, buttonBack) = accountForms::buttonRow(*componentBottom, "Button10", "t_account.png", "Button11",
                                                   "t_login_back.png");
    buttonCreate->setEventListener(norva::Component::EVENT_CLICK, onWindowClick([](wFrame& w, norva::Event&) {
                                       static_cast<wCreateAccount&>(w).onClickCreate();
                                   }));
    buttonBack->setEventListener(norva::Component::EVENT_CLICK, onWindowClick([](wFrame& w, norva::Event&) {
                                     static_cast<wCreateAccount&>(w).onClickBack();
                                 }));
    openningWindow();
}

void wCreateAccount::onClickCreate()
{
    componentKit::playClickSound();
    const std::string account = editAccount->getText();
    const std::string password = editPassword->getText();
    const std::string again = editPassword2->getText();
    // Old tips are cleared before the check, so a field that is now right loses its message even
    // if the other one fails.
    editAccount->setTip("");
    editPassword->setTip("");
    // At most one failure comes back, so only one tip shows at a time. Just two fields are offered
    // to fieldOf, so a problem with the repeated password also appears on one of these, never on
    // editPassword2.
    if (auto failed = accountForms::checkCreate(account, password, again))
        accountForms::fieldOf(failed->field, editAccount.get(), editPassword.get())
            ->setTip(windowText("wCreateAccount", failed->textId));
    // A valid entry goes nowhere: the game has no account request.
}

void wCreateAccount::onClickBack()
{
    componentKit::playClickSound();
    closingWindow();
}

void wCreateAccount::dispose()
{
    if (isDisposed())
        return;
    panelInner.reset();
    editAccount.reset();
    editPassword.reset();
    editPassword2.reset();
    buttonCreate.reset();
    buttonBack.reset();
    wFrame::dispose();
}

} // namespace velkin
