/*
 * Runs the battle's status bars: it turns bus messages into numbers on screen, flies picked items
 * to their targets and sends speed and pause requests to the scene. buildUI joins the bus and then
 * builds the top and bottom bars, with m_endless choosing captions and extras. An item passes from
 * onAddItem through m_flying to land, which books gold and announces the new total. Closing goes
 * through setOutAnim, which leaves the bus, slides the bars out and disposes the window; m_sliding
 * makes that happen once.
 */
#include "games/ui/window/wGameHud.h"

#include "games/_SceneBase.h"
#include "games/factory/AniDriver.h"
#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/GameMessages.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

#include <algorithm>
#include <cstdio>

namespace velkin {

using norva::Animation;
using norva::Table;
using norva::TablePtr;
using norva::Value;
namespace Log = norva::Log;

namespace {

// The level and monster block sits left enough for the lives row to end before the speed switch.
constexpr double LEVEL_CAPTION_X = 196, LEVEL_CAPTION_W = 76;
// Each block starts where the one before it ends: 196 + 76 = 272, 272 + 90 = 362, 362 + 128 = 490.
// The monster number ends at 560, 2 before the lives row, so a changed width means moving
// everything to its right.
constexpr double LEVEL_X = 272, LEVEL_W = 90;
constexpr double MONSTER_CAPTION_X = 362, MONSTER_CAPTION_W = 128;
constexpr double MONSTER_X = 490, MONSTER_W = 70;
constexpr double BO_DX = 5;
constexpr double LIVES_X = 562;
constexpr double EDGE = 10;
constexpr double CAPTION_SIZE = 24;

// A missing argument and one that is not a number look the same to the caller: no value.
std::optional<double> numberArg(norva::Args args, std::size_t i)
{
    return i < args.size() ? componentKit::numberOf(args[i]) : std::nullopt;
}

std::string integerText(double n)
{
    char text[32];
    // Rounds to a whole number instead of cutting off, so 2.7 gives "3".
    std::snprintf(text, sizeof text, "%.0f", n);
    return text;
}

bool controlsShown()
{
    const TablePtr missions = gfGetMissionData();
    if (!missions)
        return false;
    // The mission table may be keyed by number or by text, so both forms are tried before the
    // controls count as locked. Without a table they stay hidden.
    return !missions->get(Value(static_cast<double>(wGameHud::CONTROLS_MISSION))).isNil() ||
           !missions->get(Value(std::to_string(wGameHud::CONTROLS_MISSION))).isNil();
}

std::shared_ptr<norva::TextLabelBmp> digitLabel(norva::Group& parent, double x, double y, double w, double h)
{
    auto label = componentKit::makeDigitLabel(NUM1_PNG, NUM1_CODES);
    parent.addChild(label);
    label->setAlign("left", "center");
    windowParts::place(*label, x, y, w, h);
    return label;
}

} // namespace

void wGameHud::init(const norva::Params& params)
{
    wBase::init(params);
    auto self = std::static_pointer_cast<wGameHud>(selfWindow());
    using norva::MsgHandler;
    // Registered here but not yet active: the bus is joined in buildUI, so messages sent before
    // that do not reach these handlers.
    setListeners({{MSG_SET_GOLD, MsgHandler::method(self, &wGameHud::onSetGold)},
                  {MSG_MISSION_HP, MsgHandler::method(self, &wGameHud::onSetMissionHP)},
                  {MSG_MISSION_MONSTER, MsgHandler::method(self, &wGameHud::onSetMissionMonster)},
                  {MSG_MISSION_BO, MsgHandler::method(self, &wGameHud::onSetMissionBo)},
                  {MSG_SET_SKILL, MsgHandler::method(self, &wGameHud::onSetSkill)},
                  {MSG_ADD_ITEM, MsgHandler::method(self, &wGameHud::onAddItem)},
                  {MSG_DISPOSE_BATTLE, MsgHandler::method(self, &wGameHud::onDisposeBattle)}});
}

void wGameHud::buildUI(const Args& args)
{
    wBase::buildUI();
    // A second build starts from an empty window instead of stacking new bars over the old ones.
    removeChildren();
    startProcMsg();
    // In front of the battle's layers, behind every window (the pause and result windows take
    // the touches over it).
    setLayerPriority(HUD_PRIORITY);
    // Set before buildTop, which shows this amount and picks its theme and captions by m_endless.
    gold = args.gold;
    gameSpeed = 1;
    // A mode that cannot be read as a number compares unequal, so the HUD falls back to the normal
    // layout.
    m_endless = componentKit::numberOf(args.gameMode) == double(GAME_MODE_FIRE);
    buildTop();
    buildBottom();
}

void wGameHud::buildTop()
{
    using namespace windowParts;
    componentTop = addComponent(*this, 0, 0, VIEW_W, TOP_H);
    componentTop->setName("componentTop");
    auto bar = addPanel(*componentTop, "PanelStatus", 0, 0, VIEW_W, TOP_H);
    bar->setName("panelStatus");

    numberGold = cNumber::create(Table::record({{"themeName", Value(m_endless ? "NumberBianBian" : "NumberGold")}}));
    componentTop->addChild(numberGold);
    numberGold->setName("numberGold");
    place(*numberGold, NUMBER_X, NUMBER_Y, NUMBER_W, NUMBER_H);
    numberGold->setValue(false, gold);

    labelLevel = addLabel(*componentTop, m_endless ? "" : "<yellow>关卡:</>", CAPTION_SIZE, LEVEL_CAPTION_X, 0,
                          LEVEL_CAPTION_W, TOP_H, "right");
    labelLevel->setName("labelLevel");
    labelLevelBmp = digitLabel(*componentTop, LEVEL_X, 0, LEVEL_W, TOP_H);
    labelLevelBmp->setName("labelLevelBmp");
    labelLevelBmp->setText(Value(gCurGameData().curLevel));

    labelMonster = addLabel(*componentTop, m_endless ? "<yellow>当前波数:</>" : "<yellow>剩余怪:</>", CAPTION_SIZE,
                            MONSTER_CAPTION_X, 0, MONSTER_CAPTION_W, TOP_H, "right");
    labelMonster->setName("labelMonster");
    labelMonsterBmp = digitLabel(*componentTop, MONSTER_X, 0, MONSTER_W, TOP_H);
    labelMonsterBmp->setName("labelMonsterBmp");
    // The wave number shares the monster number's slot, shifted by 5. Both labels start without
    // text and are filled by different messages, so they stay readable as long as a battle sends
    // only one of the two.
    labelBoBmp = digitLabel(*componentTop, MONSTER_X + BO_DX, 0, MONSTER_W, TOP_H);
    labelBoBmp->setName("labelBoBmp");

    lotusLife = cLotusLife::create();
    componentTop->addChild(lotusLife);
    lotusLife->setName("lotusLife");
    place(*lotusLife, LIVES_X, (TOP_H - cLotusLife::ROW_H) / 2, cLotusLife::ROW_W, cLotusLife::ROW_H);
    // Shows full lives until the first onSetMissionHP brings the real values.
    lotusLife->setValue(cLotusLife::MAX_LIFE, cLotusLife::MAX_LIFE);

    // From here on only the optional controls are built. Without them buttonBack and buttonSpeed
    // stay null, which is why onClickSpeed checks its button; anything that is needed in every
    // battle has to go above this line.
    if (!controlsShown())
        return;
    // The buttons are held by this window, so their callbacks keep only a weak pointer to it; a
    // shared one would form a cycle.
    std::weak_ptr<wGameHud> weak = std::static_pointer_cast<wGameHud>(selfWindow());
    buttonBack = addButton(*componentTop, "ButtonBack", "", VIEW_W - EDGE - BACK_SIZE, (TOP_H - BACK_SIZE) / 2,
                           BACK_SIZE, BACK_SIZE);
    buttonBack->setName("buttonBack");
    buttonBack->setOnClick(norva::EventCallback([weak](norva::Event&) {
        if (auto self = weak.lock(); self && !self->isDisposed())
            self->onClickBack();
    }));
    buttonSpeed = cSpeed::create();
    componentTop->addChild(buttonSpeed);
    buttonSpeed->setName("buttonSpeed");
    // Counted from the right edge: a margin of 10, the back button, a gap of 10, then the switch's
    // own width.
    place(*buttonSpeed, VIEW_W - 2 * EDGE - BACK_SIZE - cSpeed::W, (TOP_H - cSpeed::H) / 2, cSpeed::W, cSpeed::H);
    buttonSpeed->setSpeed(1);
    buttonSpeed->setButtonClick([weak](const Value&, norva::Event&) {
        if (auto self = weak.lock(); self && !self->isDisposed())
            self->onClickSpeed();
    });
}

void wGameHud::buildBottom()
{
    using namespace windowParts;
    componentBottom = addComponent(*this, 0, VIEW_H - BOTTOM_H, VIEW_W, BOTTOM_H);
    componentBottom->setName("componentBottom");
    skillPanel = cSkillPanel::create();
    componentBottom->addChild(skillPanel);
    skillPanel->setName("skillPanel");
    // Room for four skill buttons in a row, with three gaps between them and padding at both ends.
    // The panel is then set 6 in from the view's right and bottom edges.
    const double w = 4 * cSkillBtn::SIZE + 3 * cSkillPanel::GAP + 2 * cSkillPanel::PAD;
    const double h = cSkillBtn::SIZE + 2 * cSkillPanel::PAD;
    skillPanel->setPos(VIEW_W - 6 - w, BOTTOM_H - 6 - h);
    skillPanel->setUID();
    // The buy button belongs to endless mode only; elsewhere buttonBuy stays null.
    if (!m_endless)
        return;
    buttonBuy = addButton(*componentBottom, "Button8", BEAN_PICTURE, EDGE, (BOTTOM_H - BEAN_H) / 2, BEAN_W, BEAN_H);
    buttonBuy->setName("buttonBuy");
    std::weak_ptr<wGameHud> weak = std::static_pointer_cast<wGameHud>(selfWindow());
    buttonBuy->setOnClick(norva::EventCallback([weak](norva::Event&) {
        // The HUD does no buying itself and changes no amount here; it only announces the click.
        if (auto self = weak.lock(); self && !self->isDisposed())
            norva::MsgManager::get().postMsg(MSG_BUY_BB_CLICK);
    }));
}

void wGameHud::setInAnim()
{
    if (isDisposed() || m_sliding)
        return;
    show();
    setTouchEnabled(true);
    // Each bar is first pushed out by SLIDE, the top one up and the bottom one down, and then
    // moves back to the place recorded in loc. A top bar resting at y = 0 thus starts at -SLIDE
    // and ends at 0.
    for (const auto& [bar, dy] : {std::pair{componentTop, -SLIDE}, std::pair{componentBottom, SLIDE}}) {
        if (!bar)
            continue;
        const auto loc = bar->getLoc();
        bar->setLoc(loc[0], loc[1] + dy);
        auto anim = Animation::create(std::static_pointer_cast<norva::DisplayObject>(bar));
        anim->seekLoc(loc[0], loc[1], 0, IN_SECONDS, plat::Ease::EaseIn);
        playOn(anim, [](wBase&) {});
    }
}

void wGameHud::closeView()
{
    setOutAnim();
}

void wGameHud::setOutAnim()
{
    if (isDisposed() || m_sliding)
        return;
    // Set before anything moves, so a repeated close or a late setInAnim returns at once and does
    // not disturb the bars.
    m_sliding = true;
    // Off the bus first, so no message changes the numbers or starts a new item while the bars
    // leave.
    stopProcMsg();
    if (componentTop) {
        auto anim = Animation::create(std::static_pointer_cast<norva::DisplayObject>(componentTop));
        anim->moveLoc(0, -SLIDE, 0, OUT_SECONDS, plat::Ease::EaseOut);
        playOn(anim, [](wBase&) {});
    }
    // The bottom bar's animation is the one that disposes the window, so without that bar the
    // window must be disposed right here or it would stay for good.
    if (!componentBottom) {
        dispose();
        return;
    }
    auto anim = Animation::create(std::static_pointer_cast<norva::DisplayObject>(componentBottom));
    anim->moveLoc(0, SLIDE, 0, OUT_SECONDS, plat::Ease::EaseOut);
    // Both bars use the same delay and duration, so disposing at the end of this one does not cut
    // the top bar's slide short.
    playOn(anim, [](wBase& w) { w.dispose(); });
}

// Says where an item of this type flies to. No value means an unknown type, or a gold-like item
// while the gold number does not exist; onAddItem then lets nothing fly.
std::optional<std::pair<double, double>> wGameHud::flyTarget(const std::string& itemType) const
{
    if (itemType == ITEM_TYPE_DIAMOND)
        return std::pair{-30.0, -30.0};
    if (itemType == ITEM_TYPE_ENERGY)
        return std::pair{32.0, 60.0};
    if (itemType == ITEM_TYPE_GOLD || itemType == ITEM_TYPE_BOX || itemType == ITEM_TYPE_BIANBIAN) {
        if (!numberGold)
            return std::nullopt;
        const auto [x, y] = numberGold->getFullPos();
        // The offset moves the target from the number's corner into the display: a number at (100,
        // 4) gives (115, 41).
        return std::pair{x + 15, y + 37};
    }
    return std::nullopt;
}

Value wGameHud::onSetGold(norva::Args args)
{
    const auto amount = numberArg(args, 0);
    if (!amount) {
        Log::w("wGameHud: setGold without an amount, dropped");
        return Value();
    }
    // The message carries the new total, not a difference. It replaces whatever land has added up
    // so far, which is why land posts a total as well.
    gold = *amount;
    if (numberGold)
        numberGold->setValue(false, gold);
    return Value();
}

Value wGameHud::onSetMissionHP(norva::Args args)
{
    const auto hp = numberArg(args, 0), max = numberArg(args, 1);
    // Both values are needed, so a message with only one of them leaves the lives row unchanged.
    if (!hp || !max) {
        Log::w("wGameHud: setMissionHP without hp and maximum, dropped");
        return Value();
    }
    // The lives row itself shows nothing lit against a maximum of 0.
    if (*max <= 0)
        Log::w("wGameHud: setMissionHP with a maximum of", *max);
    if (lotusLife)
        lotusLife->setValue(*hp, *max);
    return Value();
}

Value wGameHud::onSetMissionMonster(norva::Args args)
{
    const auto count = numberArg(args, 0);
    if (!count) {
        Log::w("wGameHud: setMissionMonster without a count, dropped");
        return Value();
    }
    if (labelMonsterBmp)
        labelMonsterBmp->setText(Value(integerText(*count)));
    return Value();
}

Value wGameHud::onSetMissionBo(norva::Args args)
{
    const auto wave = numberArg(args, 0);
    if (!wave) {
        Log::w("wGameHud: setMissionBo without a wave, dropped");
        return Value();
    }
    if (labelBoBmp)
        labelBoBmp->setText(Value(integerText(*wave)));
    return Value();
}

Value wGameHud::onSetSkill(norva::Args args)
{
    // The four counts are passed on unchecked; one that is missing or unreadable reaches the panel
    // as no value.
    if (skillPanel)
        skillPanel->setSkillCount(numberArg(args, 0), numberArg(args, 1), numberArg(args, 2), numberArg(args, 3));
    return Value();
}

Value wGameHud::onAddItem(norva::Args args)
{
    if (isDisposed() || args.size() < 3 || !args[0].isString()) {
        Log::w("wGameHud: addItem without a type, an amount and a view, dropped");
        return Value();
    }
    const std::string itemType = args[0].asString();
    // An unreadable amount counts as 0: the item still flies but adds nothing.
    const double amount = componentKit::numberOf(args[1]).value_or(0);
    // The pick point: x and y, or the world's location list {x, y, z}.
    double x = 0, y = 0;
    // A location list is read at positions 1 and 2, as it counts from 1, and its height is
    // ignored. Coordinates that cannot be read become 0.
    if (args.size() > 3 && args[3].isTable()) {
        x = componentKit::numberOf(args[3].asTable()->at(1)).value_or(0);
        y = componentKit::numberOf(args[3].asTable()->at(2)).value_or(0);
    } else {
        x = numberArg(args, 3).value_or(0);
        y = numberArg(args, 4).value_or(0);
    }
    // Checked before a driver is fetched, so an item with nowhere to go takes none that would then
    // have to be given back.
    const auto target = flyTarget(itemType);
    if (!target) {
        Log::w("wGameHud: addItem of an unknown type, nothing flies:", itemType);
        return Value();
    }
    auto driver = gfGetAniDriverByViewID(args[2], Value(ITEM_VIEW));
    if (!driver) {
        Log::w("wGameHud: addItem of a view without its picture, nothing flies:", norva::toText(args[2]));
        return Value();
    }
    // From here m_flying owns the flight: land accepts only drivers found in it, and dispose gives
    // back those still in it.
    m_flying.push_back(driver);
    driver->setLoc(x, y);
    driver->setParent(selfWindow());
    driver->play(ANIM_MODE_LOOP);
    if (itemType == ITEM_TYPE_DIAMOND)
        riseAmount(amount, x, y);
    auto picture = driver->getRealPlayer();
    // Without a picture there is nothing to animate, so the item lands at once and its amount is
    // still booked.
    if (!picture) {
        land(driver, itemType, amount);
        return Value();
    }
    auto anim = Animation::create(picture);
    anim->seekLoc(target->first, target->second, 0, FLY_SECONDS, plat::Ease::EaseIn);
    // The animation's callback does not keep the driver alive; m_flying does that until landing.
    std::weak_ptr<AniDriver> weakDriver = driver;
    playOn(anim, [weakDriver, itemType, amount](wBase& w) {
        if (auto d = weakDriver.lock())
            static_cast<wGameHud&>(w).land(d, itemType, amount);
    });
    return Value();
}

// Ends one flight. The search in m_flying makes it happen once per driver, so a second call cannot
// book the amount twice. The reference passed in must not be the list's own element, because erase
// would pull it away before the driver is stopped.
void wGameHud::land(const std::shared_ptr<AniDriver>& driver, const std::string& itemType, double amount)
{
    auto it = std::find(m_flying.begin(), m_flying.end(), driver);
    if (it == m_flying.end())
        return;
    m_flying.erase(it);
    driver->stop();
    driver->setParent(nullptr);
    driver->setLayer(nullptr);
    driver->recycle();
    if (itemType == ITEM_TYPE_GOLD || itemType == ITEM_TYPE_BIANBIAN) {
        // Added to the member before posting, so items landing close together add up: from 100,
        // landings of 25 and 10 post 125 and then 135. The display follows when onSetGold receives
        // the total. Other item types change no amount here.
        gold += amount;
        norva::MsgManager::get().postMsg(MSG_SET_GOLD, gold);
    }
}

void wGameHud::riseAmount(double amount, double x, double y)
{
    auto label = componentKit::makeDigitLabel(NUM1_PNG, NUM1_CODES);
    addChild(label);
    label->setAlign("center", "center");
    label->setSize(160, 40);
    label->setText(Value("+" + integerText(amount)));
    label->setLoc(x, y);
    // Starts at nothing so that the scale animation below can grow it to full size.
    label->setScl(0, 0, 1);
    m_rising.push_back(label);
    auto object = std::static_pointer_cast<norva::DisplayObject>(label);
    auto scale = Animation::create(object);
    scale->seekScl(1, 1, 1, 0.8, plat::Ease::EaseIn);
    auto rise = Animation::create(object);
    rise->moveLoc(0, -100, 0, 2, plat::Ease::EaseIn);
    auto fade = Animation::create(object);
    // The wait of 1.5 and the fade of 0.5 add up to 2 seconds, the length of the rise, so the
    // label vanishes just as it stops moving. Growing to full size is over after 0.8.
    fade->wait(1.5).seekColor(0, 0, 0, 0, 0.5, plat::Ease::EaseIn);
    auto all = Animation::create(object);
    all->parallel({scale, rise, fade});
    std::weak_ptr<norva::TextLabelBmp> weak = label;
    playOn(all, [weak](wBase& w) {
        auto& self = static_cast<wGameHud&>(w);
        auto l = weak.lock();
        if (!l)
            return;
        // Taken out of the list before it is disposed, while l still holds it, so m_rising does
        // not keep a disposed label.
        self.m_rising.erase(std::remove(self.m_rising.begin(), self.m_rising.end(), l), self.m_rising.end());
        l->dispose();
    });
}

Value wGameHud::onDisposeBattle(norva::Args)
{
    closeView();
    return Value();
}

void wGameHud::postScene(SceneMessage message)
{
    // Without a scene of this kind the message is dropped silently.
    if (auto scene = std::dynamic_pointer_cast<SceneBase_>(getScene()))
        (void)scene->postMsg(std::move(message));
}

void wGameHud::onClickSpeed()
{
    // Switches between 1 and 2; a value other than 1 goes back to 1. The button is updated first
    // and the scene is then told the same number.
    gameSpeed = gameSpeed == 1 ? 2 : 1;
    if (buttonSpeed)
        buttonSpeed->setSpeed(gameSpeed);
    postScene(SceneMessage{MSG_SET_SPEED, Value(), Table::record({{"speed", Value(gameSpeed)}})});
}

void wGameHud::onClickBack()
{
    // The back button asks the scene to pause and does not leave the battle or close the HUD by
    // itself.
    postScene(SceneMessage{MSG_PAUSE_GAME, Value(), Table::make()});
}

void wGameHud::dispose()
{
    if (isDisposed())
        return;
    stopProcMsg();
    // Items still in the air are stopped, detached and given back without booking their amounts.
    // The list is then cleared, so an animation callback that still arrives finds nothing to land.
    for (const auto& driver : m_flying) {
        driver->stop();
        driver->setParent(nullptr);
        driver->setLayer(nullptr);
        driver->recycle();
    }
    m_flying.clear();
    m_rising.clear();
    numberGold.reset();
    lotusLife.reset();
    buttonBack.reset();
    buttonSpeed.reset();
    skillPanel.reset();
    buttonBuy.reset();
    componentTop.reset();
    componentBottom.reset();
    wBase::dispose();
}

} // namespace velkin
