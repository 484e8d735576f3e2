/*
 * Runs the shared part of an upgrade: pick a main hero, pick materials, check, then hand over to
 * the subclass. The buttons open the picker, and its choices come back as bus messages that end in
 * selectTower and selectMaterial. These two keep selectData, material and upgradeExp in step with
 * the widgets, and the cost is worked out from them. The upgrade button is enabled only while
 * materials are chosen, and a change of hero drops them. Subclasses set upgradeType and upgradeTip
 * before buildUI, because the layout reads both.
 */
#include "games/ui/window/wUpgradeNew.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/GameMessages.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/model/Sound.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/HeroFigure.h"
#include "games/ui/component/cMaterial.h"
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

constexpr double TOP_BAR_H = 60;
constexpr double DESK_X = 20, DESK_Y = 118, DESK_W = 320, DESK_H = 510;
constexpr double FIGURE_X = 160, FIGURE_Y = 176;
constexpr double CHOOSE_W = 176, CHOOSE_H = 68;
constexpr double MIDDLE_X = 370, MIDDLE_W = 220;
constexpr double LIST_PANEL_X = 606, LIST_PANEL_Y = 70, LIST_PANEL_W = 344, LIST_PANEL_H = 560;

// Turns a message argument into a list of heroes. A table gives its list entries in order,
// skipping those that are not heroes; a single hero gives a list of one; anything else gives an
// empty list.
std::vector<TowerItemPtr> heroList(const Value& v)
{
    std::vector<TowerItemPtr> out;
    if (const norva::TablePtr& t = v.asTable()) {
        for (const Value& e : t->listPart())
            if (auto hero = e.asObjectOf<TowerItem>())
                out.push_back(hero);
    } else if (auto vec = v.asObjectOf<TowerItem>()) {
        out.push_back(vec);
    }
    return out;
}

} // namespace

// Only registers the handlers; buildUI starts the processing. The pointers name this class, but
// virtual calls inside the handlers, such as upgradeVelkin, still reach the subclass.
void wUpgradeNew::init(const norva::Params& params)
{
    wBase::init(params);
    auto self = std::static_pointer_cast<wUpgradeNew>(selfWindow());
    using norva::MsgHandler;
    setListeners({{MSG_SELECT_TOWER, MsgHandler::method(self, &wUpgradeNew::onSelectTower)},
                  {MSG_SELECT_MATERIAL, MsgHandler::method(self, &wUpgradeNew::onSelectMaterial)},
                  {MSG_UPDATE_LIST, MsgHandler::method(self, &wUpgradeNew::onUpdateList)},
                  {MSG_UPDATE_BASE_INFO, MsgHandler::method(self, &wUpgradeNew::onUpdateBaseInfo)},
                  {MSG_UPGRADE, MsgHandler::method(self, &wUpgradeNew::onUpgrade)}});
}

void wUpgradeNew::buildUI()
{
    wBase::buildUI();
    windowW = VIEW_W;
    windowH = VIEW_H;
    startProcMsg();
    buildLayout();
    // Needs the two currency boxes that buildLayout has just made.
    updateBaseInfo();
    // Nothing is chosen yet: the material button waits for a main hero and the upgrade button for
    // materials, so only the hero pickers and Back work at first.
    buttonUpgrade->setEnabled(false);
    buttonSelectMaterial->setEnabled(false);
    if (gMgrTower())
        gMgrTower()->sortTowerList(Value(Table::list({Value("-star"), Value("-level"), Value("group")})), true);
    setWindowComponentOpenning(panelFull);
}

void wUpgradeNew::buildLayout()
{
    std::weak_ptr<wUpgradeNew> weak = std::static_pointer_cast<wUpgradeNew>(selfWindow());
    // Wraps a method as a click callback that holds the window weakly and ignores clicks once it
    // is closing or disposed. Calling through the member pointer keeps virtual dispatch, so
    // onClickUpgrade runs the subclass's version.
    const auto on = [weak](void (wUpgradeNew::*fn)()) {
        return norva::EventCallback([weak, fn](norva::Event&) {
            if (auto self = weak.lock(); self && !self->isDisposed() && !self->m_closing)
                ((*self).*fn)();
        });
    };
    panelFull = addPanel(*this, "PanelUpgrade", 0, 0, VIEW_W, VIEW_H);
    panelFull->setName("panelFull");

    auto box = [this](const char* theme, const char* msgId, double x) {
        auto state = cState::create(Table::record({{"themeName", Value(theme)},
                                                   {"msgId", Value(msgId)},
                                                   {"name", Value(msgId)},
                                                   {"scene", Value(getScene())}}));
        panelFull->addChild(state);
        // Centres the box vertically in the top bar.
        state->setPos(x, (TOP_BAR_H - cStateBase::DEFAULT_H) / 2);
        return state;
    };
    stateGold = box("StateIconGold", MSG_GOLD, 10);
    stateDiamond = box("StateIconDiamond", MSG_DIAMOND, 20 + cStateBase::DEFAULT_W);
    buttonBack = norva::ButtonEx::create(Table::record({{"themeName", Value("ButtonBack")}}));
    panelFull->addChild(buttonBack);
    buttonBack->setName("buttonBack");
    buttonBack->setSize(80, 60);
    buttonBack->setPos(VIEW_W - 90, 0);
    buttonBack->setOnClick(on(&wUpgradeNew::onClickBack));

    addSkinSprite(*panelFull, upgradeTip, "leftTop", {DESK_X + 40, TOP_BAR_H + 8, 240, 44});
    auto desk = addPanel(*panelFull, "PanelTowerDesk2", DESK_X, DESK_Y, DESK_W, DESK_H);
    desk->setName("desk");
    // The shadow and profession sprites start with the empty picture, so selectTower only has to
    // swap pictures and never has to create or remove sprites.
    spriteShadow = cellPicture::sprite("frm_empty.png", 120, 36, FIGURE_X - 60, FIGURE_Y - 20);
    desk->addChild(spriteShadow);
    componentAnim = norva::Group::create();
    componentAnim->setPos(FIGURE_X, FIGURE_Y);
    desk->addChild(componentAnim);
    spritePro = cellPicture::sprite("frm_empty.png", 36, 36, FIGURE_X + 60, FIGURE_Y - 36);
    desk->addChild(spritePro);
    componentStar = norva::Group::create();
    desk->addChild(componentStar);
    // This button covers the figure's spot and stays visible after a hero is chosen, while
    // buttonSelect is hidden then. It is how the player swaps the main hero for another.
    buttonSelectEmpty = addButton(*desk, "ButtonEmpty", "", FIGURE_X - CHOOSE_W / 2, FIGURE_Y - 110, CHOOSE_W, 130);
    buttonSelectEmpty->setName("buttonSelectEmpty");
    buttonSelectEmpty->setOnClick(on(&wUpgradeNew::onClickMainTower));
    buttonSelect = addButton(*desk, "ButtonUpgradeSelectVelKin", gSkinPath + "t_selectvelkin.png",
                             FIGURE_X - CHOOSE_W / 2, FIGURE_Y - 80, CHOOSE_W, CHOOSE_H);
    buttonSelect->setName("buttonSelect");
    buttonSelect->setOnClick(on(&wUpgradeNew::onClickMainTower));
    // Left empty for the subclass, which can add its parts once this buildUI has returned; 320 -
    // 20 by 510 - 228 gives 300 by 282.
    component2 = addComponent(*desk, 10, 218, DESK_W - 20, DESK_H - 228);
    component2->setName("component2");

    addSkinSprite(*panelFull, "t_needgold.png", "leftTop", {MIDDLE_X, 150, MIDDLE_W, 40});
    panelGold = cNumber::create(Table::record({{"themeName", Value("NumberEmpty2")}}));
    panelFull->addChild(panelGold);
    panelGold->setName("panelGold");
    panelGold->setSize(MIDDLE_W - 40, 40);
    panelGold->setPos(MIDDLE_X + 30, 196);
    panelGold->setValue(true, 0);
    addSkinSprite(*panelFull, "t_addexp.png", "leftTop", {MIDDLE_X, 262, MIDDLE_W, 40});
    panelExp = cNumber::create(Table::record({{"themeName", Value("NumberEmpty2")}}));
    panelFull->addChild(panelExp);
    panelExp->setName("panelExp");
    panelExp->setSize(MIDDLE_W - 40, 40);
    panelExp->setPos(MIDDLE_X + 30, 308);
    panelExp->setValue(true, 0);
    buttonUpgrade = addButton(*panelFull, "ButtonUpgrade", gSkinPath + "t_upgrade.png", MIDDLE_X + 10, 400,
                              MIDDLE_W - 20, 84);
    buttonUpgrade->setName("buttonUpgrade");
    buttonUpgrade->setOnClick(on(&wUpgradeNew::onClickUpgrade));

    auto listPanel = addPanel(*panelFull, "PanelUpgradeList", LIST_PANEL_X, LIST_PANEL_Y, LIST_PANEL_W, LIST_PANEL_H);
    listPanel->setName("panelUpgradeList");
    addSkinSprite(*listPanel, "t_material.png", "leftTop", {12, 10, 150, 40});
    labelCount = addLabel(*listPanel, "", 20, 170, 10, 160, 40, "right", "center");
    labelCount->setName("labelCount");
    // Tall enough for three cards and the two gaps of 5 between them, matching the item mode and
    // spacing given to the list below.
    auto holder = addComponent(*listPanel, 8, 58, cMaterial::W, 3 * cMaterial::H + 2 * 5);
    // Copied so that the card creator needs no pointer to the window. A later change of
    // upgradeType would not reach the cards.
    const double type = upgradeType;
    auto creator = Value(norva::makeFunction([type](norva::Args) -> Value {
        auto card = cMaterial::create();
        card->setUpgradeType(type);
        card->setCheckBox(false);
        return Value(std::static_pointer_cast<norva::DisplayObject>(card));
    }));
    // Gets the card first and its hero second. A missing or foreign second value becomes null,
    // which is passed on to the card.
    auto setter = Value(norva::makeFunction([](norva::Args a) -> Value {
        auto card = a.size() > 0 ? a[0].asObjectOf<cMaterial>() : nullptr;
        if (card)
            card->setTowerInfo(a.size() > 1 ? a[1].asObjectOf<TowerItem>() : nullptr);
        return Value();
    }));
    listMaterial = norva::ListPanel::create(
        Table::record({{"parent", Value(std::static_pointer_cast<norva::DisplayObject>(holder))},
                       {"itemMode", Value(Table::list({Value(1), Value(3), Value("vertical")}))},
                       {"itemConfig", Value(Table::list({Value(cMaterial::W), Value(cMaterial::H), Value(0), Value(5)}))},
                       {"itemCallback", Value(Table::list({creator, setter}))},
                       {"bounceEnabled", Value(false)}}));
    listMaterial->setName("listMaterial");
    listMaterial->setDatas(Table::make());
    buttonSelectMaterial = addButton(*listPanel, "ButtonUpgradeSelectVelKin", gSkinPath + "t_selectvelkin.png",
                                     (LIST_PANEL_W - CHOOSE_W) / 2, LIST_PANEL_H - CHOOSE_H - 20, CHOOSE_W, CHOOSE_H);
    buttonSelectMaterial->setName("buttonSelectMaterial");
    buttonSelectMaterial->setOnClick(on(&wUpgradeNew::onClickSelectMaterial));
    showCount();
}

// Shows chosen materials against the limit. The text is looked up by className(), which is
// virtual, so each subclass uses the entry under its own name.
void wUpgradeNew::showCount()
{
    if (labelCount)
        labelCount->setText(Value(rules::textOf(className().c_str(), 35,
                                                {Value(static_cast<double>(material.size())),
                                                 Value(static_cast<double>(rules::materialLimit()))})));
}

// Computed anew from upgradeExp on each call, so it is meaningful only after selectMaterial has
// summed the materials, and is taken before resetMaterial sets the sum to 0.
double wUpgradeNew::cost() const
{
    return rules::upgradeCost(upgradeExp, upgradeType);
}

// A currency missing from the base info shows as 0; with no base info at all the boxes keep what
// they show.
void wUpgradeNew::updateBaseInfo()
{
    const norva::TablePtr info = gfGetBaseInfo();
    if (!info)
        return;
    if (stateGold)
        stateGold->setValues(Table::list({info->get("gold").isNil() ? Value(0) : info->get("gold")}));
    if (stateDiamond)
        stateDiamond->setValues(Table::list({info->get("diamond").isNil() ? Value(0) : info->get("diamond")}));
}

// A missing argument, or one that is not a hero, becomes null and so clears the main hero.
Value wUpgradeNew::onSelectTower(norva::Args args)
{
    selectTower(args.size() > 0 ? args[0].asObjectOf<TowerItem>() : nullptr);
    return Value();
}

// No argument means an empty list, which clears the chosen materials and disables the upgrade
// button.
Value wUpgradeNew::onSelectMaterial(norva::Args args)
{
    selectMaterial(args.size() > 0 ? heroList(args[0]) : std::vector<TowerItemPtr>{});
    return Value();
}

Value wUpgradeNew::onUpdateList(norva::Args)
{
    updateList();
    return Value();
}

Value wUpgradeNew::onUpdateBaseInfo(norva::Args)
{
    updateBaseInfo();
    return Value();
}

// Carries on an upgrade after the confirm box, which was given this message in runUpgradeCheck. It
// does not pass through the click wrapper, so it tests m_closing itself.
Value wUpgradeNew::onUpgrade(norva::Args)
{
    if (!m_closing)
        upgradeVelkin();
    return Value();
}

void wUpgradeNew::onClickMainTower()
{
    if (gMgrUI())
        (void)gMgrUI()->showSelectTower(nullptr, Value(upgradeType), Value(rules::SELECT_VELKIN_TYPE_MAIN), Value());
}

void wUpgradeNew::onClickBack()
{
    if (m_closing)
        return;
    // Set before the closing starts, so a second tap does not start it again and the other buttons
    // go dead meanwhile.
    m_closing = true;
    componentKit::playClickSound();
    setWindowComponentClosing(panelFull);
}

// Makes a record the main hero, or clears the spot on null. The old hero's mark, figure and stars
// go first, then the new ones are shown, then the materials are dropped, and selectData changes
// last.
void wUpgradeNew::selectTower(const TowerItemPtr& record)
{
    // Choosing the same record again changes nothing, so its materials stay chosen.
    if (record == selectData)
        return;
    // The mark lives on the record itself, so it has to be taken off here while the old record is
    // still known.
    if (selectData)
        selectData->battle = false;
    // The old figure goes back before player is overwritten below, which would lose the only
    // handle this window has on it.
    heroFigure::giveBack(player);
    componentStar->removeChildren();
    if (record) {
        const auto sound = componentKit::numberOf(record->soundID);
        // The shout starts only when the sound differs from the last one. Clearing the hero leaves
        // selectSoundId as it is, so choosing a hero with sound 7, then none, then the same hero
        // plays one shout.
        if (sound != selectSoundId) {
            if (selectSound)
                selectSound->stop();
            selectSound.reset();
            selectSoundId = sound;
            // A hero whose sound has no source stays silent, but the previous shout has already
            // been stopped.
            if (const auto src = rules::shoutSource(record->soundID); src && gSound()) {
                selectSound = gSound()->playSound(Value(*src));
                ++shoutsPlayed;
            }
        }
        buttonUpgrade->setEnabled(false);
        buttonSelectMaterial->setEnabled(true);
        buttonSelect->setVisible(false);
        // Without a view there is no figure, and then the shadow is left out too.
        player = record->viewID.isNil() ? nullptr : heroFigure::takeByView(record->viewID, componentAnim, getViewLayer());
        cellPicture::set(*spriteShadow, player ? "img_shadow.png" : "frm_empty.png", 120, 36);
        // A missing or non-numeric profession counts as 0 and shows the empty picture.
        const double pro = componentKit::numberOf(record->profession).value_or(0);
        if (pro > 0)
            cellPicture::setFile(*spritePro, heroFigure::professionPicture(pro), 36, 36);
        else
            cellPicture::set(*spritePro, "frm_empty.png", 36, 36);
        heroFigure::fillStars(*componentStar, record->star, 18, 3);
        heroFigure::centreStars(*componentStar, 0, FIGURE_Y + 14, DESK_W);
    } else {
        buttonUpgrade->setEnabled(false);
        buttonSelectMaterial->setEnabled(false);
        cellPicture::set(*spritePro, "frm_empty.png", 36, 36);
        cellPicture::set(*spriteShadow, "frm_empty.png", 120, 36);
        buttonSelect->setVisible(true);
    }
    // The materials were chosen for the previous hero, so they go in both cases, together with
    // their marks, sum and cost.
    resetMaterial();
    // Must run while selectData still holds the previous hero: the skill window compares the two
    // groups to decide whether to show its tip.
    setUpgradeInfo(record);
    selectData = record;
}

// Replaces the whole choice instead of adding to it, then brings the list, button, experience,
// cost and count into line with it.
void wUpgradeNew::selectMaterial(const std::vector<TowerItemPtr>& list)
{
    material = list;
    auto t = Table::make();
    for (const auto& m : material)
        t->push(Value(m));
    listMaterial->setDatas(t);
    buttonUpgrade->setEnabled(!material.empty());
    // Summed from zero each time: materials carrying 100 and 250 give 350, however often the
    // picker reports the same choice. cost() reads this sum, so the gold is set after it.
    upgradeExp = 0;
    for (const auto& m : material)
        upgradeExp += rules::carriedExp(*m, upgradeType);
    panelExp->setValue(true, upgradeExp);
    panelGold->setValue(true, cost());
    showCount();
}

// Empty once resetMaterial has run, so a request has to collect the indexes first.
std::vector<std::string> wUpgradeNew::materialIndexes() const
{
    std::vector<std::string> indexes;
    for (const auto& m : material)
        indexes.push_back(m->Index);
    return indexes;
}

void wUpgradeNew::resetMaterial()
{
    // Takes the marks off the records before the vector is cleared, since afterwards the window no
    // longer knows which records they were.
    for (const auto& m : material)
        if (m)
            m->material = false;
    buttonUpgrade->setEnabled(false);
    listMaterial->setDatas(Table::make());
    material.clear();
    upgradeExp = 0;
    panelExp->setValue(true, 0);
    panelGold->setValue(true, 0);
    showCount();
}

// Refreshes the main hero after the roster changes. The current record is found by Index, because
// the roster may now hold another object for the same hero; with no hero chosen, or none found,
// the display stays.
void wUpgradeNew::updateList()
{
    if (!selectData || !gMgrTower())
        return;
    const auto ref = gMgrTower()->getTowerByIndex(selectData->Index);
    if (!ref || !ref->entry)
        return;
    const TowerItemPtr now = ref->entry;
    // Compares with the record kept from before, so it must come ahead of the assignment below.
    // Level 4 to 5 posts the message; an unchanged level, as when only a skill grew, does not.
    if (componentKit::numberOf(now->level).value_or(0) > componentKit::numberOf(selectData->level).value_or(0))
        norva::MsgManager::get().postMsg(MSG_SHOW_LEVEL_UP);
    setUpgradeInfo(now);
    selectData = now;
}

// Asks the rules for a verdict and acts on it. An upgrade goes out at once on Send; on Confirm it
// waits for MSG_UPGRADE, which leads through onUpgrade to the same upgradeVelkin.
void wUpgradeNew::runUpgradeCheck()
{
    componentKit::playClickSound();
    if (!selectData)
        return;
    const norva::TablePtr info = gfGetBaseInfo();
    // Unknown gold counts as 0.
    const double gold = info ? componentKit::numberOf(info->get("gold")).value_or(0) : 0;
    const rules::UpgradeCheck check = rules::checkUpgrade(upgradeType, gold, selectData, material);
    if (!gMgrUI())
        return;
    switch (check.kind) {
    case rules::UpgradeCheck::Nothing:
        return;
    case rules::UpgradeCheck::TipBox:
        (void)gMgrUI()->showTipMsgBox(Value(), Value(rules::textOf(className().c_str(), check.textId)));
        return;
    case rules::UpgradeCheck::NotEnoughGold:
        (void)gMgrUI()->showNotEnoughMsgBox(Value(ITEM_TYPE_GOLD));
        return;
    case rules::UpgradeCheck::Confirm:
        (void)gMgrUI()->showConfirmMsgBox(Value(MSG_UPGRADE), Value(rules::textOf(className().c_str(), check.textId)),
                                          Value());
        return;
    case rules::UpgradeCheck::Send:
        upgradeVelkin();
        return;
    }
}

void wUpgradeNew::dispose()
{
    if (isDisposed())
        return;
    // The handlers use the widgets without checking most of them, so messages stop before anything
    // is released.
    stopProcMsg();
    // The figure is returned while the group it was placed in still exists.
    heroFigure::giveBack(player);
    selectData.reset();
    material.clear();
    selectSound.reset();
    listMaterial.reset();
    stateGold.reset();
    stateDiamond.reset();
    spriteShadow.reset();
    componentAnim.reset();
    spritePro.reset();
    componentStar.reset();
    component2.reset();
    panelGold.reset();
    panelExp.reset();
    labelCount.reset();
    buttonUpgrade.reset();
    buttonSelectMaterial.reset();
    buttonSelect.reset();
    buttonSelectEmpty.reset();
    buttonBack.reset();
    panelFull.reset();
    wBase::dispose();
}

} // namespace velkin
