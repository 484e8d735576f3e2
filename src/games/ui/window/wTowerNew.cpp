/*
 * Slides a strip of hero cards in from the bottom and an info panel in from the top, and steers
 * both by status. buildUI sets both up outside the view, starts the slides and asks for a sort
 * once the strip has arrived. records mirrors the list's order, and updateList and onUpdateTower
 * change the two together. A tap goes out as MSG_SELECT_TOWER and comes back through
 * onSelectTower, while a drag far enough posts MSG_CREATE_TOWER. Closing runs through closeView,
 * which sets m_closing so that later input is ignored, and ends in dispose.
 */
#include "games/ui/window/wTowerNew.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/GameMessages.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/HeroWindowRules.h"
#include "games/ui/window/WindowParts.h"
#include "norva/core/Table.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::Value;
namespace rules = heroWindows;

namespace {

constexpr double LIST_X = 45;
constexpr double LIST_W = 870;
constexpr double CARD_GAP = 30;
constexpr double NUMBER_W = 170;
constexpr double NUMBER_H = 36;

Value sortFields()
{
    return Value(Table::list({Value("-star"), Value("-level"), Value("group")}));
}

} // namespace

void wTowerNew::init(const norva::Params& params)
{
    wBase::init(params);
    m_UID = UID;
    auto self = std::static_pointer_cast<wTowerNew>(selfWindow());
    using norva::MsgHandler;
    // onCardGesture posts MSG_SELECT_TOWER itself, so a tapped card and any other sender reach
    // selectTower by the same path.
    setListeners({{MSG_SELECT_TOWER, MsgHandler::method(self, &wTowerNew::onSelectTower)},
                  {MSG_UPDATE_TOWER, MsgHandler::method(self, &wTowerNew::onUpdateTower)},
                  {MSG_UPDATE_LIST, MsgHandler::method(self, &wTowerNew::onUpdateList)},
                  {MSG_SORT_LIST, MsgHandler::method(self, &wTowerNew::onSortList)},
                  {MSG_SHOW_PANEL, MsgHandler::method(self, &wTowerNew::onShowPanel)},
                  {MSG_CLOSE_READY, MsgHandler::method(self, &wTowerNew::onCloseReady)}});
}

void wTowerNew::buildUI(const Args& args)
{
    wBase::buildUI();
    const auto s = componentKit::numberOf(args.status);
    // A missing or unknown status falls back to placing, so the rest of the class deals with three
    // values only.
    status = s && (*s == rules::STATUS_TOWER_VIEW || *s == rules::STATUS_BATTLE_VIEW) ? static_cast<int>(*s)
                                                                                     : rules::STATUS_BATTLE_READY;
    if (!s || (*s != rules::STATUS_BATTLE_READY && *s != rules::STATUS_TOWER_VIEW))
        norva::Log::w("wTowerNew: status", norva::toText(args.status), "is none of the roster's; placing");
    startProcMsg();

    componentTop = addComponent(*this, 0, 0, rules::PANEL_W, rules::PANEL_H);
    componentTop->setName("componentTop");
    heroPanel.build(*componentTop, "wTowerNew", true);
    std::weak_ptr<wTowerNew> weak = std::static_pointer_cast<wTowerNew>(selfWindow());
    heroPanel.buttonBack->setOnClick(norva::EventCallback([weak](norva::Event&) {
        if (auto self = weak.lock(); self && !self->isDisposed())
            self->onClickBack();
    }));

    // Must come before the list is filled and before the strip is moved, as it creates both
    // listTower and componentStrip.
    buildStrip();

    buttonConfirm = addButton(*this, "Button", gSkinPath + "t_confirm.png", VIEW_W - 150, rules::STRIP_Y - 120, 130, 56);
    buttonConfirm->setName("buttonConfirm");
    buttonConfirm->setOnClick(norva::EventCallback([weak](norva::Event&) {
        if (auto self = weak.lock(); self && !self->isDisposed())
            self->onClickConfirm();
    }));

    // The list starts from an empty roster; the heroes come in with updateList, which reads them
    // from gMgrTower.
    records = rules::rosterRecords({});
    listTower->setDatas(recordTable());

    // Both parts start just outside the view, the panel one full height above it and the strip at
    // its lower edge, so the slides bring them in.
    componentTop->setLoc(0, -rules::PANEL_H);
    componentStrip->setLoc(0, VIEW_H);
    // Viewing needs the panel at once and has nothing to confirm. While placing, the panel stays
    // above the view until onShowPanel brings it in.
    if (status == rules::STATUS_TOWER_VIEW) {
        slidePanel(true);
        buttonConfirm->setVisible(false);
    }
    auto anim = norva::Animation::create(std::static_pointer_cast<norva::DisplayObject>(componentStrip));
    anim->seekLoc(0, rules::STRIP_Y, 0, rules::STRIP_SLIDE_SECONDS, plat::Ease::EaseIn);
    // The sort waits for the end of the strip's slide. The manager may be absent, in which case
    // the empty roster simply stays.
    playOn(anim, [](wBase&) {
        if (gMgrTower())
            gMgrTower()->sortTowerList(sortFields(), true);
    });
}

// Makes everything that travels with the strip as its children, so that moving componentStrip
// alone carries the arrows, the cards and the counter.
void wTowerNew::buildStrip()
{
    componentStrip = addComponent(*this, 0, 0, VIEW_W, rules::STRIP_H);
    componentStrip->setName("componentStrip");
    spriteStripBg = addSkinSprite(*componentStrip, "frm_battle_tower_bg.png", "leftTop", Box{0, 0, VIEW_W, rules::STRIP_H});
    spriteLeft = addSkinSprite(*componentStrip, "ico_left.png", "leftTop", {4, 50, 32, 44});
    spriteRight = addSkinSprite(*componentStrip, "ico_right.png", "leftTop", Box{VIEW_W - 36, 50, 32, 44});

    // The cards stand 16 points above the strip, so that the whole card is on screen.
    auto holder = addComponent(*componentStrip, LIST_X, rules::STRIP_H - cTowerBattle::H, LIST_W, cTowerBattle::H);
    // The list keeps both functions below and the window keeps the list, so they hold the window
    // weakly to avoid an ownership cycle.
    std::weak_ptr<wTowerNew> weak = std::static_pointer_cast<wTowerNew>(selfWindow());
    auto creator = Value(norva::makeFunction([weak](norva::Args) -> Value {
        auto card = cTowerBattle::create();
        if (auto self = weak.lock())
            card->setScene(self->getScene());
        return Value(std::static_pointer_cast<norva::DisplayObject>(card));
    }));
    // Binds a card to a record. A card may be given another record later, so its picture and its
    // gestures are both set anew on each call.
    auto setter = Value(norva::makeFunction([weak](norva::Args a) -> Value {
        auto self = weak.lock();
        auto card = a.size() > 0 ? a[0].asObjectOf<cTowerBattle>() : nullptr;
        if (!self || !card)
            return Value();
        const TowerItemPtr record = a.size() > 1 ? a[1].asObjectOf<TowerItem>() : nullptr;
        card->setTowerInfo(record);
        card->offHammer("");
        // A slot without a record still had its card updated above, but gets no gestures, so it
        // cannot be tapped or dragged.
        if (!record)
            return Value();
        // The handler is stored on the card itself; a strong pointer to the card inside it would
        // keep the card alive for good.
        std::weak_ptr<cTowerBattle> weakCard = card;
        card->onHammer(rules::cardGestures(*record), norva::EventCallback([weak, weakCard](norva::Event& e) {
                           auto w = weak.lock();
                           auto c = weakCard.lock();
                           auto g = e.data.asObjectOf<norva::hammer::GestureRecord>();
                           if (!w || w->isDisposed() || !c || !g || !w->getViewLayer())
                               return;
                           // Gesture centres are window points, while the drag line and the point
                           // sent with MSG_CREATE_TOWER are in the view's coordinates, hence the
                           // conversion.
                           const auto [x, y] = w->getViewLayer()->wndToWorld(g->center.x, g->center.y);
                           w->onCardGesture(c, e.type, x, y);
                       }));
        return Value();
    }));
    listTower = norva::ListPanel::create(
        Table::record({{"parent", Value(std::static_pointer_cast<norva::DisplayObject>(holder))},
                       {"itemMode", Value(Table::list({Value(rules::LIST_COLUMNS), Value(1), Value("horizon")}))},
                       {"itemConfig", Value(Table::list({Value(cTowerBattle::W), Value(cTowerBattle::H),
                                                         Value(CARD_GAP), Value(0)}))},
                       {"itemCallback", Value(Table::list({creator, setter}))},
                       {"bounceEnabled", Value(false)}}));
    listTower->setName("listTower");
    // The list lets the touch through to the hub below (the hand-over).
    listTower->setNeedClick(false);
    if (const auto& scroller = listTower->getScroller()) {
        scrollerHammer = norva::hammer::Hammer::create(std::static_pointer_cast<norva::EventDispatcher>(scroller));
        std::weak_ptr<norva::Scroller> weakScroller = scroller;
        scrollerHammer->on("drag", norva::EventCallback([weak, weakScroller](norva::Event& e) {
                               auto w = weak.lock();
                               auto sc = weakScroller.lock();
                               auto g = e.data.asObjectOf<norva::hammer::GestureRecord>();
                               if (!w || !sc || !g || !w->getViewLayer())
                                   return;
                               const auto [x, y] = w->getViewLayer()->wndToWorld(g->center.x, g->center.y);
                               (void)x;
                               // y grows downwards, so a smaller y is higher up. Clearing both
                               // touch fields makes the scroller forget the finger, and the list
                               // does not scroll along while a hero is carried off.
                               if (y < rules::DRAG_LINE) {
                                   sc->touchDownFlag_ = false;
                                   sc->touchDownIndex_.reset();
                               }
                           }));
    }

    // The negative y puts the counter above the strip: it spans -56 to -20, which leaves 20 points
    // between its lower edge and the strip.
    panelNumber = addPanel(*componentStrip, "PanelTowerNumber", VIEW_W - NUMBER_W - 20, -NUMBER_H - 20, NUMBER_W,
                           NUMBER_H);
    panelNumber->setName("panelNumber");
    labelNumber = componentKit::makeDigitLabel(NUM2_PNG, NUM2_CODES);
    panelNumber->addChild(labelNumber);
    labelNumber->setSize(NUMBER_W - 16, NUMBER_H);
    labelNumber->setPos(8, 0);
    labelNumber->setAlign("center", "center");
    // Both numbers are read once, while the strip is built. Twelve heroes without base info or a
    // bagMax read as "12/0".
    const std::size_t count = gMgrTower() ? gMgrTower()->towerList.size() : 0;
    const auto info = gfGetBaseInfo();
    const Value bagMax = info ? info->get("bagMax") : Value();
    labelNumber->setText(Value(std::to_string(count) + "/" +
                               (bagMax.isNil() ? std::string("0") : norva::toText(bagMax))));
}

// Makes a fresh table in the order of records, so that the list's position n stands for records[n
// - 1].
norva::TablePtr wTowerNew::recordTable() const
{
    auto t = Table::make();
    for (const auto& r : records)
        t->push(Value(r));
    return t;
}

// Moves the panel between y = 0, fully in view, and one panel height above it; x stays 0 and the
// two directions have their own durations.
void wTowerNew::slidePanel(bool in)
{
    auto anim = norva::Animation::create(std::static_pointer_cast<norva::DisplayObject>(componentTop));
    anim->seekLoc(0, in ? 0 : -rules::PANEL_H, 0, in ? rules::PANEL_IN_SECONDS : rules::PANEL_OUT_SECONDS,
                  plat::Ease::EaseIn);
    anim->play();
}

// Routes one gesture of a card. Touch and release go back to the card, a drag may hand the hero
// over, and a tap posts a selection; any other type is ignored.
void wTowerNew::onCardGesture(const std::shared_ptr<cTowerBattle>& card, const std::string& type, double x, double y)
{
    // Read from the card at the time of the gesture, so it is the record the card holds now.
    const TowerItemPtr record = card->data;
    if (!record || m_closing)
        return;
    if (type == "touch") {
        card->touch(x, y);
    } else if (type == "release") {
        card->release();
    } else if (type == "drag") {
        // Drag events keep arriving as the finger moves; each is dropped until the rule for this
        // record, status and height agrees.
        if (!rules::handsOver(*record, status, y))
            return;
        // The card gives up its gestures before the message goes out, so later events of the same
        // drag do not hand the hero over again. The list's setter attaches them anew when it next
        // binds the card.
        card->offHammer("");
        card->back();
        ++handOvers;
        norva::MsgManager::get().postMsg(MSG_CREATE_TOWER, Value(record), Value(x), Value(y));
    } else if (type == "tap") {
        // A record without a DBId stays silent on a tap.
        if (!record->DBId.isNil())
            norva::MsgManager::get().postMsg(MSG_SELECT_TOWER, Value(record));
    }
}

Value wTowerNew::onSelectTower(norva::Args args)
{
    const TowerItemPtr record = args.size() > 0 ? args[0].asObjectOf<TowerItem>() : nullptr;
    if (!record) {
        norva::Log::w("wTowerNew:", MSG_SELECT_TOWER, "without a hero record, dropped");
        return Value();
    }
    selectTower(record);
    return Value();
}

void wTowerNew::selectTower(const TowerItemPtr& record)
{
    // The comparison is by pointer: tapping the hero already shown does nothing, but a new record
    // object for the same hero is shown afresh.
    if (isDisposed() || rules::isEmptyRecord(record) || record == selected)
        return;
    selected = record;
    HeroPanel::View v;
    v.viewID = record->viewID;
    v.soundID = record->soundID;
    v.star = record->star;
    v.profession = record->profession;
    v.name = record->name;
    v.atk = record->atk;
    v.shotInterval = record->shotInterval;
    v.atkRange = record->atkRange;
    v.level = record->level;
    v.desc = record->desc;
    v.group = record->group;
    v.skillIcon = record->skill_icon;
    v.skillName = record->skill_name;
    v.skillDesc = record->skill_desc;
    // A nextID that is nil, not a number or 0 counts as no next stage, and exp and nextExp then
    // keep the view's defaults. Otherwise an unreadable Exp or nextExp becomes 0.
    if (componentKit::numberOf(record->nextID).value_or(0) != 0) {
        v.exp = componentKit::numberOf(record->Exp).value_or(0);
        v.nextExp = componentKit::numberOf(record->nextExp).value_or(0);
    }
    heroPanel.show(v, getViewLayer(), [](long long id, const Value& star) {
        if (gMgrUI())
            (void)gMgrUI()->showCombined(Value(static_cast<double>(id)), star);
    });
}

Value wTowerNew::onUpdateTower(norva::Args args)
{
    const auto position = args.size() > 0 ? componentKit::numberOf(args[0]) : std::nullopt;
    const TowerItemPtr record = args.size() > 1 ? args[1].asObjectOf<TowerItem>() : nullptr;
    if (!position || !record) {
        norva::Log::w("wTowerNew:", MSG_UPDATE_TOWER, "without a position and a hero, dropped");
        return Value();
    }
    // Positions on the bus count from 1: position 3 replaces records[2]. With 0 or a position past
    // the end, records stays as it is.
    const int at = static_cast<int>(*position);
    if (at >= 1 && at <= static_cast<int>(records.size()))
        records[static_cast<std::size_t>(at - 1)] = record;
    listTower->setData(at, Value(record));
    return Value();
}

Value wTowerNew::onUpdateList(norva::Args)
{
    updateList();
    return Value();
}

// Rebuilds records and the list from the manager's heroes; without a manager the roster is built
// from an empty list.
void wTowerNew::updateList()
{
    records = rules::rosterRecords(gMgrTower() ? gMgrTower()->towerList : std::vector<TowerItemPtr>{});
    listTower->setDatas(recordTable());
    // While viewing, each update moves the selection to the first record. If that one is an empty
    // record, selectTower turns it down and the earlier hero stays.
    if (status == rules::STATUS_TOWER_VIEW && !records.empty())
        selectTower(records.front());
}

Value wTowerNew::onSortList(norva::Args args)
{
    if (gMgrTower() && args.size() > 0)
        gMgrTower()->sortTowerList(args[0], false);
    return Value();
}

Value wTowerNew::onShowPanel(norva::Args)
{
    if (m_closing)
        return Value();
    // From here closeReady refuses to close, since it accepts the placing status only; onClickBack
    // leads back to placing first.
    status = rules::STATUS_BATTLE_VIEW;
    buttonConfirm->setVisible(false);
    slidePanel(true);
    return Value();
}

// The result is dropped on purpose of the flow: a close asked for over the bus posts no
// MSG_BATTLE_READY_CLOSE, unlike the two button handlers.
Value wTowerNew::onCloseReady(norva::Args)
{
    (void)closeReady();
    return Value();
}

bool wTowerNew::closeReady()
{
    if (status != rules::STATUS_BATTLE_READY || m_closing)
        return false;
    buttonConfirm->setVisible(false);
    // The seating is saved before the close begins, while the window is still fully in place.
    gfSaveDataBattleTower();
    closeView();
    return true;
}

void wTowerNew::onClickConfirm()
{
    if (m_closing)
        return;
    componentKit::playClickSound();
    // The message goes out only after a real close, so a click in another status plays the sound
    // and changes nothing else.
    if (closeReady())
        norva::MsgManager::get().postMsg(MSG_BATTLE_READY_CLOSE);
}

// Back depends on the status: from the battle view it returns to placing, from the tower view it
// closes the window, and while placing it does nothing, as confirm is the way out there.
void wTowerNew::onClickBack()
{
    if (m_closing)
        return;
    if (status == rules::STATUS_BATTLE_VIEW) {
        componentKit::playClickSound();
        status = rules::STATUS_BATTLE_READY;
        slidePanel(false);
        buttonConfirm->setVisible(true);
    } else if (status == rules::STATUS_TOWER_VIEW) {
        componentKit::playClickSound();
        // closeReady accepts only this status, so it is set first. Closing from the tower view
        // therefore saves the seating too.
        status = rules::STATUS_BATTLE_READY;
        if (closeReady())
            norva::MsgManager::get().postMsg(MSG_BATTLE_READY_CLOSE);
    }
}

void wTowerNew::closeView()
{
    if (m_closing || isDisposed())
        return;
    // Set before anything else, so that a second call returns at the guard and no second set of
    // slides starts.
    m_closing = true;
    wBase::closeView();
    slidePanel(false);
    auto anim = norva::Animation::create(std::static_pointer_cast<norva::DisplayObject>(componentStrip));
    anim->seekLoc(0, VIEW_H, 0, rules::STRIP_SLIDE_SECONDS, plat::Ease::EaseIn);
    // The window's life ends with the strip's slide; the panel's slide runs beside it and is not
    // waited for.
    playOn(anim, [](wBase& w) { w.dispose(); });
}

void wTowerNew::dispose()
{
    if (isDisposed())
        return;
    stopProcMsg();
    // The figure goes back to its pool before the children (and the cards' own) are disposed.
    heroPanel.releaseFigure();
    // The recogniser is attached to the list's scroller, so it is disposed before the list is let
    // go.
    if (scrollerHammer)
        scrollerHammer->dispose();
    scrollerHammer.reset();
    selected.reset();
    records.clear();
    heroPanel.dispose();
    listTower.reset();
    componentTop.reset();
    componentStrip.reset();
    spriteStripBg.reset();
    spriteLeft.reset();
    spriteRight.reset();
    panelNumber.reset();
    labelNumber.reset();
    buttonConfirm.reset();
    wBase::dispose();
}

} // namespace velkin
