/*
 * Runs three pages: a daily sign-in grid, a gift-code box and a list of blank achievement rows.
 * Widgets are built in onCreate and the two lists are filled in onStart, so creation has to come
 * first. Sign-in data flows one way: the day rule turns the base info into a grid, which then sets
 * isSign, the button, the cells and the award strip. The gift-code page keeps the typed text in
 * m_entry and, after sending a code, waits for a message before it takes input again.
 */
#include "games/ui/page/pWelfare.h"

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrUI.h"
#include "games/sdk/SdkBridge.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/globals/GlobalVars.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/cAchievement.h"
#include "games/ui/component/cBonus.h"
#include "games/ui/component/cSignIn.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

// Each record is a table of its own, so a cell setter gets a real, empty table rather than nil;
// blankRecords(15) gives fifteen of them and 0 gives an empty list.
TablePtr blankRecords(int n)
{
    auto t = Table::make();
    for (int i = 0; i < n; ++i)
        t->push(Value(Table::make()));
    return t;
}

} // namespace

// ---- sign-in ----

void pSignIn::init(const norva::Params& params)
{
    pBase::init(params);
    // onCreate derives the bottom panel from this height: its top lies at PAGE_H - 190 + 10 and it
    // is 190 - 20 = 170 high, which leaves 10 free above and below.
    pageBottomH = 190;
    auto self = sharedAs<pSignIn>();
    setListeners({{MSG_UPDATE_SIGN_LIST, norva::MsgHandler::method(self, &pSignIn::updateSignList)}});
}

void pSignIn::onCreate()
{
    pBase::onCreate();
    (void)addSkinSprite(*this, "title_signin.png", "top", {0, 0, 260, 52});
    const auto [cw, ch] = componentCenter->getSize();
    auto panelList = addPanel(*componentCenter, "PanelInner1", 20, 0, cw - 40, ch);
    panelList->setName("panelList");
    panelList->setClip();

    // The handlers below are stored in widgets the page owns, so a strong pointer would close a
    // cycle and keep the page alive. Each handler locks the weak one and does nothing once the
    // page is gone or disposed.
    std::weak_ptr<pSignIn> weak = sharedAs<pSignIn>();
    auto creator = Value(norva::makeFunction([weak](norva::Args) -> Value {
        auto cell = cSignIn::create();
        cell->setSize(SIGNIN_W, SIGNIN_H);
        // The callback sits in the very cell it needs, so a strong capture would make the cell own
        // itself. The day is read from the cell at click time because the setter can give the same
        // cell another day.
        std::weak_ptr<cSignIn> weakCell = cell;
        cell->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak, weakCell](norva::Event&) {
                                   auto self = weak.lock();
                                   auto c = weakCell.lock();
                                   if (self && c && !self->isDisposed())
                                       self->clickSign(c->data);
                               }));
        return Value(std::static_pointer_cast<plat::Object>(cell));
    }));
    auto setter = Value(norva::makeFunction([](norva::Args a) -> Value {
        if (auto cell = std::dynamic_pointer_cast<cSignIn>(a[0].asObject()))
            cell->setData(a[1].asTable());
        return Value();
    }));
    // Five columns have four gaps and three rows have two, each of 6, matching itemMode and
    // itemConfig below; change them together or the grid is no longer centred.
    const double gridW = 5 * SIGNIN_W + 4 * 6, gridH = 3 * SIGNIN_H + 2 * 6;
    listItem = norva::ListPanel::create(
        Table::record({{"itemMode", Value(Table::list({5, 3, Value("horizon")}))},
                       {"itemConfig", Value(Table::list({SIGNIN_W, SIGNIN_H, 6, 6}))},
                       {"flipConfig", Value(Table::list({50, 0}))},
                       {"itemCallback", Value(Table::list({creator, setter}))}}));
    listItem->setBounceEnabled(false);
    panelList->addChild(listItem);
    listItem->setName("listItem");
    const auto [pw, ph] = panelList->getSize();
    place(*listItem, std::floor((pw - gridW) * 0.5), std::floor((ph - gridH) * 0.5), gridW, gridH);
    // Blank days fill one page of 5 x 3 = 15 cells until onStart looks for real ones.
    listItem->setDatas(blankRecords(BLANK_DAYS));

    auto bottom = addPanel(*this, "PanelInner5", 20, PAGE_H - pageBottomH + 10, PAGE_W - 40, pageBottomH - 20);
    bottom->setName("panelBottom");
    const auto [bw, bh] = bottom->getSize();
    // The width counts one gap per cell, the last included, the same step setBouns uses to place
    // the cells.
    componentBonus = addComponent(*bottom, 10, std::floor((bh - cBonus::H) * 0.5),
                                  welfare::AWARD_CELLS_MAX * (cBonus::W + BONUS_GAP), cBonus::H);
    componentBonus->setName("componentBonus");
    buttonReceive = addButton(*bottom, "Button5", gSkinPath + "t_receive_bonus.png", bw - 20 - BUTTON_W,
                              std::floor((bh - BUTTON_H) * 0.5), BUTTON_W, BUTTON_H);
    buttonReceive->setName("buttonReceive");
    buttonReceive->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak](norva::Event&) {
                                        if (auto self = weak.lock(); self && !self->isDisposed())
                                            self->onClickReceive();
                                    }));
}

void pSignIn::onStart()
{
    pBase::onStart();
    updateSignList();
}

Value pSignIn::updateSignList(norva::Args)
{
    if (isDisposed())
        return Value();
    auto grid = welfare::signGrid(gfGetBaseInfo(), gSignList(), plat::calendarTime());
    // Without a grid nothing is touched: isSign, the button, the cells and the strip all keep
    // their last state.
    if (!grid) {
        norva::Log::w("pSignIn: no signLog in the base info yet; the grid stays as it is");
        return Value();
    }
    // onClickReceive tests this flag too, so flag and button are set together from the same grid.
    isSign = grid->isSign;
    if (buttonReceive)
        buttonReceive->setEnabled(!isSign);
    auto records = Table::make();
    for (const welfare::SignDay& d : grid->days)
        records->push(Value(Table::record(
            {{"cur", Value(d.cur)}, {"sign", Value(d.sign)}, {"itemId", d.itemId}, {"times", d.times}})));
    if (listItem)
        listItem->setDatas(records);
    // A refresh puts the grid's own award back in the strip, replacing that of a day tapped
    // before.
    setBouns(grid->award);
    return Value();
}

// Rebuilds the strip from nothing. The old cells go first, so a nil id leaves it empty instead of
// showing the last award. Cells advance by cBonus::W + 8, so the third starts at 2 * cBonus::W +
// 16.
void pSignIn::setBouns(const Value& awardId)
{
    if (!componentBonus)
        return;
    componentBonus->removeChildren();
    if (awardId.isNil())
        return;
    double x = 0;
    for (const Value& entry : welfare::awardCells(awardId)) {
        auto cell = cBonus::create();
        componentBonus->addChild(cell);
        cell->setSize(cBonus::W, cBonus::H);
        cell->setPos(x, 0);
        cell->setData(entry.asTable());
        x += cBonus::W + BONUS_GAP;
    }
}

// A null day or one without an itemId, such as a blank record, keeps the award now shown; passing
// nil on to setBouns would clear the strip.
void pSignIn::clickSign(const TablePtr& day)
{
    if (day && !day->get("itemId").isNil())
        setBouns(day->get("itemId"));
}

// The click sound plays even when today is signed. Nothing is marked as signed here: flag and
// button change when updateSignList next gets a grid.
void pSignIn::onClickReceive()
{
    componentKit::playClickSound();
    if (!isSign)
        reqMsgFunc_sign();
}

void pSignIn::dispose()
{
    if (isDisposed())
        return;
    listItem.reset();
    componentBonus.reset();
    buttonReceive.reset();
    pBase::dispose();
}

// ---- gift code ----

void pCDKey::init(const norva::Params& params)
{
    pBase::init(params);
    auto self = sharedAs<pCDKey>();
    setListeners({{MSG_USE_CDKEY_OVER, norva::MsgHandler::method(self, &pCDKey::onUseOver)}});
}

void pCDKey::onCreate()
{
    pBase::onCreate();
    const auto [cw, ch] = componentCenter->getSize();
    auto panel = addPanel(*componentCenter, "PanelInner1", 20, 0, cw - 40, ch);
    panel->setName("panelCDKey");
    // Named, not a structured binding: clang 14 cannot capture a binding in a lambda.
    const double pw = panel->getSize().first, ph = panel->getSize().second;
    // Centres a picture across the panel, rounded down to a whole position. The rows run
    // downwards: 20 to 80, 95 to 145, then the input box from 165 to 245.
    auto picture = [&](const char* file, double w, double h, double y) {
        return addPicture(*panel, file, std::floor((pw - w) * 0.5), y, w, h);
    };
    (void)picture("games/r/new/info_cdkey.png", 600, 60, 20);
    (void)picture("games/r/new/title_cdkey.png", 300, 50, 95);
    auto input = addComponent(*panel, std::floor((pw - 400) * 0.5), 165, 400, 80);
    (void)addPicture(*input, "games/r/new/input_bg.png", 0, 0, 400, 80);
    input->setName("inputBg");

    cdkeyBox = norva::EditBox::create(Table::record({{"themeName", Value("ButtonEmpty")}, {"text", Value("")}}));
    input->addChild(cdkeyBox);
    cdkeyBox->setName("cdkeyBox");
    cdkeyBox->setMultiLine(true);
    cdkeyBox->setAlign("center", "center");
    place(*cdkeyBox, 0, 0, 400, 80);
    std::weak_ptr<pCDKey> weak = sharedAs<pCDKey>();
    // The filter stores the entered text in m_entry and returns what the box is to show. The two
    // may differ, so onGetClick redeems from m_entry and not from the box.
    cdkeyBox->setFilter([weak](const std::string& entered) -> std::optional<std::string> {
        auto self = weak.lock();
        if (!self)
            return std::nullopt;
        self->m_entry.entered(entered);
        return self->m_entry.shown();
    });

    getBtn = addButton(*panel, "Button3", "games/r/new/t_get1.png", std::floor((pw - BUTTON_W) * 0.5),
                       ph - BUTTON_H - 20, BUTTON_W, BUTTON_H);
    getBtn->setName("getBtn");
    getBtn->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak](norva::Event&) {
                                 if (auto self = weak.lock(); self && !self->isDisposed())
                                     self->onGetClick();
                             }));
}

void pCDKey::onGetClick()
{
    // When redeem yields no code, no request goes out, so the form must stay enabled: no answer
    // would come to turn it back on.
    auto code = m_entry.redeem();
    if (!code)
        return;
    // Box and button go off before the request; if the answer came during the call, disabling them
    // afterwards would undo what onUseOver had just enabled.
    if (cdkeyBox)
        cdkeyBox->setEnabled(false);
    if (getBtn)
        getBtn->setEnabled(false);
    gfSdkReq_UseCDKey(*code);
}

// The arguments are not read, so the form comes back whatever the answer was. m_entry is told
// before the button is enabled, so the next tap finds the last request closed.
Value pCDKey::onUseOver(norva::Args)
{
    if (isDisposed())
        return Value();
    m_entry.answered();
    if (cdkeyBox)
        cdkeyBox->setEnabled(true);
    if (getBtn)
        getBtn->setEnabled(true);
    return Value();
}

void pCDKey::dispose()
{
    if (isDisposed())
        return;
    cdkeyBox.reset();
    getBtn.reset();
    pBase::dispose();
}

// ---- achievements ----

void pAchievement::onCreate()
{
    pBase::onCreate();
    const auto [cw, ch] = componentCenter->getSize();
    auto panel = addPanel(*componentCenter, "PanelInner1", 20, 0, cw - 40, ch);
    panel->setClip();
    auto creator = Value(norva::makeFunction([](norva::Args) -> Value {
        auto row = cAchievement::create();
        row->setSize(776, 112);
        return Value(std::static_pointer_cast<plat::Object>(row));
    }));
    // The record is handed on as a Value, where the sign-in setter passes a table; an object that
    // is not a cAchievement is skipped.
    auto setter = Value(norva::makeFunction([](norva::Args a) -> Value {
        if (auto row = std::dynamic_pointer_cast<cAchievement>(a[0].asObject()))
            row->setData(a[1]);
        return Value();
    }));
    // The 776 x 112 here repeats the size the creator gives each row, and the width is used again
    // for centring, so all three must agree.
    listItem = norva::ListPanel::create(
        Table::record({{"itemMode", Value(Table::list({1, 4, Value("vertical")}))},
                       {"itemConfig", Value(Table::list({776, 112, 6, 6}))},
                       {"itemCallback", Value(Table::list({creator, setter}))}}));
    listItem->setBounceEnabled(false);
    panel->addChild(listItem);
    listItem->setName("listItem");
    const auto [pw, ph] = panel->getSize();
    place(*listItem, std::floor((pw - 776) * 0.5), 5, 776, ph - 10);
}

void pAchievement::onStart()
{
    pBase::onStart();
    // Each start replaces the records with eleven new blank ones, so reopening the page does not
    // add rows.
    if (listItem)
        listItem->setDatas(blankRecords(ROWS));
}

void pAchievement::dispose()
{
    if (isDisposed())
        return;
    listItem.reset();
    pBase::dispose();
}

} // namespace velkin
