/*
 * Builds the mall's goods pages and its lottery page and keeps them in step with messages from the
 * bus. Goods pages share pMallList, which takes its page number, cell class and grid from the
 * subclass's Layout, starts with blank cells and fills them in onStart. On the lottery page a
 * click passes through m_flow to a server request; the answer arrives as a message that starts
 * m_reveal, whose end posts MSG_LOTTERY_END and frees the buttons. Leaving the page doesn't stop
 * its listening while a draw or a gift code is pending.
 */
#include "games/ui/page/pMall.h"

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/sdk/SdkBridge.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentClasses.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/cLotteryTower.h"
#include "games/ui/component/cMallItem.h"
#include "games/ui/component/cNumber.h"
#include "games/ui/component/cState.h"
#include "games/ui/window/WindowParts.h"
#include "norva/util/Executors.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

// Missing base info or a field that is no number counts as 0, so the counters can be filled before
// the data arrives.
double baseNumber(const char* field)
{
    const TablePtr base = gfGetBaseInfo();
    return base ? componentKit::numberOf(base->get(field)).value_or(0) : 0;
}

void addTip(int textId)
{
    norva::MsgManager::get().postMsg(MSG_ADD_TIP, Value(gMgrText() ? gMgrText()->getText(textId) : std::string()));
}

long long ownedHeroes()
{
    return gMgrTower() ? static_cast<long long>(gMgrTower()->towerList.size()) : 0;
}

// A record for each of n blank cells.
TablePtr blankRecords(int n)
{
    auto t = Table::make();
    for (int i = 0; i < n; ++i)
        t->push(Value(Table::make()));
    return t;
}

} // namespace

// ---- goods pages ----

void pMallList::init(const norva::Params& params)
{
    pBase::init(params);
    auto self = sharedAs<pMallList>();
    setListeners({{MSG_UPDATE_BASE_INFO, norva::MsgHandler::method(self, &pMallList::updateBaseInfo)}});
}

void pMallList::onCreate()
{
    // Must come first: it creates componentCenter, whose size the layout below uses.
    pBase::onCreate();
    const Layout& l = layout();
    const auto [cw, ch] = componentCenter->getSize();
    panelList = addPanel(*componentCenter, "PanelInner1", 0, 0, cw, ch);
    panelList->setName("panelList");
    panelList->setClip();

    const double numberY = PAGE_H - pageBottomH + std::floor((pageBottomH - PANEL_NUMBER_H) * 0.5);
    // The diamond counter ends 20 from the right edge, and the gold counter sits 40 to its left.
    const double diamondX = PAGE_W - 20 - PANEL_NUMBER_W;
    numberDiamond = cNumber::create(Table::record({{"themeName", Value("NumberDiamond2")}}));
    addChild(numberDiamond);
    place(*numberDiamond, diamondX, numberY, PANEL_NUMBER_W, PANEL_NUMBER_H);
    numberDiamond->setName("numberDiamond");
    numberGold = cNumber::create(Table::record({{"themeName", Value("NumberGold2")}}));
    addChild(numberGold);
    place(*numberGold, diamondX - 40 - PANEL_NUMBER_W, numberY, PANEL_NUMBER_W, PANEL_NUMBER_H);
    numberGold->setName("numberGold");
    updateBaseInfo();

    const std::string cellClass = l.cellClass;
    const double cellW = l.cellW, cellH = l.cellH;
    // Captures copies of the class name and size, not the page, so the list's callback doesn't
    // keep its own page alive.
    auto creator = Value(norva::makeFunction([cellClass, cellW, cellH](norva::Args) -> Value {
        auto cell = createComponent(cellClass);
        if (!cell)
            return Value();
        cell->setSize(cellW, cellH);
        return Value(std::static_pointer_cast<plat::Object>(cell));
    }));
    auto setter = Value(norva::makeFunction([](norva::Args a) -> Value {
        // A blank record (before the start) leaves the cell blank, without a row to buy.
        auto record = a[1].asTable();
        auto cell = std::dynamic_pointer_cast<cMallItem>(a[0].asObject());
        if (cell && record && !record->get("StoreID").isNil())
            cell->setData(record);
        return Value();
    }));
    // Two columns centred in the panel.
    const double listW = l.columns * l.cellW + (l.columns - 1) * l.gapX;
    listItem = norva::ListPanel::create(
        Table::record({{"itemMode", Value(Table::list({l.columns, l.rows, Value("vertical")}))},
                       {"itemConfig", Value(Table::list({l.cellW, l.cellH, l.gapX, l.gapY}))},
                       {"itemCallback", Value(Table::list({creator, setter}))}}));
    panelList->addChild(listItem);
    listItem->setName("listItem");
    // Two columns of 376 with a gap of 20 make listW 772. The list leaves 5 free above and below.
    place(*listItem, std::floor((cw - listW) * 0.5), 5, listW, ch - 10);
    listItem->setDatas(blankRecords(BLANK_CELLS));
}

void pMallList::onStart()
{
    pBase::onStart();
    // Rebuilt on each start, so a page that becomes current again lists the store as it is then.
    m_rows = Table::make();
    for (const TablePtr& row : mall::goodsRowsOf(layout().page, gfGetStore()))
        m_rows->push(Value(row));
    if (m_rows->length() == 0)
        norva::Log::w(className() + ": no store row on page", layout().page, "- the list is empty");
    if (listItem)
        listItem->setDatas(m_rows);
    // Base info may have changed while the page wasn't listening.
    updateBaseInfo();
}

Value pMallList::updateBaseInfo(norva::Args)
{
    // The null tests matter after dispose, which clears both counters.
    if (numberGold)
        numberGold->setValue(true, baseNumber("gold"));
    if (numberDiamond)
        numberDiamond->setValue(true, baseNumber("diamond"));
    return Value();
}

void pMallList::dispose()
{
    if (isDisposed())
        return;
    listItem.reset();
    panelList.reset();
    numberGold.reset();
    numberDiamond.reset();
    m_rows.reset();
    pBase::dispose();
}

const pMallList::Layout& pMallCommon::layout() const
{
    static const Layout l{cMallItem::PAGE_COMMON, "cMallItemCommon", 376, 120, 20, 5, 2, 4};
    return l;
}

const pMallList::Layout& pMallTower::layout() const
{
    static const Layout l{cMallItem::PAGE_HEROES, "cMallItemTower", 376, 120, 20, 5, 2, 4};
    return l;
}

const pMallList::Layout& pMallPack::layout() const
{
    // Three rows of 152 with gaps of 20 take 496 in height, close to the 495 of the other pages'
    // four rows of 120 with gaps of 5.
    static const Layout l{cMallItem::PAGE_PACKS, "cMallItemPack", 376, 152, 20, 20, 2, 3};
    return l;
}

// ---- lottery page ----

void pMallLottery::init(const norva::Params& params)
{
    pBase::init(params);
    // Has to be set before onCreate, where pBase sizes the centre area from it.
    pageBottomH = 28;
    auto self = sharedAs<pMallLottery>();
    setListeners({{MSG_UPDATE_BASE_INFO, norva::MsgHandler::method(self, &pMallLottery::updateBaseInfo)},
                  {MSG_CONFIRM_PAY_FOR_LETTERY, norva::MsgHandler::method(self, &pMallLottery::confirmPayForLettery)},
                  {MSG_LOTTERY_VELKIN, norva::MsgHandler::method(self, &pMallLottery::lotteryVelKin)},
                  {MSG_LOTTERY_COMBO_VELKIN, norva::MsgHandler::method(self, &pMallLottery::lotteryComboVelKin)},
                  {MSG_LOTTERY_END, norva::MsgHandler::method(self, &pMallLottery::lotteryEnd)},
                  {MSG_GET_CDKEY_SUC, norva::MsgHandler::method(self, &pMallLottery::getCDKeySuc)}});
    std::weak_ptr<pMallLottery> weak = self;
    LotteryReveal::Handlers handlers;
    // Posted on the bus rather than called directly, so a finished reveal frees the page through
    // lotteryEnd like any other sender of that message.
    handlers.ended = [] { norva::MsgManager::get().postMsg(MSG_LOTTERY_END); };
    handlers.single = [](const Value& heroId) {
        if (gMgrUI())
            (void)gMgrUI()->showMsgBoxItem(heroId);
    };
    // Holds the page weakly because the page owns m_reveal, which owns this handler. If the page
    // is gone, the window is asked for with a null scene.
    handlers.combo = [weak](const Value& heroes) {
        auto page = weak.lock();
        if (gMgrUI())
            (void)gMgrUI()->showComboLottery(
                page ? std::dynamic_pointer_cast<norva::SceneContract>(page->getScene()) : nullptr, heroes);
    };
    // Made in init so that it exists before the draw messages arrive; their handlers use it
    // without a null test.
    m_reveal = std::make_unique<LotteryReveal>(std::move(handlers));
}

void pMallLottery::onCreate()
{
    pBase::onCreate();
    const auto [cw, ch] = componentCenter->getSize();
    panelBg = addPanel(*componentCenter, "PanelLotteryBg", 0, 0, cw, ch);
    panelBg->setName("panelBg");
    (void)addPicture(*panelBg, "games/r/new/info_lottery.png", std::floor((cw - 800) * 0.5), 4, 800, 60);

    // The showcase: the tip frame and the two heroes under it, at three quarters.
    (void)addSkinSprite(*panelBg, "frm_lottery_tip.png", "leftTop", {20, 68, 310, 60});
    const double showcase[] = {SHOWCASE_1, SHOWCASE_2};
    for (int i = 0; i < 2; ++i) {
        auto card = cLotteryTower::create();
        panelBg->addChild(card);
        card->setName(i == 0 ? "showcase1" : "showcase2");
        card->setSize(cLotteryTower::W, cLotteryTower::H);
        // The cards stand at x 20 and 180.
        card->setPos(20 + i * 160, 132);
        card->setScl(0.75, 0.75, 1);
        card->setTower(Value(showcase[i]));
    }

    // The draw buttons, by kind from the left.
    std::weak_ptr<pMallLottery> weak = sharedAs<pMallLottery>();
    for (const mall::LotteryKind& k : mall::LOTTERY_KINDS) {
        // Kinds count from 1: kind 1 sits at x 15, and each next one is DRAW_W + 5 further right.
        auto button = addButton(*panelBg, "ButtonEmpty", k.idlePicture, 15 + (k.kind - 1) * (DRAW_W + 5),
                                ch - DRAW_H - 24, DRAW_W, DRAW_H);
        button->setName("lottery" + std::to_string(k.kind));
        const int kind = k.kind;
        // A weak pointer again, since the page holds the button and the button holds this
        // callback.
        button->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak, kind](norva::Event&) {
                                     if (auto self = weak.lock(); self && !self->isDisposed())
                                         self->onClickLottery(kind);
                                 }));
        // The price under the button.
        const double price = componentKit::numberOf(constValue(k.priceConst)).value_or(0);
        (void)addLabel(*panelBg, "<white>" + norva::numberToText(price) + "</>", 20, button->getPos().first,
                       ch - 22, DRAW_W, 20, "center");
        lotteryBtns[std::size_t(k.kind - 1)] = button;
    }

    stateDiamond = cState::create(Table::record({{"themeName", Value("StateIconDiamond")},
                                                 {"msgId", Value(MSG_BUY_DIAMOND)},
                                                 {"scene", Value(std::static_pointer_cast<plat::Object>(getScene()))}}));
    panelBg->addChild(stateDiamond);
    stateDiamond->setName("stateDiamond");
    // Keeps 20 clear of the right edge and 20 above the draw buttons, whose top is at ch - DRAW_H
    // - 24.
    stateDiamond->setPos(cw - cStateBase::DEFAULT_W - 20, ch - DRAW_H - 24 - cStateBase::DEFAULT_H - 20);

    // A zero-sized component at the centre, so the reveal's coordinates count from the middle of
    // the panel.
    componentAnim = addComponent(*panelBg, std::floor(cw * 0.5), std::floor(ch * 0.5), 0, 0);
    componentAnim->setName("componentAnim");

    (void)addSkinSprite(*panelBg, "ico_diamond1.png", "rightTop", {-20, 70, 96, 96});
    labelHint = addLabel(*panelBg, gMgrText() ? gMgrText()->getText(TEXT_HINT) : std::string(), 20, cw - 300, 170,
                         280, 60, "right", "top");
    labelHint->setName("labelHint");
    // Shares the corner with labelHint; applyBonusRule shows one and hides the other.
    buttonBonus = addButton(*panelBg, "ButtonReceive", gSkinPath + "t_receive.png", cw - 20 - 140, 175, 140, 60);
    buttonBonus->setName("buttonBonus");
    buttonBonus->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak](norva::Event&) {
                                      if (auto self = weak.lock(); self && !self->isDisposed())
                                          self->onClickBonus();
                                  }));
    updateBaseInfo();
    // The rule is applied once more a frame later, by which time the page may be gone or disposed,
    // hence the two tests.
    norva::Executors::callLaterFrame(1, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed())
            self->applyBonusRule();
    });
}

void pMallLottery::onStart()
{
    pBase::onStart();
    m_current = true;
    updateBaseInfo();
}

// pBase::onDestroy is what ends the listening. When it is put off here, lotteryEnd or getCDKeySuc
// makes the call later.
void pMallLottery::onDestroy()
{
    m_current = false;
    // A draw under way keeps its messages, so its end still comes and the buttons come back; a
    // gift code asked for is still shown when it comes.
    if (!keepsListening())
        pBase::onDestroy();
}

bool pMallLottery::keepsListening() const
{
    // An open confirm box counts as well, because Asking isn't Ready.
    return m_flow.state() != mall::LotteryFlow::State::Ready || m_codeAsked;
}

void pMallLottery::applyBonusRule()
{
    const TablePtr base = gfGetBaseInfo();
    // Missing base info or a missing constant makes this false, so the hint shows instead of the
    // button.
    const bool claimable =
        mall::lotteryBonusClaimable(base ? base->get("lotteryCount") : Value(), constValue("LOTTERY_BY_DIAMOND"));
    if (buttonBonus)
        buttonBonus->setVisible(claimable);
    if (labelHint)
        labelHint->setVisible(!claimable);
}

Value pMallLottery::updateBaseInfo(norva::Args)
{
    if (isDisposed())
        return Value();
    applyBonusRule();
    if (stateDiamond)
        stateDiamond->setValues(Table::list({Value(baseNumber("diamond"))}));
    return Value();
}

void pMallLottery::setButtonsBusy(bool busy)
{
    // A draw locks the whole row, but only the button of m_flow.kind() gets its busy picture.
    // Calling with false puts the idle picture back on the row.
    for (const mall::LotteryKind& k : mall::LOTTERY_KINDS) {
        auto& b = lotteryBtns[std::size_t(k.kind - 1)];
        if (!b)
            continue;
        b->setEnabled(!busy);
        const bool chosen = k.kind == m_flow.kind();
        b->setContentTexture(busy && chosen ? k.busyPicture : k.idlePicture);
    }
}

void pMallLottery::onClickLottery(int kind)
{
    componentKit::playClickSound();
    // The flow isn't told here when the box closes unanswered. The next click finds the box gone,
    // returns the flow to Ready and then counts as a fresh tap; while the box is open, tap ignores
    // the click.
    if (m_flow.state() == mall::LotteryFlow::State::Asking) {
        auto box = std::dynamic_pointer_cast<norva::DisplayObject>(m_box.lock());
        if (!box || box->isDisposed())
            m_flow.cancel();
    }
    const TablePtr base = gfGetBaseInfo();
    const auto bagMax = base ? componentKit::numberOf(base->get("bagMax")) : std::nullopt;
    // Null for an unknown kind, but tap answers Ignored for that, so the Ask branch can use k
    // untested.
    const mall::LotteryKind* k = mall::lotteryKind(kind);
    // Without a bag size yet the server decides.
    const long long bag = bagMax ? static_cast<long long>(*bagMax) : (1LL << 40);
    switch (m_flow.tap(kind, ownedHeroes(), bag)) {
    case mall::LotteryFlow::Tap::Ignored:
        return;
    case mall::LotteryFlow::Tap::BagFull:
        addTip(cMallItem::TEXT_BAG_FULL);
        return;
    case mall::LotteryFlow::Tap::Ask:
        // The box's answer comes back as MSG_CONFIRM_PAY_FOR_LETTERY and continues in
        // confirmPayForLettery. Without a UI manager m_box stays as it was.
        if (gMgrUI())
            m_box = gMgrUI()->showLotteryMsgBox(Value(MSG_CONFIRM_PAY_FOR_LETTERY), constValue(k->priceConst),
                                                Value(double(k->confirmText)));
        return;
    case mall::LotteryFlow::Tap::Send:
        break;
    }
    sendDraw();
}

void pMallLottery::sendDraw()
{
    // Taken from the flow because confirmPayForLettery also comes here, without a clicked button
    // to name the kind.
    const mall::LotteryKind* k = mall::lotteryKind(m_flow.kind());
    if (!k)
        return;
    // Locked before the request goes out, so an immediate end message unlocks the buttons after
    // this and not before.
    setButtonsBusy(true);
    const double payType = k->payType == mall::LOTTERY_PAY_GOLD ? lottery_PAY_GOLD : lottery_PAY_DIAMOND;
    if (k->combo)
        reqMsgFunc_getComboLottery(payType);
    else
        reqMsgFunc_getLottery(payType);
}

Value pMallLottery::confirmPayForLettery(norva::Args args)
{
    if (isDisposed())
        return Value();
    const bool dontAsk = args.size() > 0 && args[0].truthy();
    // confirm is true only while the flow is asking, so a repeated message sends no second
    // request.
    if (m_flow.confirm(dontAsk))
        sendDraw();
    return Value();
}

Value pMallLottery::lotteryVelKin(norva::Args args)
{
    if (isDisposed() || args.size() == 0)
        return Value();
    // Called once per message and before the roll: it moves the flow from Waiting to Revealing.
    // With no draw waiting it gives 0, so nothing is rolled, yet the reveal below still plays.
    const int rolls = m_flow.revealed();
    if (rolls > 0 && mall::rollGiftCode(rolls, componentKit::numberOf(constValue("CDKEY_RATE")).value_or(0))) {
        // Set before the request, so that an answer coming at once can clear it again.
        m_codeAsked = true;
        gfSdkReq_GetCDKey();
    }
    m_reveal->revealSingle(componentAnim, args[0]);
    return Value();
}

Value pMallLottery::lotteryComboVelKin(norva::Args args)
{
    if (isDisposed() || args.size() == 0)
        return Value();
    const int rolls = m_flow.revealed();
    // A ten-draw earns up to 10 rolls but asks for at most one code, since rollGiftCode stops at
    // the first hit. Without CDKEY_RATE the rate is 0 and nothing hits.
    if (rolls > 0 && mall::rollGiftCode(rolls, componentKit::numberOf(constValue("CDKEY_RATE")).value_or(0))) {
        m_codeAsked = true;
        gfSdkReq_GetCDKey();
    }
    m_reveal->revealCombo(componentAnim, args[0]);
    return Value();
}

Value pMallLottery::lotteryEnd(norva::Args)
{
    if (isDisposed())
        return Value();
    // Comes before the keepsListening test, which reads the flow's state.
    m_flow.ended();
    setButtonsBusy(false);
    // Finishes the onDestroy that was put off when the page was left during the draw. If a code is
    // still awaited, getCDKeySuc does it instead.
    if (!m_current && !keepsListening())
        pBase::onDestroy();
    return Value();
}

Value pMallLottery::getCDKeySuc(norva::Args args)
{
    if (isDisposed())
        return Value();
    // Cleared first; otherwise keepsListening below would stay true and a page already left would
    // go on listening.
    m_codeAsked = false;
    if (gMgrUI())
        (void)gMgrUI()->showCDKey(args.size() > 0 ? args[0] : Value());
    if (!m_current && !keepsListening())
        pBase::onDestroy();
    return Value();
}

void pMallLottery::onClickBonus()
{
    const TablePtr base = gfGetBaseInfo();
    // Tested again at the click, because the button's visibility reflects the base info of the
    // last update.
    if (mall::lotteryBonusClaimable(base ? base->get("lotteryCount") : Value(), constValue("LOTTERY_BY_DIAMOND")))
        reqMsgFunc_getLotteryReceive();
}

void pMallLottery::dispose()
{
    if (isDisposed())
        return;
    // Runs while componentAnim is still held, so the drivers leave their parent and the handlers
    // don't fire for a disposed page.
    if (m_reveal)
        m_reveal->stop();
    for (auto& b : lotteryBtns)
        b.reset();
    panelBg.reset();
    componentAnim.reset();
    stateDiamond.reset();
    buttonBonus.reset();
    labelHint.reset();
    pBase::dispose();
}

} // namespace velkin
