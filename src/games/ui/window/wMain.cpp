/*
 * Builds the title screen's controls and turns a tap on Start into a call of titleStart. The
 * buttons reach the window through callbacks that hold it weakly, so a late event on a disposed
 * window does nothing. Start copies the code box's text, starts the game and then hands the copy
 * to checkCode, which can set one of two global switches. The login path is separate: a message
 * reaches updateLogin, which resets cached data and schedules login, and login sends the request.
 * Both paths ask IS_CONN_SERVER whether the game plays locally or against the server.
 */
#include "games/ui/window/wMain.h"

#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/TitleStart.h"
#include "network/ConnInfoHandler.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/util/Executors.h"
#include "norvaExt/norvaExtenders.h"

#include <sstream>

namespace velkin {

using norva::Table;
using norva::Value;
namespace Log = norva::Log;

void wMain::init(const norva::Params& params)
{
    wBase::init(params);
    auto self = std::static_pointer_cast<wMain>(selfWindow());
    setListeners({{MSG_UPDATE_LOGIN, norva::MsgHandler::method(self, &wMain::updateLogin)}});
}

std::shared_ptr<norva::Button> wMain::makeButton(const char* theme, double x, double y, double w, double h)
{
    auto button = norva::Button::create(Table::record({{"themeName", Value(theme)}}));
    addChild(button);
    button->setSize(w, h);
    button->setPos(x, y);
    return button;
}

void wMain::buildUI(const Args&)
{
    wBase::buildUI();
    startProcMsg();
    std::weak_ptr<wMain> weak = std::static_pointer_cast<wMain>(selfWindow());
    // Wraps a member call as a click callback. The window owns its buttons, so a strong pointer
    // here would form a cycle and keep both alive. The lock also holds the window for the length
    // of the call, which matters when the handler replaces the scene.
    auto onSelf = [weak](auto fn) {
        return norva::EventCallback([weak, fn](norva::Event&) {
            if (auto self = weak.lock(); self && !self->isDisposed())
                fn(*self);
        });
    };

    // Centred across the view; with a height of 154 and a margin of 30 below, its top is at VIEW_H
    // - 184.
    buttonStart = makeButton("ButtonStart", (VIEW_W - START_W) / 2, VIEW_H - START_BOTTOM - START_H, START_W, START_H);
    buttonStart->setName("buttonStart");
    buttonStart->setOnClick(onSelf([](wMain& w) { w.onClickButtonStart(); }));

    if (gIsDemo) {
        auto demo = componentKit::skinSprite("demo.png", DEMO_W, DEMO_H, (VIEW_W - DEMO_W) / 2, (VIEW_H - DEMO_H) / 2);
        addChild(demo);
        auto label = norva::TextLabel::create("GameDemo");
        addChild(label);
        label->setSize(200, 40);
        label->setAlign("right", "bottom");
        label->setPos(VIEW_W - 200, VIEW_H - 40);
    }

    // GM1 is the top right corner, GM2 the top left and GM3 the bottom left. The bottom right has
    // no button.
    const struct {
        const char* name;
        double x, y;
    } corners[] = {{"GM1", VIEW_W - GM_W, 0}, {"GM2", 0, 0}, {"GM3", 0, VIEW_H - GM_H}};
    // This list and unLockTable are emptied before they are filled, so a second build does not
    // double their entries.
    gmButtons.clear();
    for (const auto& c : corners) {
        auto button = makeButton("ButtonEmpty", c.x, c.y, GM_W, GM_H);
        button->setName(c.name);
        std::string name = c.name;
        button->setOnClick(onSelf([name](wMain& w) { w.onGMBtnClick(name); }));
        gmButtons.push_back(button);
    }

    // Last, so that it is drawn above the other controls.
    editCode = norva::EditBox::create(Table::record({{"themeName", Value("ButtonEmpty")}, {"text", Value("")}}));
    addChild(editCode);
    editCode->setName("editCode");
    editCode->setMultiLine(true);
    editCode->setAlign("left", "bottom");
    editCode->setSize(CODE_W, CODE_H);
    // The box covers the height from VIEW_H - 340 down to VIEW_H - 300, at the left edge.
    editCode->setPos(0, VIEW_H - CODE_BOTTOM - CODE_H);

    unLockTable.clear();
    std::stringstream entries(UNLOCK_TABLE);
    for (std::string entry; std::getline(entries, entry, ',');)
        unLockTable.push_back(entry);
}

void wMain::onGMBtnClick(const std::string& name)
{
    componentKit::playClickSound();
    if (unLockTable.empty() || name != unLockTable.back())
        return;
    unLockTable.pop_back();
    if (unLockTable.empty() && editCode) {
        norva::Event e(norva::Component::EVENT_CLICK);
        editCode->onClick(e);
    }
}

bool* wMain::switchOfCode(const std::string& text)
{
    // The address of the global is returned, so the caller can both set the switch and tell which
    // one it got. The box takes several lines, so a trailing line break already makes the text a
    // different one.
    if (text == CODE_NO_GUIDE)
        return &do_not_show_guide_;
    if (text == CODE_FIRE_FOR_FREE)
        return &play_fire_mode_for_free_;
    return nullptr;
}

void wMain::checkCode(const std::string& text)
{
    // A match only turns a switch on. Emptying the box before a later Start does not turn it off
    // again.
    if (bool* flag = switchOfCode(text)) {
        *flag = true;
        Log::d("wMain: the developer code sets", flag == &do_not_show_guide_ ? "__do_not_show_guide"
                                                                              : "__play_fire_mode_for_free");
    }
}

void wMain::onClickButtonStart()
{
    componentKit::playClickSound();
    // The local Start replaces this scene; a second tap before it goes sends nothing more.
    if (m_started && !IS_CONN_SERVER) {
        Log::d("wMain: Start again while the hub opens, ignored");
        return;
    }
    // Set before titleStart, so a tap handled during that call already meets the guard above. With
    // IS_CONN_SERVER on, the guard does not apply and a further tap calls titleStart again.
    m_started = true;
    // The box's text at this tap: the local Start replaces the title scene, and this window with it.
    const std::string code = editCode ? editCode->getText() : std::string();
    titleStart();
    // Works on the copy alone, so it does not matter that the box may be gone by now. While
    // titleStart itself runs, the switches still have their earlier values.
    checkCode(code);
}

Value wMain::updateLogin(norva::Args)
{
    if (!IS_CONN_SERVER) {
        Log::w("wMain: updateLogin in the local mode, nothing to log in to");
        return Value();
    }
    gfInitLevelData();
    gBmServerCache = Value();
    std::weak_ptr<wMain> weak = std::static_pointer_cast<wMain>(selfWindow());
    // The window can be closed during the delay; then no login is sent.
    norva::Executors::callLaterTime(LOGIN_DELAY, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed())
            self->login();
    });
    return Value();
}

void wMain::login()
{
    const norva::TablePtr record = gfGetDataLogin();
    // Without a saved record both strings are empty, and the request goes out under the bare name
    // "account_".
    const std::string name = record ? record->string("name") : std::string();
    const std::string password = record ? record->string("password") : std::string();
    auto handler = gfStartHttpHandler(CONN_HANDLER_NAME_AUTH);
    if (!handler)
        return;
    handler->httpHeader = Value();
    reqMsgFunc_login("account_" + name, password);
}

void wMain::dispose()
{
    if (isDisposed())
        return;
    // Messages stop before the controls are released, so updateLogin is not called on a window
    // that is half taken down.
    stopProcMsg();
    buttonStart.reset();
    gmButtons.clear();
    editCode.reset();
    wBase::dispose();
}

} // namespace velkin
