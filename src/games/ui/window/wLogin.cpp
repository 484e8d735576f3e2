/*
 * Shows two text fields and two buttons, and turns a valid entry into a saved login record and a
 * message. buildUI fills the fields from the record it is given. onClickLogin checks the entry,
 * then stores, announces and closes in that order, while a failed check leaves the form open with
 * a tip at the field concerned. onClickBack closes without touching the record.
 */
#include "games/ui/window/wLogin.h"

#include "games/globals/GameMessages.h"
#include "games/globals/UserData.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/AccountForms.h"
#include "games/ui/window/WindowParts.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>
#include <tuple>

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::TablePtr;
using norva::Value;
namespace Log = norva::Log;


void wLogin::initInternal()
{
    wFrame::initInternal();
    accountForms::frameLikeLogin(*this, "PanelBlack");
}

void wLogin::buildUI(const Args& args)
{
    wFrame::buildUI();
    const auto [cw, ch] = componentCenter->getSize();
    panelInner = addPanel(*componentCenter, "PanelInner4", 0, 0, cw, ch);
    editAccount = accountForms::makeField("t_edit_account.png", false, accountForms::FIELD_W, accountForms::FIELD_H);
    editPassword = accountForms::makeField("t_edit_password.png", true, accountForms::FIELD_W, accountForms::FIELD_H);
    accountForms::placeColumn(*panelInner, {editAccount, editPassword}, FIELD_GAP);
    if (!args.login)
        Log::w("wLogin: no \"login\" record; the fields start empty");
    // A missing record and a value that is no string both end as an empty field, so the form opens
    // in either case.
    const Value name = args.login ? args.login->get("name") : Value();
    const Value password = args.login ? args.login->get("password") : Value();
    editAccount->setText(name.isString() ? name.asString() : std::string());
    editPassword->setText(password.isString() ? password.asString() : std::string());

    // The helper returns both buttons together, and std::tie assigns them to the members in the
    // order login, back.
    std::tie(buttonLogin, buttonBack) = accountForms::buttonRow(*componentBottom, "Button9", "t_login.png", "Button11",
                                                  "t_login_back.png");
    buttonLogin->setEventListener(norva::Component::EVENT_CLICK,
                                  onWindowClick([](wFrame& w, norva::Event&) { static_cast<wLogin&>(w).onClickLogin(); }));
    buttonBack->setEventListener(norva::Component::EVENT_CLICK,
                                 onWindowClick([](wFrame& w, norva::Event&) { static_cast<wLogin&>(w).onClickBack(); }));
    openningWindow();
}

void wLogin::onClickLogin()
{
    componentKit::playClickSound();
    const std::string account = editAccount->getText();
    const std::string password = editPassword->getText();
    // Old tips go before the new check, so a field that has since been corrected does not keep its
    // message.
    editAccount->setTip("");
    editPassword->setTip("");
    // A result here means failure: it names the field and the text to show. Returning now leaves
    // the record unchanged and the window open for another try.
    if (auto failed = accountForms::checkLogin(account, password)) {
        accountForms::fieldOf(failed->field, editAccount.get(), editPassword.get())
            ->setTip(windowText("wLogin", failed->textId));
        return;
    }
    // The record is updated and saved before the message is posted, so a listener that reads it
    // finds the new name there.
    const TablePtr login = gfGetDataLogin();
    login->set("name", Value(account));
    login->set("password", Value(password));
    gfSaveDataLogin();
    norva::MsgManager::get().postMsg(MSG_UPDATE_LOGIN, Value(account));
    closingWindow();
}

void wLogin::onClickBack()
{
    componentKit::playClickSound();
    closingWindow();
}

void wLogin::dispose()
{
    if (isDisposed())
        return;
    panelInner.reset();
    editAccount.reset();
    editPassword.reset();
    buttonLogin.reset();
    buttonBack.reset();
    wFrame::dispose();
}

} // namespace velkin
