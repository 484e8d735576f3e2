/*
 * Drives the strip with messages in both directions: the handlers set up in init take in roster,
 * sort and start messages, while gestures and buttons post theirs to the scene through postScene.
 * buildUI switches message processing on, shows empty cards and sorts the roster once the slide in
 * has ended. Records reach the cards through the list's setter and bindCard. A battle starts from
 * the button or from a confirmed bag question, and both go through sendMissionStart. m_closing
 * mutes the buttons during the slide out, and dispose stops the messages before it lets the
 * widgets go.
 */
#include "games/ui/window/wBattleReady.h"

#include "games/_SceneBase.h"
#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"
#include "norva/display/Layer.h"
#include "norva/event/hammer/Hammer.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using norva::Table;
using norva::Value;

void wBattleReady::init(const norva::Params& params)
{
    wBase::init(params);
    auto self = std::static_pointer_cast<wBattleReady>(selfWindow());
    using norva::MsgHandler;
    // Ties each message to its method; processing is switched on in buildUI and off in dispose. A
    // new message needs a row here and a handler that copes with a disposed window, as the present
    // ones do.
    setListeners({{MSG_DISPOSE_BATTLE_READY, MsgHandler::method(self, &wBattleReady::onDisposeBattleReady)},
                  {MSG_UPDATE_TOWER, MsgHandler::method(self, &wBattleReady::onUpdateTower)},
                  {MSG_UPDATE_LIST, MsgHandler::method(self, &wBattleReady::onUpdateList)},
                  {MSG_SORT_LIST, MsgHandler::method(self, &wBattleReady::onSortList)},
                  {MSG_CONFRIM_PLAY, MsgHandler::method(self, &wBattleReady::onConfrimPlay)},
                  {MSG_START_GAME, MsgHandler::method(self, &wBattleReady::onStartGame)}});
}

// Makes a fresh table on each call, heroes first in towerList order. Two heroes give 2 + 4 empty
// records, eight give eight and no padding, and without a tower manager all six are empty.
norva::TablePtr wBattleReady::stripRecords()
{
    auto records = Table::make();
    if (gMgrTower())
        for (const auto& hero : gMgrTower()->towerList)
            records->push(Value(std::static_pointer_cast<plat::Object>(hero)));
    // Each padding place gets its own TowerItem, so a change to one empty record can't show up in
    // another card.
    while (records->length() < static_cast<std::size_t>(CARDS))
        records->push(Value(std::static_pointer_cast<plat::Object>(std::make_shared<TowerItem>())));
    return records;
}

void wBattleReady::buildUI(const Args&)
{
    wBase::buildUI();
    // Processing starts before the strip exists, which is why the handlers that use listTower test
    // it first.
    startProcMsg();
    buildStrip();

    std::weak_ptr<wBattleReady> weak = std::static_pointer_cast<wBattleReady>(selfWindow());
    setWindowOpenningUpAnim([weak] {
        auto self = weak.lock();
        if (!self || self->isDisposed())
            return;
        // The sort comes before the post, and both wait for the end of the slide, so the cards
        // stay empty while the window moves.
        if (gMgrTower())
            gMgrTower()->sortTowerList(Value(Table::list({Value("-star"), Value("-level")})), true);
        self->postScene(SceneMessage{MSG_BUILD_SAVE_BATTLE_TOWER, Value(), Table::make()});
    });
}

// Lays everything out from stripY, the strip's top edge. The background, cards and arrows hang on
// componentTower; the filter and the three buttons hang on the window itself, so they stay in
// place when onClickControl moves the strip.
void wBattleReady::buildStrip()
{
    std::weak_ptr<wBattleReady> weak = std::static_pointer_cast<wBattleReady>(selfWindow());
    const double stripY = VIEW_H - STRIP_H;
    componentTower = windowParts::addComponent(*this, 0, stripY, VIEW_W, STRIP_H);
    componentTower->setName("componentTower");
    auto bg = componentKit::skinSprite("frm_battle_tower_bg.png", VIEW_W, STRIP_H);
    componentTower->addChild(bg);
    // The gap is negative, so neighbouring cells overlap by 2: 6 * 158 + 5 * -2 = 938. The holder
    // is centred in the strip, with its top at (144 - 120) * 0.5 = 12.
    const double listW = CARDS * CELL_W + (CARDS - 1) * CELL_GAP;
    auto holder = windowParts::addComponent(*componentTower, std::floor((VIEW_W - listW) * 0.5),
                                            std::floor((STRIP_H - CELL_H) * 0.5), listW, CELL_H);
    // A new card gets only the window's scene; its hero follows from the setter. Both closures
    // hold the window weakly, because the window owns the list that keeps them and a strong
    // pointer would close a cycle.
    const Value creator(norva::makeFunction([weak](norva::Args) -> Value {
        auto card = cTowerBattle::create();
        if (auto self = weak.lock())
            card->setScene(std::static_pointer_cast<plat::Object>(self->getScene()));
        return Value(std::static_pointer_cast<norva::DisplayObject>(card));
    }));
    const Value setter(norva::makeFunction([weak](norva::Args a) -> Value {
        auto self = weak.lock();
        // Card and record are read from the end of the arguments, so anything passed before them
        // is ignored. With fewer than two arguments card is null and nothing is bound.
        auto card = a.size() >= 2 ? a[a.size() - 2].asObjectOf<cTowerBattle>() : nullptr;
        if (self && card)
            self->bindCard(*card, a[a.size() - 1].asObjectOf<TowerItem>());
        return Value();
    }));
    listTower = norva::ListPanel::create(
        Table::record({{"parent", Value(std::static_pointer_cast<norva::DisplayObject>(holder))},
                       {"itemMode", Value(Table::list({CARDS, 1, Value("horizon")}))},
                       {"itemConfig", Value(Table::list({CELL_W, CELL_H, CELL_GAP, 0}))},
                       {"bounceEnabled", Value(false)},
                       {"itemCallback", Value(Table::list({creator, setter}))}}));
    listTower->setName("listTower");
    // A touch that leaves the strip upwards belongs to the card it lifted, not to the scroller.
    if (auto scroller = listTower->getScroller()) {
        std::weak_ptr<norva::Scroller> weakScroller = scroller;
        scroller->addEventListener(norva::Event::TOUCH_MOVE,
                                   norva::EventCallback([weak, weakScroller](norva::Event& e) {
                                       auto self = weak.lock();
                                       auto s = weakScroller.lock();
                                       const auto& layer = self ? self->getViewLayer() : nullptr;
                                       if (!s || !layer || !s->isTouching())
                                           return;
                                       const auto [wx, wy] = layer->wndToWorld(e.x, e.y);
                                       static_cast<void>(wx);
                                       // This is the same line that onCardGesture tests for a
                                       // drag. Clearing the touch-down state makes the scroller
                                       // let go of the touch, so the list doesn't scroll along
                                       // with a card being pulled out.
                                       if (wy < VIEW_H - DRAG_LINE_FROM_BOTTOM) {
                                           s->touchDownFlag_ = false;
                                           s->touchDownIndex_.reset();
                                       }
                                   }));
    }
    componentTower->addChild(
        componentKit::skinSprite("ico_left.png", 48, 56, 0, std::floor((STRIP_H - 56) * 0.5)));
    componentTower->addChild(
        componentKit::skinSprite("ico_right.png", 48, 56, VIEW_W - 48, std::floor((STRIP_H - 56) * 0.5)));
    // Six empty cards until the slide in has ended and the roster is sorted.
    auto empty = Table::make();
    for (int i = 0; i < CARDS; ++i)
        empty->push(Value(std::static_pointer_cast<plat::Object>(std::make_shared<TowerItem>())));
    listTower->setDatas(empty);

    filter = cFilter::create();
    addChild(filter);
    filter->setPos(0, stripY - 110);
    buttonBattle = windowParts::addButton(*this, "ButtonBattle", gSkinPath + "t_battle.png",
                                          VIEW_W - BATTLE_W - 16, stripY - BATTLE_H - 8, BATTLE_W, BATTLE_H);
    buttonBattle->setName("buttonBattle");
    // Auto is centred above Battle: both have their middle at VIEW_W - 96 (VIEW_W - 160 + 64 and
    // VIEW_W - 176 + 80). Its bottom edge at stripY - 88 leaves 8 above Battle's top at stripY -
    // 80.
    buttonAuto = windowParts::addButton(*this, "ButtonAuto", gSkinPath + "t_auto.png",
                                        VIEW_W - 16 - (BATTLE_W + AUTO_W) / 2,
                                        stripY - BATTLE_H - 16 - AUTO_H, AUTO_W, AUTO_H);
    buttonAuto->setName("buttonAuto");
    buttonControl = windowParts::addButton(*this, "ButtonEmpty", gSkinPath + "ico_down.png",
                                           std::floor((VIEW_W - CONTROL_W) * 0.5), VIEW_H - CONTROL_H,
                                           CONTROL_W, CONTROL_H);
    buttonControl->setNormalTexture(gSkinPath + "frm_control.png");
    buttonControl->setSelectedTexture(gSkinPath + "frm_control.png");
    buttonControl->setName("buttonControl");
    // Turns a member function into a click listener that ignores taps once the window is disposed
    // or sliding out, so a late tap on Battle can't start a mission.
    auto click = [weak](void (wBattleReady::*fn)()) {
        return norva::EventCallback([weak, fn](norva::Event&) {
            if (auto self = weak.lock(); self && !self->isDisposed() && !self->m_closing)
                ((*self).*fn)();
        });
    };
    buttonBattle->setEventListener(norva::Component::EVENT_CLICK, click(&wBattleReady::onClickButtonBattle));
    buttonAuto->setEventListener(norva::Component::EVENT_CLICK, click(&wBattleReady::onClickButtonAuto));
    buttonControl->setEventListener(norva::Component::EVENT_CLICK, click(&wBattleReady::onClickControl));
}

void wBattleReady::bindCard(cTowerBattle& card, const TowerItemPtr& hero)
{
    card.setTowerInfo(hero);
    // Gestures come off before the battle test because a card can be given another hero later. A
    // hero already in battle gets no new listener here; an empty record does get one.
    card.offHammer("");
    if (hero && hero->battle)
        return;
    std::weak_ptr<wBattleReady> weak = std::static_pointer_cast<wBattleReady>(selfWindow());
    std::weak_ptr<cTowerBattle> weakCard = std::static_pointer_cast<cTowerBattle>(card.shared_from_this());
    card.onHammer("touch tap drag release", norva::EventCallback([weak, weakCard](norva::Event& e) {
                      auto self = weak.lock();
                      auto c = weakCard.lock();
                      auto record = e.data.asObjectOf<norva::hammer::GestureRecord>();
                      const auto& layer = c ? c->getLayer() : nullptr;
                      if (!self || !c || !record || !layer || self->isDisposed())
                          return;
                      // The gesture's centre is converted through the card's own layer, since the
                      // drag line and the point sent with MSG_CREATE_TOWER are both in world
                      // coordinates.
                      const auto [x, y] = layer->wndToWorld(record->center.x, record->center.y);
                      self->onCardGesture(*c, e.type, x, y);
                  }));
}

void wBattleReady::onCardGesture(cTowerBattle& card, const std::string& type, double x, double y)
{
    // Holds the card until the method ends, in case setBattle or a posted message leads the list
    // to drop it.
    auto keep = card.shared_from_this();
    if (type == "touch") {
        card.stopAnim();
    } else if (type == "release") {
        card.startAnim();
    } else if (type == "drag") {
        // y grows downwards, so a smaller y is higher. If VIEW_H were 640 the line would lie at
        // 515: a drag at 515 is still ignored, one at 514 takes the card out.
        if (y >= VIEW_H - DRAG_LINE_FROM_BOTTOM)
            return;
        // One drag reports many moves, so the gestures come off at the first one past the line;
        // otherwise each further move could post another unit. The hero is read before setBattle,
        // so the message carries the one that was dragged.
        card.offHammer("");
        const Value hero = card.data ? Value(std::static_pointer_cast<plat::Object>(card.data)) : Value();
        card.setBattle();
        postScene(SceneMessage{MSG_CREATE_TOWER, Value(), Table::list({hero, Value(x), Value(y)})});
    } else if (type == "tap") {
        const Value hero = card.data ? Value(std::static_pointer_cast<plat::Object>(card.data)) : Value();
        postScene(SceneMessage{MSG_CLICK_TOWER, Value(), Table::list({hero})});
    }
}

void wBattleReady::postScene(SceneMessage message)
{
    // Without a scene of type SceneBase_ the message is dropped silently.
    if (auto scene = std::dynamic_pointer_cast<SceneBase_>(getScene()))
        (void)scene->postMsg(std::move(message));
}

void wBattleReady::onClickButtonBattle()
{
    componentKit::playClickSound();
    const auto info = gfGetBaseInfo();
    // A mission table in the game data wins; otherwise the row is looked up by missionID.
    const Value& missionValue = gCurGameData().mission;
    const Value mission = missionValue.isTable() ? missionValue : gfGetMission(gCurGameData().missionID);
    const Value power = mission.isTable() ? mission.asTable()->get("power") : Value();
    // Power is tested before the bag, and equality is enough: a mission costing 6 stops a player
    // with 5 and lets one with 6 through. Without base info this test stops nobody.
    if (!power.isNumber())
        norva::Log::w("wBattleReady: the mission row has no power; the power check is skipped");
    else if (info && info->number("powerCur", 0) < power.asNumber()) {
        if (auto ui = gMgrUI())
            (void)ui->showNotEnoughMsgBox(constValue("ITEM_TYPE_POWER"));
        return;
    }
    const double owned = gMgrTower() ? static_cast<double>(gMgrTower()->towerList.size()) : 0;
    const double bagMax = info ? info->number("bagMax", 0) : 0;
    // Asks when fewer free places remain than the constant. With its default of 3, a bag of 50
    // holding 48 heroes asks (2 < 3), while 47 doesn't (3 < 3 fails). A yes comes back as
    // MSG_CONFRIM_PLAY and goes on in onConfrimPlay.
    if (!HAS_TIP_PACKAGE_FULL && bagMax - owned < constNumber("check_PACKAGE_TIP", 3)) {
        if (auto ui = gMgrUI())
            (void)ui->showConfirmMsgBox(Value(MSG_CONFRIM_PLAY),
                                        Value(windowParts::windowText("wBattleReady", 111)), Value());
        return;
    }
    // Both buttons are disabled before the request goes out, so a second tap can't send it twice.
    buttonBattle->setEnabled(false);
    buttonAuto->setEnabled(false);
    sendMissionStart();
}

void wBattleReady::sendMissionStart()
{
    const Value& id = gCurGameData().missionID;
    if (!id.isNumber()) {
        norva::Log::w("wBattleReady: no current mission; nothing is started");
        return;
    }
    reqMsgFunc_missionStart(id.asNumber(), false);
}

void wBattleReady::onClickButtonAuto()
{
    componentKit::playClickSound();
    postScene(SceneMessage{MSG_AUTO, Value(), Table::make()});
}

void wBattleReady::onClickControl()
{
    componentKit::playClickSound();
    if (!componentTower)
        return;
    showTower = !showTower;
    // The resting position is stored on the first press only. Later presses measure from it, so
    // repeated or interrupted slides add up no drift.
    if (!componentTowerX) {
        const auto [x, y] = componentTower->getPos();
        componentTowerX = x;
        componentTowerY = y;
    }
    // The old slide must stop before the position is read below, or two actions would move the
    // strip at once.
    if (controlAnim)
        controlAnim->stop();
    const double toY = showTower ? *componentTowerY : *componentTowerY + HIDE_DISTANCE;
    buttonControl->setContentTexture(gSkinPath + (showTower ? "ico_down.png" : "ico_up.png"));
    const auto loc = componentTower->getLoc();
    // The move is relative to where the strip is now. From rest, hiding adds 130 and leaves 144 -
    // 130 = 14 of the strip in view; showing it again when only 50 down adds -50.
    const auto [px, py] = componentTower->getPos();
    // The strip's location moves by the offset its top-left corner has to go.
    controlAnim = componentTower->seekLoc(loc[0] + (*componentTowerX - px), loc[1] + (toY - py), loc[2],
                                          CONTROL_SECONDS, plat::Ease::EaseIn);
}

Value wBattleReady::onDisposeBattleReady(norva::Args)
{
    if (isDisposed() || m_closing)
        return Value();
    // Set before the slide out begins, so a repeated message can't start a second one. The
    // animation disposes the window at its end.
    m_closing = true;
    setWindowClosingDownAnim();
    return Value();
}

Value wBattleReady::onUpdateTower(norva::Args args)
{
    if (isDisposed() || !listTower || args.size() < 2 || !args[0].isNumber()) {
        if (!isDisposed())
            norva::Log::w("wBattleReady: updateTower without a position and a hero, dropped");
        return Value();
    }
    // Positions count from 1, as in the list's own data. With six records, 0 and 7 are dropped
    // without a log line.
    const int position = static_cast<int>(args[0].asNumber());
    if (position < 1 || !listTower->getDatas() ||
        position > static_cast<int>(listTower->getDatas()->length()))
        return Value();
    listTower->setData(position, args[1]);
    return Value();
}

Value wBattleReady::onUpdateList(norva::Args)
{
    // Replaces all the records, so it suits changes in roster length or order; onUpdateTower swaps
    // a single one.
    if (!isDisposed() && listTower)
        listTower->setDatas(stripRecords());
    return Value();
}

Value wBattleReady::onSortList(norva::Args args)
{
    if (isDisposed() || args.empty())
        return Value();
    // Only the manager's roster is sorted here; the strip takes on new data in onUpdateList or
    // onUpdateTower.
    if (gMgrTower())
        gMgrTower()->sortTowerList(args[0], false);
    return Value();
}

Value wBattleReady::onConfrimPlay(norva::Args)
{
    if (isDisposed())
        return Value();
    // The flag is global and outlives this window, so after one yes the bag question stays away
    // while it is set. The power test has already passed by the time the question is shown.
    HAS_TIP_PACKAGE_FULL = true;
    sendMissionStart();
    return Value();
}

Value wBattleReady::onStartGame(norva::Args)
{
    // Passes the start on to the scene as MSG_BATTLE; the window doesn't close itself here.
    if (!isDisposed())
        postScene(SceneMessage{MSG_BATTLE, Value(), Table::make()});
    return Value();
}

void wBattleReady::dispose()
{
    if (isDisposed())
        return;
    // Messages and the running slide stop first, since both work on widgets released below. The
    // base dispose comes last: the guard above relies on isDisposed still being false until then.
    stopProcMsg();
    if (controlAnim)
        controlAnim->stop();
    controlAnim.reset();
    listTower.reset();
    buttonBattle.reset();
    buttonAuto.reset();
    componentTower.reset();
    buttonControl.reset();
    filter.reset();
    wBase::dispose();
}

} // namespace velkin
