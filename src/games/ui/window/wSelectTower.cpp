/*
 * Lets the player tick heroes on a scrolling list, in one of two modes that buildUI fixes from the
 * arguments. Cards report ticks by message; onSelectItem passes them to selectItem, which changes
 * the marks on the shared records and the window's own selection. updateTowerList recomputes the
 * offer and hands it to the list, whose setter calls bindCard to draw each record. Its first run
 * also takes over the marks already present and keeps a copy for back. Confirm, back and dispose
 * all set m_done, after which selections are ignored.
 */
#include "games/ui/window/wSelectTower.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/GameMessages.h"
#include "games/manager/mgrTower.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/cMaterial.h"
#include "games/ui/window/HeroWindowRules.h"
#include "games/ui/window/WindowParts.h"
#include "norva/core/Table.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

#include <algorithm>

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::Value;
namespace rules = heroWindows;

namespace {

// Room for two columns with one gap and three rows with two gaps. This has to agree with the 2 by
// 3 itemMode given to the list in buildUI.
constexpr double LIST_W = 2 * cMaterial::W + wSelectTower::CELL_GAP_X;
constexpr double LIST_H = 3 * cMaterial::H + 2 * wSelectTower::CELL_GAP_Y;
constexpr double FRAME_Y = 76;

// Returns a reference to the manager's own list, so mark changes reach the real records. Without a
// manager it refers to a static empty list, which lets callers loop without a null test.
std::vector<TowerItemPtr>& roster()
{
    static std::vector<TowerItemPtr> none;
    return gMgrTower() ? gMgrTower()->towerList : none;
}

} // namespace

void wSelectTower::init(const norva::Params& params)
{
    wBase::init(params);
    m_UID = UID;
    auto self = std::static_pointer_cast<wSelectTower>(selfWindow());
    using norva::MsgHandler;
    setListeners({{MSG_SELECT_ITEM, MsgHandler::method(self, &wSelectTower::onSelectItem)},
                  {MSG_UPDATE_LIST, MsgHandler::method(self, &wSelectTower::onUpdateList)},
                  {MSG_SORT_LIST, MsgHandler::method(self, &wSelectTower::onSortList)}});
}

void wSelectTower::buildUI(const Args& args)
{
    wBase::buildUI();
    windowW = VIEW_W;
    windowH = VIEW_H;
    // A type that is missing or unknown falls back to level, and likewise the mode below falls
    // back to main, so later code has two cases to handle for each.
    upgradeType = componentKit::numberOf(args.upgradeType).value_or(1) == rules::UPGRADE_TYPE_SKILL
                      ? rules::UPGRADE_TYPE_SKILL
                      : rules::UPGRADE_TYPE_LEVEL;
    mode = componentKit::numberOf(args.selectionType).value_or(1) == rules::SELECT_VELKIN_TYPE_MATERIAL
               ? rules::SELECT_VELKIN_TYPE_MATERIAL
               : rules::SELECT_VELKIN_TYPE_MAIN;
    // An empty optional means that no group was asked for, which stays distinct from a group
    // numbered 0.
    group = args.group.isNil() ? std::nullopt : componentKit::numberOf(args.group);
    startProcMsg();

    addPanel(*this, "PanelBlack", 0, 0, VIEW_W, VIEW_H);
    auto full = addPanel(*this, "PanelUpgrade", 0, 0, VIEW_W, VIEW_H);
    std::weak_ptr<wSelectTower> weak = std::static_pointer_cast<wSelectTower>(selfWindow());
    buttonBack = norva::ButtonEx::create(Table::record({{"themeName", Value("ButtonBack")}}));
    full->addChild(buttonBack);
    buttonBack->setName("buttonBack");
    buttonBack->setSize(80, 60);
    buttonBack->setPos(VIEW_W - 90, 0);
    buttonBack->setOnClick(norva::EventCallback([weak](norva::Event&) {
        if (auto self = weak.lock(); self && !self->isDisposed())
            self->onClickBack();
    }));

    const double frameX = (VIEW_W - LIST_W - 40) / 2;
    auto frame = addPanel(*full, "PanelSelectMaterial", frameX, FRAME_Y, LIST_W + 40, LIST_H + 40);
    frame->setName("panelSelectMaterial");
    auto holder = addComponent(*frame, 20, 20, LIST_W, LIST_H);
    const double type = upgradeType;
    auto creator = Value(norva::makeFunction([type](norva::Args) -> Value {
        // The creator captures the type by value and needs no window, so it can run whatever the
        // window's state. Card content comes later, from the setter.
        auto card = cMaterial::create();
        card->setCheckBox(true);
        card->setUpgradeType(type);
        return Value(std::static_pointer_cast<norva::DisplayObject>(card));
    }));
    // The list calls this with a card and its record. It holds the window weakly because the
    // window owns the list that owns this function.
    auto setter = Value(norva::makeFunction([weak](norva::Args a) -> Value {
        if (auto self = weak.lock(); self && a.size() > 1)
            self->bindCard(a[0].asObjectOf<norva::DisplayObject>(), a[1].asObjectOf<TowerItem>());
        return Value();
    }));
    listMaterial = norva::ListPanel::create(Table::record(
        {{"parent", Value(std::static_pointer_cast<norva::DisplayObject>(holder))},
         {"itemMode", Value(Table::list({Value(2), Value(3), Value("vertical")}))},
         {"itemConfig", Value(Table::list({Value(cMaterial::W), Value(cMaterial::H), Value(CELL_GAP_X), Value(CELL_GAP_Y)}))},
         {"itemCallback", Value(Table::list({creator, setter}))},
         {"bounceEnabled", Value(false)}}));
    listMaterial->setName("listMaterial");

    buttonConfirm = addButton(*full, "Button", gSkinPath + "t_confirm.png", VIEW_W - 170, VIEW_H - 72, 140, 60);
    buttonConfirm->setName("buttonConfirm");
    buttonConfirm->setOnClick(norva::EventCallback([weak](norva::Event&) {
        if (auto self = weak.lock(); self && !self->isDisposed())
            self->onClickConfirm();
    }));
    // panelExp exists in material mode alone, which is why addMaterial and removeMaterial test it
    // before they write.
    if (isMaterialMode()) {
        addSkinSprite(*full, "t_allexp.png", "leftTop", {40, VIEW_H - 70, 160, 44});
        panelExp = cNumber::create(Table::record({{"themeName", Value("NumberEmpty2")}}));
        full->addChild(panelExp);
        panelExp->setName("panelExp");
        panelExp->setSize(200, 40);
        panelExp->setPos(230, VIEW_H - 68);
        panelExp->setValue(true, 0);
    }
    // Has to come last: it feeds listMaterial and may write the starting total into panelExp, so
    // both must exist by now.
    updateTowerList(true);
}

void wSelectTower::bindCard(const norva::DisplayObjectPtr& widget, const TowerItemPtr& record)
{
    auto card = std::dynamic_pointer_cast<cMaterial>(widget);
    if (!card)
        return;
    card->setTowerInfo(record);
    if (!record)
        return;
    card->setSelect(isMaterialMode() ? record->material : record->battle);
    // At the limit the unticked cards are disabled, but ticked ones stay enabled; otherwise the
    // player could not untick one to make room.
    if (isMaterialMode())
        card->setEnabled(!(notClick && !record->material));
}

// Recomputes the offer from the current roster and refills the list. With initial true it also
// adopts the marks found on the records; a later refresh must pass false, or the copy that back
// restores would take in the player's changes.
void wSelectTower::updateTowerList(bool initial)
{
    offered = rules::pickerOffer(roster(), mode, isMaterialMode() ? group : std::nullopt);
    if (isMaterialMode()) {
        if (initial) {
            for (const auto& hero : offered)
                if (hero->material) {
                    // Goes through addMaterial so that the starting total counts the heroes that
                    // were marked before the window opened.
                    addMaterial(hero);
                    lastSelectMaterial.push_back(hero);
                }
            // The window may open with the limit already reached, so the greying has to be settled
            // before the list is filled below.
            notClick = static_cast<int>(selectMaterial.size()) >= rules::materialLimit();
        }
    } else if (initial) {
        for (const auto& hero : offered)
            if (hero->battle) {
                // If several offered heroes carry the mark, the last in offer order becomes the
                // selection.
                selectVelKin = hero;
                lastSelectVelKin = hero;
            }
    }
    auto t = Table::make();
    for (const auto& hero : offered)
        t->push(Value(hero));
    listMaterial->setDatas(t);
}

void wSelectTower::addMaterial(const TowerItemPtr& record)
{
    record->material = true;
    if (std::find(selectMaterial.begin(), selectMaterial.end(), record) == selectMaterial.end())
        selectMaterial.push_back(record);
    selectExp += rules::carriedExp(*record, upgradeType);
    if (panelExp)
        panelExp->setValue(true, selectExp);
}

void wSelectTower::removeMaterial(const TowerItemPtr& record)
{
    record->material = false;
    auto it = std::find(selectMaterial.begin(), selectMaterial.end(), record);
    // A hero that is not in the selection leaves the total alone, so unticking twice does not
    // subtract its experience twice.
    if (it == selectMaterial.end())
        return;
    selectMaterial.erase(it);
    selectExp -= rules::carriedExp(*record, upgradeType);
    if (panelExp)
        panelExp->setValue(true, selectExp);
}

Value wSelectTower::onSelectItem(norva::Args args)
{
    const TowerItemPtr record = args.size() > 0 ? args[0].asObjectOf<TowerItem>() : nullptr;
    if (!record) {
        norva::Log::w("wSelectTower:", MSG_SELECT_ITEM, "without a hero record, dropped");
        return Value();
    }
    selectItem(record, args.size() > 1 && args[1].asBool(false));
    return Value();
}

void wSelectTower::selectItem(const TowerItemPtr& record, bool checked)
{
    if (m_done || !record)
        return;
    if (!isMaterialMode()) {
        if (checked) {
            // Main mode keeps one choice: the earlier hero loses its mark before the new one takes
            // it, and ticking the same hero again skips this step.
            if (selectVelKin && selectVelKin != record) {
                selectVelKin->battle = false;
                listMaterial->setData(selectVelKin->id, Value(selectVelKin));
            }
            selectVelKin = record;
            record->battle = true;
        } else {
            if (selectVelKin)
                selectVelKin->battle = false;
            selectVelKin.reset();
        }
        return;
    }
    const int limit = rules::materialLimit();
    // Read before the change, because the code below must notice the step down from the limit.
    // Were the limit 5, the fifth tick would give 5 >= 5 and grey the rest; the next untick leaves
    // 4 with wasFull true, so they are enabled again. Going from 2 to 3 refills nothing.
    const bool wasFull = static_cast<int>(selectMaterial.size()) >= limit;
    if (checked)
        addMaterial(record);
    else
        removeMaterial(record);
    if (static_cast<int>(selectMaterial.size()) >= limit) {
        notClick = true;
        updateTowerList(false);
    } else if (wasFull) {
        notClick = false;
        updateTowerList(false);
    }
}

Value wSelectTower::onUpdateList(norva::Args)
{
    if (!m_done)
        updateTowerList(false);
    return Value();
}

Value wSelectTower::onSortList(norva::Args args)
{
    // The first argument is the sort key and the optional second a flag that defaults to false.
    // The list on screen is not refilled here; onUpdateList does that.
    if (gMgrTower() && args.size() > 0)
        gMgrTower()->sortTowerList(args[0], args.size() > 1 && args[1].asBool(false));
    return Value();
}

void wSelectTower::onClickConfirm()
{
    if (m_done)
        return;
    // Set before posting, so a second click or a late tick cannot alter or repeat the choice. The
    // payload is built before dispose, which empties the selection. In main mode with nobody
    // chosen a nil value is posted.
    m_done = true;
    if (isMaterialMode()) {
        auto list = Table::make();
        for (const auto& m : selectMaterial)
            list->push(Value(m));
        norva::MsgManager::get().postMsg(MSG_SELECT_MATERIAL, Value(list));
    } else {
        norva::MsgManager::get().postMsg(MSG_SELECT_TOWER, selectVelKin ? Value(selectVelKin) : Value());
    }
    dispose();
}

void wSelectTower::onClickBack()
{
    if (m_done)
        return;
    m_done = true;
    if (isMaterialMode()) {
        // Clears the marks on the whole roster and then sets those of the opening. If A was marked
        // at the start and the player swapped it for B, B is cleared and A marked again. dispose
        // must come afterwards, as it empties the copy.
        for (const auto& hero : roster())
            hero->material = false;
        for (const auto& hero : lastSelectMaterial)
            hero->material = true;
    } else {
        for (const auto& hero : roster())
            hero->battle = false;
        if (lastSelectVelKin)
            lastSelectVelKin->battle = true;
    }
    dispose();
}

void wSelectTower::dispose()
{
    if (isDisposed())
        return;
    // Covers a close that came through neither button. The marks on the records stay as they are:
    // dispose drops the window's pointers but neither restores nor clears a mark.
    m_done = true;
    stopProcMsg();
    selectVelKin.reset();
    lastSelectVelKin.reset();
    selectMaterial.clear();
    lastSelectMaterial.clear();
    offered.clear();
    listMaterial.reset();
    panelExp.reset();
    buttonConfirm.reset();
    buttonBack.reset();
    wBase::dispose();
}

} // namespace velkin
