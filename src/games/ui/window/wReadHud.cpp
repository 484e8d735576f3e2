/*
 * Lays out a bar of two value boxes, a combination panel and a back button, and keeps it current
 * through messages. init names the handlers, and buildUI starts the message processing before it
 * creates the children, so the combination handler must cope with a panel that is not there yet.
 * The back button asks the scene to leave and does not close the bar itself. The bar goes away
 * when the dispose message arrives, which starts the closing animation and sets m_closing to shut
 * out further clicks.
 */
#include "games/ui/window/wReadHud.h"

#include "games/_SceneBase.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/ui/component/ComponentKit.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using norva::Table;
using norva::Value;

void wReadHud::init(const norva::Params& params)
{
    wBase::init(params);
    auto self = std::static_pointer_cast<wReadHud>(selfWindow());
    using norva::MsgHandler;
    setListeners({{MSG_DISPOSE_BATTLE_READY, MsgHandler::method(self, &wReadHud::onDisposeBattleReady)},
                  {MSG_SET_COMBINED_SKILL, MsgHandler::method(self, &wReadHud::onSetCombinedSkill)}});
}

void wReadHud::buildUI(const Args& args)
{
    wBase::buildUI();
    startProcMsg();
    if (!args.baseInfo)
        norva::Log::w("wReadHud: no base info; the boxes show 0");
    // The message id serves as the box's name too, so each box can be found by the message that
    // updates it. The info table gives just the starting value.
    auto box = [this](const char* theme, const char* msgId, const char* field, double x,
                      const norva::TablePtr& info) {
        auto state = cState::create(Table::record({{"themeName", Value(theme)},
                                                   {"msgId", Value(msgId)},
                                                   {"name", Value(msgId)},
                                                   {"scene", Value(getScene())}}));
        addChild(state);
        state->setPos(x, (BAR_H - cStateBase::DEFAULT_H) / 2);
        const Value v = info ? info->get(field) : Value();
        // A missing table or field becomes 0, so the box opens with a number and not with nil.
        state->setValues(Table::list({v.isNil() ? Value(0) : v}));
        return state;
    };
    stateGold = box("StateIconGold", MSG_GOLD, "gold", EDGE, args.baseInfo);
    stateDiamond =
        box("StateIconDiamond", MSG_DIAMOND, "diamond", EDGE + cStateBase::DEFAULT_W + EDGE, args.baseInfo);
    // Two boxes, each followed by a gap, come after the left edge: 12 + 2 * (DEFAULT_W + 12).
    const double combinedX = EDGE + 2 * (cStateBase::DEFAULT_W + EDGE);
    panelCombined = cCombined::create();
    addChild(panelCombined);
    // The panel ends at VIEW_W - 96 and the back button starts at VIEW_W - 84, which leaves one
    // EDGE of 12 between them and another to the right of the button.
    panelCombined->setSize(VIEW_W - combinedX - BACK_SIZE - 2 * EDGE, BAR_H);
    panelCombined->setPos(combinedX, 0);
    buttonBack = norva::ButtonEx::create(Table::record({{"themeName", Value("ButtonBack")}}));
    addChild(buttonBack);
    buttonBack->setSize(BACK_SIZE, BACK_SIZE);
    buttonBack->setPos(VIEW_W - EDGE - BACK_SIZE, (BAR_H - BACK_SIZE) / 2);
    buttonBack->setName("buttonBack");
    // The handler holds the window weakly: a shared pointer would form a cycle from window to
    // button to handler and back, and the window would never be freed.
    std::weak_ptr<wReadHud> weak = std::static_pointer_cast<wReadHud>(selfWindow());
    buttonBack->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak](norva::Event&) {
                                     if (auto self = weak.lock();
                                         self && !self->isDisposed() && !self->m_closing)
                                         self->onClickBack();
                                 }));
    setWindowOpenningDownAnim();
}

void wReadHud::onClickBack()
{
    componentKit::playClickSound();
    if (auto scene = std::dynamic_pointer_cast<SceneBase_>(getScene()))
        (void)scene->postMsg(SceneMessage{MSG_BACK_LEVEL, Value(), Table::make()});
}

Value wReadHud::onDisposeBattleReady(norva::Args)
{
    if (isDisposed() || m_closing)
        return Value();
    // Set before the animation starts, so a second message cannot restart it and the back button
    // is dead while the bar slides out.
    m_closing = true;
    setWindowClosingUpAnim();
    return Value();
}

Value wReadHud::onSetCombinedSkill(norva::Args args)
{
    if (isDisposed() || !panelCombined)
        return Value();
    // An absent argument is handed on as a null table, so a message with no ids still reaches
    // setSkill.
    const norva::TablePtr ids = !args.empty() ? args[0].asTable() : nullptr;
    const norva::TablePtr stars = args.size() >= 2 ? args[1].asTable() : nullptr;
    panelCombined->setSkill(ids, stars);
    return Value();
}

void wReadHud::dispose()
{
    if (isDisposed())
        return;
    stopProcMsg();
    stateGold.reset();
    stateDiamond.reset();
    panelCombined.reset();
    buttonBack.reset();
    wBase::dispose();
}

} // namespace velkin
