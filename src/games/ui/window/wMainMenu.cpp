/*
 * Runs the hub's main screen: a menu built from table rows, and a set of bases on which the player
 * seats heroes by dragging them. A seated hero is recorded in four places that have to agree: the
 * base's hero, the formation record, the hero's baseLoc and the tower registry. The gesture and
 * message handlers each update the places their change affects. showTower opens the placing mode,
 * in which gestures count and menu clicks do not; selectTower, selectHero and fromLoc describe the
 * hero being carried. Skill purchases are a side path that remembers requested store ids until the
 * payment message arrives.
 */
#include "games/ui/window/wMainMenu.h"

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/system/battle/TowerGroup.h"
#include "games/system/battle/WorldSkills.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentClasses.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/cTowerBase.h"
#include "norva/display/Layer.h"
#include "norva/lang/string.h"
#include "norva/util/Executors.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"
#include "util/Utils.h"

#include <cmath>

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;
namespace Log = norva::Log;

namespace {

// The rows of a one-level table under the keys 1, 2, 3 ... up to the first missing key.
std::vector<std::pair<int, TablePtr>> keyedRows(const Value& table, const char* what)
{
    std::vector<std::pair<int, TablePtr>> rows;
    const TablePtr t = table.asTable();
    if (!t) {
        Log::e("wMainMenu: no", what, "table");
        return rows;
    }
    // The rows must be numbered without a gap. For the keys 1, 2 and 4 the loop stops at 3 with
    // two rows read, the table holds three entries, and as 2 < 3 the warning is logged.
    for (int key = 1;; ++key) {
        const Value row = t->get(Value(key));
        if (!row.isTable()) {
            std::size_t rowsInTable = 0;
            t->forEach([&](const Value&, const Value&) { ++rowsInTable; });
            if (static_cast<std::size_t>(key - 1) < rowsInTable)
                Log::w("wMainMenu: the", what, "table stops at the missing key", key);
            break;
        }
        rows.emplace_back(key, row.asTable());
    }
    return rows;
}

// {a, b} of two numbers, or nothing.
std::optional<std::pair<double, double>> pairOf(const TablePtr& row, const char* column)
{
    // The fields are counted from 1. A missing row, a missing column or a part that is no number
    // gives no pair, and the callers then skip the row.
    const TablePtr p = row ? row->table(column) : nullptr;
    if (!p || !p->at(1).isNumber() || !p->at(2).isNumber())
        return std::nullopt;
    return std::make_pair(p->at(1).asNumber(), p->at(2).asNumber());
}

// A record key as a base number: a whole number, or a text that reads as one.
std::optional<int> baseNumberOf(const Value& key)
{
    const auto n = componentKit::numberOf(key);
    // Fractions are refused instead of rounded, so 2.5 names no base. The upper limit keeps the
    // cast to int in range.
    if (!n || *n != std::floor(*n) || *n < 1 || *n > 1e6)
        return std::nullopt;
    return static_cast<int>(*n);
}

// The registry the bootstrap made; a stand-in that holds nothing before it.
TowerGroup& registry()
{
    if (!gTowerGroup())
        gTowerGroup() = std::make_shared<TowerGroup>();
    return *gTowerGroup();
}

TablePtr formation()
{
    // The table returned is the one the game data holds, so the writes through it below change the
    // record itself.
    return gfGetDataBattleTower();
}

// The record's entry of the base, under the number or under its text.
void clearEntry(int number)
{
    const TablePtr record = formation();
    // The number 3 and the text "3" are two different keys. Clearing just one could leave an old
    // hero behind under the other, and seatFromRecord would then seat two heroes on one base.
    record->set(Value(number), Value());
    record->set(Value(std::to_string(number)), Value());
}

void setEntry(int number, const TowerItemPtr& hero)
{
    // Clearing first removes an entry kept under the text key; from then on the base is recorded
    // under the number only. What is stored is the hero's Index, which rosterHero looks up again.
    clearEntry(number);
    formation()->set(Value(number), Value(hero->Index));
}

void refreshCard(const TowerItemPtr& hero)
{
    if (hero && gMgrTower())
        gMgrTower()->updateTowerById(hero->id);
}

std::optional<TowerItemPtr> rosterHero(const Value& index)
{
    if (!gMgrTower() || !(index.isString() || index.isNumber()))
        return std::nullopt;
    // The record may hold the index as a number, while the lookup takes text.
    auto ref = gMgrTower()->getTowerByIndex(index.isString() ? index.asString() : norva::toText(index));
    if (!ref || !ref->entry)
        return std::nullopt;
    return ref->entry;
}

} // namespace

bool& wMainMenu::firstBuild()
{
    // Shared by every window of this class for the whole run. It stays true while no hero could be
    // seated, for instance when the roster is not there yet at the first build; onUpdateList then
    // knows that it still has to fill the registry.
    static bool flag = true;
    return flag;
}

void wMainMenu::init(const norva::Params& params)
{
    wBase::init(params);
    m_UID = UID;
    auto self = std::static_pointer_cast<wMainMenu>(selfWindow());
    using norva::MsgHandler;
    setListeners({{MSG_CREATE_TOWER, MsgHandler::method(self, &wMainMenu::onCreateTower)},
                  {MSG_UPDATE_LIST, MsgHandler::method(self, &wMainMenu::onUpdateList)},
                  {MSG_BATTLE_READY_CLOSE, MsgHandler::method(self, &wMainMenu::onBattleReadyClose)},
                  {MSG_SKILL_CLICK, MsgHandler::method(self, &wMainMenu::onSkillClick)},
                  {MSG_SET_MAIN_MENU_TIP, MsgHandler::method(self, &wMainMenu::onSetMainMenuTip)},
                  {MSG_AUTO_BUILD_TOWER, MsgHandler::method(self, &wMainMenu::onAutoBuildTower)},
                  {MSG_CHANGE_TOWER_BASE, MsgHandler::method(self, &wMainMenu::onChangeTowerBase)},
                  {MSG_PAY_SUC, MsgHandler::method(self, &wMainMenu::onPaySuccess)}});
}

void wMainMenu::buildUI(const Args&)
{
    wBase::buildUI();
    startProcMsg();
    // The registry outlives the window, so heroes left from the previous hub are removed before
    // seatFromRecord adds the present ones.
    registry().clearTower();
    // Added before the buttons and bases, so that it lies behind them.
    background = norva::Sprite::create(BACKGROUND);
    addChild(background);
    background->setSize(VIEW_W, VIEW_H);
    background->setPos(0, 0);
    buildMenu();
    buildBases();

    hammer = norva::hammer::Hammer::create(std::static_pointer_cast<norva::EventDispatcher>(shared_from_this()));
    std::weak_ptr<wMainMenu> weak = std::static_pointer_cast<wMainMenu>(selfWindow());
    hammer->on("touch drag release tap", norva::EventCallback([weak](norva::Event& e) {
                   if (auto self = weak.lock(); self && !self->isDisposed())
                       self->onGesture(e);
               }));

    // Needs the bases from buildBases, since a record entry whose base is not found is skipped.
    seatFromRecord();
    norva::Executors::callLaterTime(WELFARE_DELAY, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed())
            self->updateWelfareTip();
    });
}

void wMainMenu::buildMenu()
{
    std::weak_ptr<wMainMenu> weak = std::static_pointer_cast<wMainMenu>(selfWindow());
    for (const auto& [key, row] : keyedRows(gfGetMainMenu(), "menu")) {
        const auto pos = pairOf(row, "pos");
        const auto size = pairOf(row, "size");
        if (!pos || !size) {
            Log::w("wMainMenu: menu row", key, "has no pos or size, skipped");
            continue;
        }
        auto button = cMainMenu::create();
        addChild(button);
        button->setSize(size->first, size->second);
        // The row's pos is the button's centre.
        button->setPos(pos->first - size->first / 2, pos->second - size->second / 2);
        button->setMenu(row);
        const std::string msgName = row->string("msgName");
        button->setName("menu_" + msgName);
        button->setOnClick(norva::EventCallback([weak, msgName](norva::Event&) {
            if (auto self = weak.lock(); self && !self->isDisposed())
                self->onClickMenu(msgName);
        }));
        // Two rows with the same msgName both get a button on the screen, but the map keeps the
        // later one, and that is the one a tip can reach.
        mainMenuButtons[msgName] = button;
    }
}

void wMainMenu::buildBases()
{
    std::weak_ptr<wMainMenu> weak = std::static_pointer_cast<wMainMenu>(selfWindow());
    for (const auto& [key, row] : keyedRows(gfGetTowerBase(), "base")) {
        const auto pos = pairOf(row, "pos");
        if (!pos) {
            Log::w("wMainMenu: base row", key, "has no pos, skipped");
            continue;
        }
        Base base;
        base.number = key;
        base.x = pos->first;
        base.y = pos->second;
        // The widget is made by its class name, so it can be missing. The base is kept all the
        // same: heroes can still be seated there by its centre point, only nothing is drawn.
        base.widget = createComponent("cTowerBase", Table::record({{"number", Value(key)}}));
        if (base.widget) {
            addChild(base.widget);
            base.widget->setName("base_" + std::to_string(key));
            const double w = base.widget->getStoredWidth(), h = base.widget->getStoredHeight();
            base.widget->setPos(base.x - w / 2, base.y - h / 2);
            // The callback keeps the number and not the base, because this local base is moved
            // into towerBase further down.
            const int number = key;
            base.widget->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak, number](norva::Event&) {
                                              if (auto self = weak.lock(); self && !self->isDisposed())
                                                  self->onClickBase(number);
                                          }));
        } else {
            Log::w("wMainMenu: base", key, "has no widget (cTowerBase is not registered)");
        }
        // baseOf and baseInReach return pointers into this container, which is filled only here;
        // the handlers can hold them during a call because none of them adds or removes a base.
        towerBase.push_back(std::move(base));
    }
}

bool wMainMenu::baseFigureHit(const Base& base, double x, double y) const
{
    // The figure's own hit test (its pictures' areas), not the base's: a touch on the base's
    // plate or number lifts nothing.
    const auto widget = std::dynamic_pointer_cast<cTowerBase>(base.widget);
    return widget && widget->player && widget->player->hitTestWorld(x, y);
}

wMainMenu::Base* wMainMenu::baseOf(int number)
{
    for (Base& b : towerBase)
        if (b.number == number)
            return &b;
    return nullptr;
}

wMainMenu::Base* wMainMenu::baseInReach(double x, double y)
{
    // Takes the first base in table order within SNAP_DISTANCE of the centre, the limit included,
    // and not the nearest one. Bases closer together than twice that distance would share an area
    // in which the lower number wins.
    for (Base& b : towerBase)
        if (std::hypot(b.x - x, b.y - y) <= SNAP_DISTANCE)
            return &b;
    return nullptr;
}

void wMainMenu::showOnBase(Base& base, const TowerItemPtr& hero)
{
    // Changes only the base and its picture. The record, the registry and the hero's baseLoc are
    // left to the caller; a null hero empties the base.
    base.hero = hero;
    if (base.widget)
        callComponentOperation(*base.widget, "setTower", hero ? Value(hero) : Value());
}

void wMainMenu::seatFromRecord()
{
    formation()->forEach([this](const Value& key, const Value& index) {
        const auto number = baseNumberOf(key);
        Base* base = number ? baseOf(*number) : nullptr;
        if (!base) {
            Log::w("wMainMenu: the formation names no base of this hub:", norva::toText(key));
            return;
        }
        const auto hero = rosterHero(index);
        // An entry whose hero is not in the roster is passed over and kept in the record;
        // onUpdateList deals with it when the list changes.
        if (!hero)
            return;
        (*hero)->baseLoc = Value(*number);
        showOnBase(*base, *hero);
        registry().addTower(Value(*hero));
        firstBuild() = false;
    });
    // Posted once after the loop, when the registry is complete, and not for each hero.
    refreshCombined();
}

Value wMainMenu::onUpdateList(norva::Args)
{
    // Copied before the loop, so that one pass treats all entries alike. If an earlier build has
    // seated heroes, the registry already has them and they are not added again.
    const bool first = firstBuild();
    std::vector<Value> gone;
    formation()->forEach([&](const Value& key, const Value& index) {
        const auto number = baseNumberOf(key);
        Base* base = number ? baseOf(*number) : nullptr;
        const auto hero = rosterHero(index);
        if (hero) {
            // A hero the roster knows but whose base this hub lacks keeps its entry.
            if (!base)
                return;
            (*hero)->baseLoc = Value(*number);
            showOnBase(*base, *hero);
            if (first)
                registry().addTower(Value(*hero));
            return;
        }
        // Keys are only collected here, because the record must not be changed while forEach walks
        // through it.
        gone.push_back(key);
        if (base && base->hero) {
            registry().removeTower(Value(base->hero));
            showOnBase(*base, nullptr);
        }
    });
    for (const Value& key : gone)
        formation()->set(key, Value());
    if (first) {
        refreshCombined();
        // The first list update ends the first build even if it seated no hero.
        firstBuild() = false;
    }
    return Value();
}

void wMainMenu::refreshCombined()
{
    auto ids = Table::make();
    auto stars = Table::make();
    // Marks both tables as arrays, which an empty table would not show by itself.
    ids->setArrayHint(true);
    stars->setArrayHint(true);
    // The two lists run in parallel, one star value for each skill id. They are posted even when
    // empty, so that the row in wMainHud also learns that a combination is gone.
    for (const auto& [id, members] : registry().getCurSkills()) {
        ids->push(Value(id));
        stars->push(Value(3));
    }
    norva::MsgManager::get().postMsg(MSG_SET_COMBINED_SKILL, Value(ids), Value(stars));
}

void wMainMenu::startShowing(bool viewing)
{
    showTower = true;
    // When the heroes are only being viewed, noTap keeps a tap on the ground from ending the mode.
    // Dragging works in both modes.
    noTap = viewing;
    // wMainHud hides its skill panel on this message; onBattleReadyClose brings it back.
    norva::MsgManager::get().postMsg(MSG_SET_VISIBLE_SKILL_PANEL, false);
}

void wMainMenu::onClickBase(int number)
{
    // While placing, a press on a base belongs to the gestures; without this test it would open
    // the hero window a second time.
    if (showTower)
        return;
    componentKit::playClickSound();
    Log::d("wMainMenu: base", number, "starts placing");
    startShowing(false);
    if (gMgrUI())
        (void)gMgrUI()->showTowerNew(nullptr, Value(mgrUI::STATUS_BATTLE_READY));
}

void wMainMenu::onClickMenu(const std::string& msgName)
{
    if (showTower)
        return;
    componentKit::playClickSound();
    if (gMgrUI())
        (void)gMgrUI()->showMenuWindow(msgName, Value(3));
    // This entry alone also enters the hero mode; the other menu windows leave showTower as it is.
    if (msgName == "velkin")
        startShowing(true);
}

Value wMainMenu::onBattleReadyClose(norva::Args)
{
    // The one place where the mode ends, whether the message comes from elsewhere or from this
    // window's own onTap.
    showTower = false;
    noTap = false;
    norva::MsgManager::get().postMsg(MSG_SET_VISIBLE_SKILL_PANEL, true);
    return Value();
}

void wMainMenu::onGesture(norva::Event& e)
{
    auto record = e.data.asObjectOf<norva::hammer::GestureRecord>();
    const auto& layer = getViewLayer();
    if (!record || !layer || !showTower)
        return;
    // Gestures arrive in window coordinates, while bases and figures are compared in world
    // coordinates; the handlers below expect the latter.
    const auto [x, y] = layer->wndToWorld(record->center.x, record->center.y);
    // Holds a reference for the length of the call, so the window outlives a handler that leads to
    // its closing.
    auto keep = selfWindow();
    if (e.type == "touch")
        onTouch(x, y);
    else if (e.type == "drag")
        onDrag(x, y);
    else if (e.type == "release")
        onRelease(x, y);
    else if (e.type == "tap")
        onTap(x, y);
}

void wMainMenu::carry(const TowerItemPtr& hero, double x, double y)
{
    auto figure = gfGetAniDriverByTowerID(hero->DBId, Value("StandF"));
    if (!figure || !figure->getRealPlayer()) {
        Log::w("wMainMenu: no figure for hero", norva::toText(hero->DBId), "; nothing is carried");
        // A figure without a picture is still handed back, as nobody else would do it.
        if (figure)
            figure->recycle();
        return;
    }
    figure->setParent(std::static_pointer_cast<norva::DisplayObject>(shared_from_this()));
    figure->setLayer(getViewLayer());
    figure->setLoc(x, y);
    figure->play();
    // Set last, once the figure is ready. Callers ask isCarrying afterwards to learn whether it
    // worked, as carry returns nothing.
    selectTower = figure;
    selectHero = hero;
}

void wMainMenu::onTouch(double x, double y)
{
    if (isCarrying()) {
        Log::w("wMainMenu: a second touch while a hero is carried, ignored");
        return;
    }
    for (Base& base : towerBase) {
        if (!base.hero || !baseFigureHit(base, x, y))
            continue;
        // An own copy is needed: showOnBase clears base.hero below, while the hero is still used
        // after that.
        const TowerItemPtr hero = base.hero;
        carry(hero, x, y);
        // Nothing has been changed up to here, so a hero without a figure simply stays on its
        // base.
        if (!isCarrying())
            return;
        // Lifting takes the hero out of the registry, the record and the base at once, so its
        // combinations vanish during the drag. onRelease has to put it back or leave it unseated.
        registry().removeTower(Value(hero));
        refreshCombined();
        clearEntry(base.number);
        hero->baseLoc = Value();
        showOnBase(base, nullptr);
        refreshCard(hero);
        // Remembers where the hero came from, for a swap or for the way back.
        fromLoc = base.number;
        Log::d("wMainMenu: base " + std::to_string(base.number) + "'s hero is lifted");
        return;
    }
}

Value wMainMenu::onCreateTower(norva::Args args)
{
    if (!showTower) {
        Log::w("wMainMenu: createTower while not placing, ignored");
        return Value();
    }
    if (isCarrying()) {
        Log::w("wMainMenu: createTower while a hero is carried, ignored");
        return Value();
    }
    const TowerItemPtr hero = args.size() > 0 ? args[0].asObjectOf<TowerItem>() : nullptr;
    const auto x = args.size() > 1 ? componentKit::numberOf(args[1]) : std::nullopt;
    const auto y = args.size() > 2 ? componentKit::numberOf(args[2]) : std::nullopt;
    if (!hero || !x || !y) {
        Log::w("wMainMenu: createTower without a hero and a point, dropped");
        return Value();
    }
    carry(hero, *x, *y);
    // A hero from the list has no base of its own. Without the reset, onRelease could take an old
    // base for its source.
    fromLoc.reset();
    return Value();
}

void wMainMenu::onDrag(double x, double y)
{
    if (!isCarrying())
        return;
    if (Base* target = baseInReach(x, y))
        selectTower->setLoc(target->x, target->y);
    else
        selectTower->setLoc(x, y);
}

void wMainMenu::onRelease(double x, double y)
{
    if (!isCarrying())
        return;
    const TowerItemPtr hero = selectHero;
    Base* target = baseInReach(x, y);
    if (target) {
        // A hero put back on its own base finds no occupant, since onTouch has emptied that base.
        if (const TowerItemPtr occupant = target->hero) {
            if (Base* source = fromLoc ? baseOf(*fromLoc) : nullptr) {
                // A swap: if A was lifted from base 2 and is dropped on base 5, where B stands, B
                // moves to 2 and A takes 5. B stays in the registry throughout; only A, removed at
                // the touch, is added again below.
                showOnBase(*source, occupant);
                setEntry(source->number, occupant);
                occupant->baseLoc = Value(source->number);
            } else {
                // The carried hero came from the list, so the occupant has nowhere to go and is
                // unseated. Its record entry is overwritten by setEntry for the same base below.
                registry().removeTower(Value(occupant));
                occupant->baseLoc = Value();
            }
            refreshCard(occupant);
        }
        showOnBase(*target, hero);
        setEntry(target->number, hero);
        hero->baseLoc = Value(target->number);
        refreshCard(hero);
        registry().addTower(Value(hero));
        refreshCombined();
    } else if (Base* source = fromLoc ? baseOf(*fromLoc) : nullptr; source && y < VIEW_H - DROP_LINE_FROM_BOTTOM) {
        // Released away from the bases but above the drop line: the hero returns to the base it
        // was lifted from, and everything onTouch undid is restored.
        showOnBase(*source, hero);
        setEntry(source->number, hero);
        hero->baseLoc = Value(source->number);
        refreshCard(hero);
        registry().addTower(Value(hero));
        refreshCombined();
    } else {
        // Reached below the drop line, or with a hero from the list that met no base. A lifted
        // hero stays unseated, because onTouch has already cleared its places; only its card needs
        // updating.
        refreshCard(hero);
    }
    dropCarried();
}

void wMainMenu::dropCarried()
{
    if (selectTower) {
        // Colour, parent and layer are put back before recycle, so the figure takes nothing of
        // this drag with it.
        if (auto picture = selectTower->getRealPlayer())
            picture->setColor(1, 1, 1, 1);
        selectTower->stop();
        selectTower->setParent(nullptr);
        selectTower->setLayer(nullptr);
        selectTower->recycle();
    }
    // Runs even when nothing is carried, which lets dispose call it without a test.
    selectTower.reset();
    selectHero.reset();
    fromLoc.reset();
}

void wMainMenu::onTap(double x, double y)
{
    if (!showTower || noTap)
        return;
    // A tap on a base is not a tap on the ground and leaves the mode open, as does one in the
    // strip at the bottom.
    for (const Base& base : towerBase)
        if (base.widget && base.widget->hitTestWorld(x, y))
            return;
    if (y >= VIEW_H - TAP_LINE_FROM_BOTTOM)
        return;
    Log::d("wMainMenu: placing ends on a tap of the ground");
    norva::MsgManager::get().postMsg(MSG_CLOSE_READY);
    // This window listens to the second message itself: showTower is cleared in onBattleReadyClose
    // and not here.
    norva::MsgManager::get().postMsg(MSG_BATTLE_READY_CLOSE);
}

Value wMainMenu::onAutoBuildTower(norva::Args args)
{
    const Value dbId = args.size() > 0 ? args[0] : Value();
    const auto number = args.size() > 1 ? baseNumberOf(args[1]) : std::nullopt;
    Base* base = number ? baseOf(*number) : nullptr;
    if (!base || !gMgrTower()) {
        Log::w("wMainMenu: autoBuildTower names no base of this hub");
        return Value();
    }
    const auto ref = gMgrTower()->getTowerByDBId(dbId);
    // A hero that already has a base is left there, so repeating the message for it changes
    // nothing.
    if (!ref || !ref->entry || !ref->entry->baseLoc.isNil())
        return Value();
    const TowerItemPtr hero = ref->entry;
    hero->baseLoc = Value(*number);
    showOnBase(*base, hero);
    registry().addTower(Value(hero));
    setEntry(*number, hero);
    refreshCombined();
    return Value();
}

Value wMainMenu::onChangeTowerBase(norva::Args args)
{
    const auto a = args.size() > 0 ? baseNumberOf(args[0]) : std::nullopt;
    const auto b = args.size() > 1 ? baseNumberOf(args[1]) : std::nullopt;
    Base* baseA = a ? baseOf(*a) : nullptr;
    Base* baseB = b ? baseOf(*b) : nullptr;
    // Both bases must be occupied; a move to an empty base is not done here.
    if (!baseA || !baseB || !baseA->hero || !baseB->hero)
        return Value();
    // Both heroes are copied first, since the first showOnBase overwrites one of them. The
    // registry is left alone, because the same two heroes stay seated and only their places
    // change.
    const TowerItemPtr heroA = baseA->hero, heroB = baseB->hero;
    showOnBase(*baseA, heroB);
    showOnBase(*baseB, heroA);
    setEntry(*a, heroB);
    setEntry(*b, heroA);
    heroA->baseLoc = Value(*b);
    heroB->baseLoc = Value(*a);
    refreshCard(heroA);
    refreshCard(heroB);
    return Value();
}

Value wMainMenu::onSkillClick(norva::Args args)
{
    if (showTower)
        return Value();
    const TablePtr data = args.size() > 0 ? args[0].asTable() : nullptr;
    if (!data) {
        Log::w("wMainMenu:", MSG_SKILL_CLICK, "without its record, dropped");
        return Value();
    }
    componentKit::playClickSound();
    const auto count = componentKit::numberOf(data->get("count"));
    // With at least one in stock, the click opens the skill window. A missing count is treated
    // like none and leads to the purchase below.
    if (count && *count >= 1) {
        if (gMgrUI())
            (void)gMgrUI()->showSkill(nullptr, data->get("id"));
        return Value();
    }
    // The first click shows the toast that asks for another; the second resets the counter and
    // buys.
    ++selectCount;
    if (selectCount > 1) {
        selectCount = 0;
        buySkill(data->string("name"));
        return Value();
    }
    if (gMgrUI())
        (void)gMgrUI()->showToast(VIEW_W / 2, VIEW_H - 200, Value(TOAST_BUY_AGAIN), TOAST_SECONDS);
    return Value();
}

void wMainMenu::buySkill(const std::string& name)
{
    const WorldSkills::UserSkill* skill = WorldSkills::find(name);
    if (!skill) {
        Log::d("name is nothing", name);
        return;
    }
    const TablePtr row = gfGetStoreData(Value(skill->storeId)).asTable();
    if (!row) {
        Log::e("wMainMenu: no store row", skill->storeId, "for", name, "; nothing is bought");
        return;
    }
    const TablePtr info = gfGetBaseInfo();
    const double price = row->number("Price");
    const double priceType = row->number("PriceType");
    bool enough = false;
    // The diamond offer is the default. With a PriceType other than 1 or 2, enough stays false, so
    // nothing is requested and this offer is shown.
    Value offer = BUY_DIAMOND_INFO();
    if (priceType == 1) {
        // Having exactly the price is enough. The balance is only compared here; nothing is
        // deducted.
        enough = info->number("gold") >= price;
        offer = BUY_GOLD_INFO();
    } else if (priceType == 2) {
        enough = info->number("diamond") >= price;
    }
    if (!enough) {
        if (gMgrUI())
            (void)gMgrUI()->showMsgBoxConvert(offer);
        return;
    }
    // Noted before the request goes out, so that an answer arriving during the call already finds
    // its entry.
    pendingBuys.push_back(skill->storeId);
    reqMsgFunc_buyItem(skill->storeId);
}

Value wMainMenu::onPaySuccess(norva::Args args)
{
    const auto id = args.size() > 0 ? componentKit::numberOf(args[0]) : std::nullopt;
    if (!id)
        return Value();
    auto it = std::find(pendingBuys.begin(), pendingBuys.end(), static_cast<long long>(*id));
    // Payments that did not start in buySkill are ignored and show no toast here.
    if (it == pendingBuys.end())
        return Value();
    // Removes a single entry, so two purchases of the same item are confirmed one by one. It
    // happens before the store lookup, so a missing row does not leave the entry behind.
    pendingBuys.erase(it);
    const TablePtr row = gfGetStoreData(Value(*id)).asTable();
    if (!row)
        return Value();
    const char* currency = row->number("PriceType") == 1 ? "金币" : "钻石";
    const auto text = norva::lstring::format(TOAST_BOUGHT, {row->get("Count"), row->get("Price"), Value(currency)});
    if (text && gMgrUI())
        (void)gMgrUI()->showToast(VIEW_W / 2, VIEW_H - 240, Value(*text), TOAST_SECONDS);
    return Value();
}

Value wMainMenu::onSetMainMenuTip(norva::Args)
{
    updateWelfareTip();
    return Value();
}

void wMainMenu::updateWelfareTip()
{
    auto it = mainMenuButtons.find("welfare");
    if (it == mainMenuButtons.end() || !it->second)
        return;
    const auto last = componentKit::numberOf(gfGetBaseInfo()->get("lastSignTime"));
    // The tip shows when there is no sign-in on record or when it fell on another date. Dates are
    // compared and not a span of hours, so a sign-in late in the evening is due again after
    // midnight.
    const bool due = !last || gfGetDate() != gfGetDate(static_cast<std::int64_t>(*last));
    it->second->setTip(due);
}

void wMainMenu::dispose()
{
    if (isDisposed())
        return;
    stopProcMsg();
    // Gestures end before the carried figure and the bases are released, so no handler meets them
    // half cleared.
    if (hammer)
        hammer->dispose();
    hammer.reset();
    // Hands back a figure that is still being dragged when the window closes. The registry is not
    // emptied here; the next buildUI does that.
    dropCarried();
    for (Base& base : towerBase)
        base.hero.reset();
    towerBase.clear();
    mainMenuButtons.clear();
    background.reset();
    wBase::dispose();
}

} // namespace velkin
