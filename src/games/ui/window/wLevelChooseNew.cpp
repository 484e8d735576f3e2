/*
 * Lays out the paged level grid and turns a tap into a battle start, a toast or the unlock dialog.
 * buildUI creates the controls, but the list gets its records in bindGrid, after the opening
 * animation; until then bound holds back taps and list refreshes. Page events from the list lead
 * to updatePage, which keeps curPage, the page mark, the page number and the star total in step. A
 * tap leaves its mission in selectId or selectUnlockMission, where the message handlers find it
 * later.
 */
#include "games/ui/window/wLevelChooseNew.h"

#include "games/data/UnlockLevelConfig.h"
#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrUI.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/LevelRules.h"
#include "games/ui/window/LevelStart.h"
#include "games/ui/window/LevelWindowParts.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace levelWindowParts;
using norva::Table;
using norva::Value;

namespace {

// Gives 0 for a record that is not a table or has no id, which onClickLevel treats as a cell
// without a mission.
double missionIdOf(const Value& record)
{
    return record.isTable() ? record.asTable()->number("id", 0) : 0;
}

} // namespace

void wLevelChooseNew::initInternal()
{
    wFull::initInternal();
    m_UID = UID;
    _titlePng = TITLE;
}

void wLevelChooseNew::init(const norva::Params& params)
{
    wFull::init(params);
    auto self = std::static_pointer_cast<wLevelChooseNew>(selfWindow());
    using norva::MsgHandler;
    setListeners(
        {{MSG_PAY_SUC, MsgHandler::method(self, &wLevelChooseNew::onPaySuccess)},
         {MSG_UPDATE_SINGLE_MISSION, MsgHandler::method(self, &wLevelChooseNew::onUpdateSingleMission)},
         {MSG_CONFRIM_PLAY, MsgHandler::method(self, &wLevelChooseNew::onConfrimPlay)}});
}

void wLevelChooseNew::buildUI(const Args& args)
{
    wFull::buildUI();
    // Cleared each time the window is built; onConfrimPlay sets it.
    HAS_TIP_PACKAGE_FULL = false;
    levels = args.levelConfig ? args.levelConfig : Table::make();
    if (!args.levelConfig)
        norva::Log::e("wLevelChooseNew: no level list; the grid stays empty");
    int withoutUnlock = 0;
    for (const Value& record : levels->listPart())
        if (!record.isTable() || record.asTable()->get("unlock").isNil())
            ++withoutUnlock;
    if (withoutUnlock > 0)
        norva::Log::w("wLevelChooseNew: level records without unlock, shown locked:", withoutUnlock);

    // Starts at "1" to match the initial curPage, since updatePage does not run before the grid is
    // bound.
    labelLevel = addDigits(*panelTitle, titleW - 70, 0, 56, titleH, "1");
    pageMark = norva::PageMark::create();
    componentBottom->addChild(pageMark);
    placePageMark();
    buildGrid();

    // The animation may end after the window has gone or been disposed, so the callback holds it
    // weakly and checks again before binding.
    std::weak_ptr<wLevelChooseNew> weak = std::static_pointer_cast<wLevelChooseNew>(selfWindow());
    openningWindow([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed())
            self->bindGrid();
    });
}

void wLevelChooseNew::buildGrid()
{
    const auto [cw, ch] = componentCenter->getSize();
    panelLevel = windowParts::addPanel(*componentCenter, "PanelChooseLevel", std::floor((cw - PANEL_W) * 0.5),
                                       std::floor((ch - PANEL_H) * 0.5), PANEL_W, PANEL_H);
    panelLevel->setName("panelLevel");
    panelStar = cNumber::create(Table::record({{"themeName", Value("NumberStar")}}));
    panelLevel->addChild(panelStar);
    panelStar->setSize(200, 40);
    panelStar->setPos(std::floor((PANEL_W - 200) * 0.5), std::floor((TOP_ROW_H - 40) * 0.5));
    panelStar->setText(Value(levelRules::pageStarText(0)));

    // The grid is 800 by 351 (five cells with four gaps, two cells with one), which puts it at x =
    // 52 and y = 56 + 16 = 72, centred under the star row.
    const double gridX = std::floor((PANEL_W - GRID_W) * 0.5);
    const double gridY = TOP_ROW_H + std::floor((PANEL_H - TOP_ROW_H - GRID_H) * 0.5);
    componentGrid = windowParts::addComponent(*panelLevel, gridX, gridY, GRID_W, GRID_H);
    const double arrowY = gridY + std::floor((GRID_H - ARROW_H) * 0.5);
    spriteLeft = componentKit::skinSprite("ico_left.png", ARROW_W, ARROW_H, 8, arrowY);
    spriteRight = componentKit::skinSprite("ico_right.png", ARROW_W, ARROW_H, PANEL_W - 8 - ARROW_W, arrowY);
    panelLevel->addChild(spriteLeft);
    panelLevel->addChild(spriteRight);
    // The arrows reach slightly into the grid: the left one ends at x = 56 while the grid starts
    // at 52. They are only pictures, so they must not take touches meant for the cells.
    spriteLeft->setTouchEnabled(false);
    spriteRight->setTouchEnabled(false);

    std::weak_ptr<wLevelChooseNew> weak = std::static_pointer_cast<wLevelChooseNew>(selfWindow());
    const Value creator(norva::makeFunction([weak](norva::Args) -> Value {
        auto cell = cLevel::create(Table::record({{"groupId", Value(RADIO_GROUP_LEVEL_ID)}}));
        cell->setSize(CELL_W, CELL_H);
        // The cell stores this listener, so capturing the cell strongly would make it keep itself
        // alive.
        std::weak_ptr<cLevel> weakCell = cell;
        cell->setEventListener(norva::Component::EVENT_CLICK,
                               norva::EventCallback([weak, weakCell](norva::Event&) {
                                   auto self = weak.lock();
                                   auto c = weakCell.lock();
                                   if (self && c && !self->isDisposed() && !self->isClosing())
                                       self->onClickLevel(*c);
                               }));
        return Value(std::static_pointer_cast<norva::DisplayObject>(cell));
    }));
    // Reads its arguments from the end, the record last and the cell just before it, so leading
    // arguments do not matter. Both branches set the same fields, so a cell bound again keeps
    // nothing of its former record.
    const Value setter(norva::makeFunction([](norva::Args a) -> Value {
        auto cell = a.size() >= 2 ? a[a.size() - 2].asObjectOf<cLevel>() : nullptr;
        const Value& record = a.size() >= 1 ? a[a.size() - 1] : Value::nil();
        if (!cell)
            return Value();
        const norva::TablePtr r = record.asTable();
        // A record without unlock is shown locked and blank, while one whose unlock is false is
        // locked but still shows its name, stars and boss mark.
        if (!r || r->get("unlock").isNil()) {
            cell->setUnlock(false);
            cell->setText(Value(""));
            cell->setStar(0);
            cell->setBoss(0);
        } else {
            cell->setUnlock(r->get("unlock").truthy());
            cell->setText(r->get("name"));
            cell->setStar(r->number("star", 0));
            cell->setBoss(r->number("boss", 0));
        }
        // onClickLevel takes the mission from this record, so it is stored for locked cells as
        // well.
        cell->setInfo(record);
        return Value();
    }));
    listLevel = norva::ListPanel::create(
        Table::record({{"parent", Value(std::static_pointer_cast<norva::DisplayObject>(componentGrid))},
                       {"itemMode", Value(Table::list({5, 2, Value("horizon")}))},
                       {"itemConfig", Value(Table::list({CELL_W, CELL_H, CELL_GAP_X, CELL_GAP_Y}))},
                       {"flipConfig", Value(Table::list({PAGE_GAP, 0}))},
                       {"itemCallback", Value(Table::list({creator, setter}))}}));
    listLevel->setName("listLevel");
    listLevel->addEventListener(norva::ListPanel::EVENT_FLIP_PAGE_CHANGED,
                                norva::EventCallback([weak](norva::Event& e) {
                                    // An event without hPage gives page 0, which updatePage
                                    // ignores.
                                    if (auto self = weak.lock(); self && !self->isDisposed())
                                        self->updatePage(static_cast<int>(e.field("hPage").asNumber(0)));
                                }));
    listLevel->addEventListener(norva::ListPanel::EVENT_FLIP_MAXPAGE_CHANGED,
                                norva::EventCallback([weak](norva::Event& e) {
                                    auto self = weak.lock();
                                    if (!self || self->isDisposed() || !self->pageMark)
                                        return;
                                    // The new maximum is set before the page, and the mark is
                                    // centred last because its size may depend on the number of
                                    // pages.
                                    self->pageMark->setMaxPage(e.field("hMaxPage").asNumber(0));
                                    self->pageMark->setPage(self->curPage);
                                    self->placePageMark();
                                }));
}

void wLevelChooseNew::placePageMark()
{
    if (!pageMark || !componentBottom)
        return;
    const auto [bw, bh] = componentBottom->getSize();
    const auto [mw, mh] = pageMark->getSize();
    pageMark->setPos(std::floor((bw - mw) * 0.5), std::floor((bh - mh) * 0.5));
}

void wLevelChooseNew::bindGrid()
{
    if (!listLevel)
        return;
    bound = true;
    // The records must be in the list before an item can be focused; an empty list skips the
    // focus.
    listLevel->setDatas(levels);
    const int k = levelRules::startIndex(levels);
    if (levels->length() > 0)
        listLevel->focusItemByIndex(k, 0.0);
    // Called directly so that number, mark and stars are right even if focusing the item causes no
    // page event.
    updatePage(levelRules::pageOfIndex(k));
}

void wLevelChooseNew::updatePage(int page)
{
    // A page out of range leaves everything as it was, curPage included.
    if (page < 1 || page > levelRules::MAX_PAGE)
        return;
    curPage = page;
    if (pageMark)
        pageMark->setPage(page);
    if (labelLevel)
        labelLevel->setText(Value(std::to_string(page)));
    if (panelStar)
        panelStar->setText(Value(levelRules::pageStarText(levelRules::pageStars(levels, page))));
}

void wLevelChooseNew::onClickLevel(cLevel& cell)
{
    if (!bound || m_starting)
        return;
    componentKit::playClickSound();
    const Value record = cell.info;
    const double id = missionIdOf(record);
    if (id <= 0) {
        norva::Log::w("wLevelChooseNew: a level cell without a mission id was tapped");
        return;
    }
    // The record is known to be a table here, because missionIdOf gives a positive id only for a
    // table.
    if (record.asTable()->get("unlock").truthy()) {
        // The choice and the level text are stored before the start, so whatever the start leads
        // to can already read them.
        selectId = id;
        gCurGameData().curLevel = levelRules::curLevelText(curPage, static_cast<long long>(id));
        start(id);
        return;
    }
    const auto tap = levelRules::lockedTap(static_cast<long long>(id));
    switch (tap.action) {
    case levelRules::LockedTap::Nothing:
        break;
    case levelRules::LockedTap::Toast:
        if (auto ui = gMgrUI())
            (void)ui->showToast(VIEW_W / 2, VIEW_H / 2, Value(levelRules::TOAST_EARLIER_LEVELS),
                                levelRules::TOAST_SECONDS);
        break;
    case levelRules::LockedTap::UnlockDialog:
        // Kept because the purchase message is matched only by its store id and the mission to
        // unlock is taken from here.
        selectUnlockMission = static_cast<double>(tap.firstMission);
        if (auto ui = gMgrUI())
            (void)ui->showUnlockLevel(Value(static_cast<double>(tap.firstMission)));
        break;
    }
}

void wLevelChooseNew::start(double missionId)
{
    if (m_starting)
        return;
    m_starting = true;
    startLevel(missionId);
}

Value wLevelChooseNew::onPaySuccess(norva::Args args)
{
    if (isDisposed() || args.empty() || !args[0].isNumber())
        return Value();
    // Purchases of other store rows are ignored, and so is the unlock row if no unlock dialog was
    // requested from this window.
    if (args[0].asNumber() != UnlockLevelConfig().storeId || !selectUnlockMission)
        return Value();
    reqMsgFunc_missionUnlock(*selectUnlockMission);
    return Value();
}

Value wLevelChooseNew::onUpdateSingleMission(norva::Args)
{
    if (isDisposed())
        return Value();
    // Before the grid is bound only the stored list is replaced, and bindGrid then hands over the
    // newer one.
    levels = gfGetLevelConfig();
    if (bound && listLevel)
        listLevel->setDatas(levels);
    return Value();
}

Value wLevelChooseNew::onConfrimPlay(norva::Args)
{
    if (isDisposed())
        return Value();
    HAS_TIP_PACKAGE_FULL = true;
    // selectId is empty until an open level has been tapped, so a confirmation arriving earlier
    // has nothing to start.
    if (!selectId) {
        norva::Log::w("wLevelChooseNew: confrimPlay without a chosen level; nothing starts");
        return Value();
    }
    start(*selectId);
    return Value();
}

// The callbacks and message handlers test isDisposed first, so a late one does not reach the
// pointers emptied here. The base class goes last, after the window has let go of its own
// controls.
void wLevelChooseNew::dispose()
{
    if (isDisposed())
        return;
    listLevel.reset();
    pageMark.reset();
    labelLevel.reset();
    panelStar.reset();
    panelLevel.reset();
    componentGrid.reset();
    spriteLeft.reset();
    spriteRight.reset();
    levels.reset();
    wFull::dispose();
}

} // namespace velkin
