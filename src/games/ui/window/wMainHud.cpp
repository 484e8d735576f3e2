/*
 * Lays the hub's status controls over the menu and keeps them in step with the saved player data.
 * buildUI makes the top bar, the left column and the skill panel, then fills in the values; later
 * changes arrive as messages whose handlers refresh the values, pass skills on or take a button
 * away. The daily offer lives in the custom data table as a date, a start time and a refresh flag,
 * and a looping timer redraws what is left of it. Whenever a column button goes, layoutColumn has
 * to run again to close the gap.
 */
#include "games/ui/window/wMainHud.h"

#include "games/data/RewardConfig.h"
#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/sdk/SdkBridge.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/util/Executors.h"
#include "norvaExt/norvaExtenders.h"
#include "platform/Clock.h"
#include "util/Utils.h"

#include <algorithm>

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;
namespace Log = norva::Log;

namespace {

double customNumber(const char* key, double fallback = 0)
{
    // Callers lean on the fallback of 0 for fresh data: a missing firstRewardState counts as below
    // 2, so the reward button shows, and a missing timeRewardDate is earlier than today, so an
    // offer starts.
    return componentKit::numberOf(gfGetDataCustom()->get(key)).value_or(fallback);
}

} // namespace

wMainHud::Rect wMainHud::topBarRect()
{
    return {0, 0, VIEW_W, TOP_BAR_H};
}

wMainHud::Rect wMainHud::columnRect()
{
    // The height is that of a full column: two buttons of 90, each with a gap of 8, and one label
    // of 30, so 2 * 98 + 30 = 226. It does not shrink when a button is missing. The width, 6 + 96
    // = 102, counts from the view's left edge.
    return {0, COLUMN_Y, COLUMN_X + COLUMN_W, 2 * (COLUMN_BUTTON + COLUMN_GAP) + LABEL_H};
}

wMainHud::Rect wMainHud::skillPanelRect()
{
    // Four skill buttons in a row with three gaps between them and padding on both sides. These
    // sums must follow the panel's own layout, since buildUI places the panel by this rectangle.
    const double w = 4 * cSkillBtn::SIZE + 3 * cSkillPanel::GAP + 2 * cSkillPanel::PAD;
    const double h = cSkillBtn::SIZE + 2 * cSkillPanel::PAD;
    return {VIEW_W - EDGE - w, VIEW_H - EDGE - h, w, h};
}

void wMainHud::init(const norva::Params& params)
{
    wBase::init(params);
    auto self = std::static_pointer_cast<wMainHud>(selfWindow());
    using norva::MsgHandler;
    setListeners({{MSG_UPDATE_BASE_INFO, MsgHandler::method(self, &wMainHud::onUpdateBaseInfo)},
                  {MSG_SET_COMBINED_SKILL, MsgHandler::method(self, &wMainHud::onSetCombinedSkill)},
                  {MSG_SET_VISIBLE_SKILL_PANEL, MsgHandler::method(self, &wMainHud::onSetVisibleSkillPanel)},
                  {MSG_FIRST_REWARD_CONFIRM, MsgHandler::method(self, &wMainHud::onFirstRewardConfirm)}});
}

void wMainHud::buildUI(const Args&)
{
    wBase::buildUI();
    // Messages are accepted from here on, before the controls exist; the handlers therefore test
    // each control for null before they use it.
    startProcMsg();
    removeChildren();
    buildTopBar();
    buildColumn();
    skillPanel = cSkillPanel::create();
    addChild(skillPanel);
    const Rect r = skillPanelRect();
    skillPanel->setPos(r.x, r.y);
    skillPanel->setName("skillPanel");
    // Comes after the top bar and the skill panel are made, because it skips controls that are
    // still null and they would stay without values until the next base-info message.
    refreshValues();
    charInfoOnce();
}

void wMainHud::buildTopBar()
{
    auto box = [this](const char* theme, const char* msgId, double x) {
        // The message id doubles as the control's name, so the box can be found by the same
        // constant.
        auto state = cState::create(Table::record({{"themeName", Value(theme)},
                                                   {"msgId", Value(msgId)},
                                                   {"name", Value(msgId)},
                                                   {"scene", Value(getScene())}}));
        addChild(state);
        state->setPos(x, (TOP_BAR_H - cStateBase::DEFAULT_H) / 2);
        return state;
    };
    stateGold = box("StateIconGold", MSG_GOLD, EDGE);
    // Starts one box width and one more EDGE to the right of the gold box.
    stateDiamond = box("StateIconDiamond", MSG_DIAMOND, EDGE + cStateBase::DEFAULT_W + EDGE);

    std::weak_ptr<wMainHud> weak = std::static_pointer_cast<wMainHud>(selfWindow());
    buttonSetting = norva::ButtonEx::create(Table::record({{"themeName", Value("ButtonSetting")}}));
    addChild(buttonSetting);
    buttonSetting->setName("buttonSetting");
    buttonSetting->setSize(SETTING_SIZE, SETTING_SIZE);
    // The right side of the bar is laid out from the view's edge inwards: the settings button
    // starts at VIEW_W - 70.
    buttonSetting->setPos(VIEW_W - EDGE - SETTING_SIZE, (TOP_BAR_H - SETTING_SIZE) / 2);
    buttonSetting->setOnClick(norva::EventCallback([weak](norva::Event&) {
        if (auto self = weak.lock(); !self || self->isDisposed())
            return;
        componentKit::playClickSound();
        if (gMgrUI())
            (void)gMgrUI()->showSetting();
    }));

    panelCombined = cCombined::create();
    addChild(panelCombined);
    panelCombined->setName("panelCombined");
    panelCombined->setSize(COMBINED_W, cCombined::BUTTON_SIZE);
    // With 12 for two edges, 64 for the settings button and 380 for the row itself, the row starts
    // at VIEW_W - 456 and ends 6 short of the settings button.
    panelCombined->setPos(VIEW_W - 2 * EDGE - SETTING_SIZE - COMBINED_W, (TOP_BAR_H - cCombined::BUTTON_SIZE) / 2);
}

std::shared_ptr<norva::ButtonEx> wMainHud::columnButton(const char* picture, const char* name,
                                                         std::function<void()> onClick)
{
    auto button = norva::ButtonEx::create(
        Table::record({{"themeName", Value("ButtonEmpty")}, {"contentTexture", Value(picture)}}));
    // The column component must already exist here. The button gets a size but no position;
    // layoutColumn sets that once it is known which buttons are present.
    firstRewarComponent->addChild(button);
    button->setName(name);
    button->setSize(COLUMN_BUTTON, COLUMN_BUTTON);
    std::weak_ptr<wMainHud> weak = std::static_pointer_cast<wMainHud>(selfWindow());
    // The callback owns a copy of onClick but holds the window weakly, so a button cannot keep its
    // window alive. After disposal neither the sound nor the action runs.
    button->setOnClick(norva::EventCallback([weak, onClick](norva::Event&) {
        if (auto self = weak.lock(); !self || self->isDisposed())
            return;
        componentKit::playClickSound();
        onClick();
    }));
    return button;
}

void wMainHud::buildColumn()
{
    firstRewarComponent = norva::Component::create();
    addChild(firstRewarComponent);
    firstRewarComponent->setName("firstRewarComponent");
    const Rect r = columnRect();
    firstRewarComponent->setSize(r.w, r.h);
    firstRewarComponent->setPos(r.x, r.y);
    // From state 2 on the button is not made, and firstRewarBtn stays null, which the layout takes
    // as an absent button.
    if (customNumber("firstRewardState") < 2)
        firstRewarBtn = columnButton(FIRST_REWARD_PICTURE, "firstRewarBtn", [] {
            if (gMgrUI())
                (void)gMgrUI()->showFirstReward();
        });
    buildOffer();
    // Runs after both possible buttons are made, as a button's place depends on the ones above it.
    layoutColumn();
}

double wMainHud::offerRemaining(std::int64_t now)
{
    const double length = RewardConfig().timeRewardShowTime;
    const double start = customNumber("timeRewardTime");
    // With a length of 3600 and a start at 1000, now = 1600 gives 3000. A clock set back to 400
    // would give 4200, which the minimum cuts to 3600. Past the end the result is negative, so
    // callers test for a value above 0.
    return std::min(length, length - (static_cast<double>(now) - start));
}

void wMainHud::buildOffer()
{
    const TablePtr custom = gfGetDataCustom();
    const std::int64_t now = plat::calendarTime();
    const std::int64_t today = gfGetDate(now);
    // A new day starts a new offer: date, refresh flag and start time are written together and
    // saved at once, so a restart on the same day goes on with the same count-down. The comparison
    // is "less than", not "different", so a clock set back to an earlier day does not start
    // another offer.
    if (customNumber("timeRewardDate") < static_cast<double>(today)) {
        custom->set("timeRewardDate", Value(static_cast<double>(today)));
        custom->set("timeRewardRefresh", Value(true));
        custom->set("timeRewardTime", Value(static_cast<double>(now)));
        gfSaveDataCustom();
    }
    const double remaining = offerRemaining(now);
    // Button, label and timer exist together or not at all; showsOffer can therefore judge by the
    // button alone.
    if (remaining > 0) {
        buttonTimeReward = columnButton(TIME_REWARD_PICTURE, "buttonTimeReward", [] {
            if (gMgrUI())
                (void)gMgrUI()->showTimeReward();
        });
        labelNumber = componentKit::makeDigitLabel(NUM2_PNG, NUM2_CODES);
        firstRewarComponent->addChild(labelNumber);
        labelNumber->setName("labelNumber");
        labelNumber->setSize(COLUMN_BUTTON, LABEL_H);
        // The label is filled here because the timer has not fired yet. The cast drops the
        // fraction, so 59.9 is shown as 59.
        labelNumber->setText(Value(gfGetFormatTime(static_cast<long long>(remaining))));
        countDownTimer = plat::Timer::create();
        countDownTimer->setMode(plat::Timer::Mode::Loop);
        countDownTimer->setSpan(1);
        std::weak_ptr<wMainHud> weak = std::static_pointer_cast<wMainHud>(selfWindow());
        // The timer belongs to the window, so its listener holds the window weakly to avoid a
        // cycle.
        countDownTimer->setSpanListener([weak](plat::Timer&, double) {
            if (auto self = weak.lock(); self && !self->isDisposed())
                self->countDown();
        });
        countDownTimer->start();
    }
    // The flag is read here but not cleared in this class, so a later hub on the same day tries
    // again while it is still set.
    if (custom->get("timeRewardRefresh").truthy()) {
        std::weak_ptr<wMainHud> weak = std::static_pointer_cast<wMainHud>(selfWindow());
        norva::Executors::callLaterFrame(OFFER_OPEN_FRAMES, [weak] {
            auto self = weak.lock();
            // Conditions are checked when the frames have passed, not when the call is planned: by
            // then the window may be closed or the offer may have run out.
            if (!self || self->isDisposed() || !self->showsOffer())
                return;
            if (gCurGameData().curGuideScriptMachine) {
                Log::d("wMainHud: a tutorial script runs; the offer window waits for a later hub");
                return;
            }
            if (gMgrUI())
                (void)gMgrUI()->showTimeReward();
        });
    }
}

void wMainHud::countDown()
{
    const double remaining = offerRemaining(plat::calendarTime());
    // The remaining time is worked out anew from the clock at each firing instead of being counted
    // down, so late or missed firings do not add up to an error.
    if (remaining <= 0) {
        removeOffer();
        layoutColumn();
        return;
    }
    if (labelNumber)
        labelNumber->setText(Value(gfGetFormatTime(static_cast<long long>(remaining))));
}

void wMainHud::removeOffer()
{
    if (countDownTimer)
        countDownTimer->stop();
    // Resetting the pointers matters as much as disposing of the controls: showsOffer and
    // layoutColumn judge by null.
    countDownTimer.reset();
    if (buttonTimeReward)
        buttonTimeReward->dispose();
    buttonTimeReward.reset();
    if (labelNumber)
        labelNumber->dispose();
    labelNumber.reset();
}

void wMainHud::layoutColumn()
{
    double y = 0;
    // The order in this list is the order on screen. With both buttons the offer is at 98 and its
    // label at 188; without the first reward they move up to 0 and 90. The positions are relative
    // to the column component.
    for (const auto& button : {firstRewarBtn, buttonTimeReward}) {
        if (!button)
            continue;
        button->setPos(COLUMN_X, y);
        y += COLUMN_BUTTON;
        if (button == buttonTimeReward && labelNumber) {
            labelNumber->setPos(COLUMN_X, y);
            y += LABEL_H;
        }
        y += COLUMN_GAP;
    }
}

void wMainHud::refreshValues()
{
    const TablePtr info = gfGetBaseInfo();
    // A value not yet in the record is shown as 0 instead of being passed on as nil.
    if (stateGold)
        stateGold->setValues(Table::list({info->get("gold").isNil() ? Value(0) : info->get("gold")}));
    if (stateDiamond)
        stateDiamond->setValues(Table::list({info->get("diamond").isNil() ? Value(0) : info->get("diamond")}));
    if (skillPanel) {
        // The count stays optional on its way to the panel, so an absent count is not turned into
        // 0 here.
        auto point = [](const char* kind) -> std::optional<double> {
            return gfGetSkillPoint(constValue(kind));
        };
        skillPanel->setSkillCount(point("drop_ITEM_SK_ELE"), point("drop_ITEM_SK_FIRE"), point("drop_ITEM_SK_ICE"),
                                  point("drop_ITEM_SK_TRANCE"));
    }
}

void wMainHud::charInfoOnce()
{
    const TablePtr custom = gfGetDataCustom();
    if (custom->get("setCharInfo").truthy())
        return;
    // The mark is saved before the request is made, so the request is not repeated on a later hub,
    // whatever becomes of it.
    custom->set("setCharInfo", Value(true));
    gfSaveDataCustom();
    if (gHaveSdk)
        gfSdkReq_SetCharInfo();
}

Value wMainHud::onUpdateBaseInfo(norva::Args)
{
    refreshValues();
    return Value();
}

Value wMainHud::onSetCombinedSkill(norva::Args args)
{
    // A missing argument is passed on as a null table. wMainMenu sends the two lists in this
    // order, ids first and stars second.
    const TablePtr ids = args.size() > 0 ? args[0].asTable() : nullptr;
    const TablePtr stars = args.size() > 1 ? args[1].asTable() : nullptr;
    if (panelCombined)
        panelCombined->setSkill(ids, stars);
    return Value();
}

Value wMainHud::onSetVisibleSkillPanel(norva::Args args)
{
    if (skillPanel)
        skillPanel->setVisible(args.size() > 0 && args[0].truthy());
    return Value();
}

Value wMainHud::onFirstRewardConfirm(norva::Args)
{
    if (firstRewarBtn)
        firstRewarBtn->dispose();
    // The reset lets layoutColumn move the offer up into the free place, and a repeated message
    // finds null and only lays the column out again.
    firstRewarBtn.reset();
    layoutColumn();
    return Value();
}

void wMainHud::dispose()
{
    if (isDisposed())
        return;
    stopProcMsg();
    // The timer is stopped before its pointer is dropped, so it does not go on firing should
    // something else still hold it.
    if (countDownTimer)
        countDownTimer->stop();
    countDownTimer.reset();
    stateGold.reset();
    stateDiamond.reset();
    panelCombined.reset();
    skillPanel.reset();
    buttonSetting.reset();
    firstRewarBtn.reset();
    buttonTimeReward.reset();
    labelNumber.reset();
    firstRewarComponent.reset();
    wBase::dispose();
}

} // namespace velkin
