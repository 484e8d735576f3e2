/*
 * Builds the frame shared by the resource boxes and holds their value list. setValues and setValue
 * both end in updateComponent, which calls the virtual refreshValues, where a subclass redraws its
 * part. The buy button leads to onClickBuy, which needs a message id set beforehand and also
 * reaches the scene if one was set.
 */
#include "games/ui/component/cStateBase.h"

#include "games/_SceneBase.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/gui/StyleUtil.h"
#include "norva/util/Logger.h"
#include "norva/util/MsgManager.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Table;
using norva::Value;

const norva::PropertyTable& cStateBase::properties()
{
    // Built once, on the first call. It links to the table of Component, so the inherited
    // properties stay reachable.
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Component::properties());
        using S = cStateBase;
        t.on<S>("setScene", [](S& s, const norva::SetterArgs& a) { s.setScene(a.value(0)); })
            .on<S>("setMsgId", [](S& s, const norva::SetterArgs& a) { s.setMsgId(a.value(0)); })
            .on<S>("setValues", [](S& s, const norva::SetterArgs& a) { s.setValues(a.table(0)); })
            .on<S>("getValues", [](S& s, const norva::SetterArgs&) { return Value(s.getValues()); })
            .on<S>("setValue",
                   [](S& s, const norva::SetterArgs& a) {
                       // The index is raised to at least 1 before the cast; a negative number
                       // would otherwise become a huge std::size_t.
                       s.setValue(static_cast<std::size_t>(std::max(1, a.integer(0, 1))), a.value(1));
                   })
            .on<S>("getValue",
                   [](S& s, const norva::SetterArgs& a) {
                       return s.getValue(static_cast<std::size_t>(std::max(1, a.integer(0, 1))));
                   })
            .on<S>("setNoButton", [](S& s, const norva::SetterArgs& a) { s.setNoButton(a.flag(0)); })
            .on<S>("onClickBuy", [](S& s, const norva::SetterArgs&) { s.onClickBuy(); })
            .on<S>("dispose", [](S& s, const norva::SetterArgs&) { s.dispose(); });
        return t;
    }();
    return table;
}

void cStateBase::initInternal()
{
    Component::initInternal();
    setThemeName("StateIconGold");
}

void cStateBase::createChildren()
{
    Component::createChildren();
    panelBg = norva::Panel::create(Table::record({{"themeName", "PanelNumber"}}));
    addChild(panelBg);
    componentBg = norva::Component::create();
    addChild(componentBg);
    leftComponent = norva::Component::create();
    componentBg->addChild(leftComponent);
    // The picture comes from the style, so the theme name set in initInternal decides which icon
    // is shown.
    playerIcon = norva::Sprite::create(norva::style::text(*this, "iconTexture").value_or(""));
    leftComponent->addChild(playerIcon);
    playerIcon->setSize(ICON_W, ICON_H);
    buttonBuy = norva::ButtonEx::create(Table::record({{"themeName", "ButtonBuy"}}));
    componentBg->addChild(buttonBuy);
    buttonBuy->setSize(BUY_SIZE, BUY_SIZE);
    // Held weakly because the box owns the button, and the button owns the listener.
    std::weak_ptr<cStateBase> weak = std::static_pointer_cast<cStateBase>(shared_from_this());
    buttonBuy->setEventListener(EVENT_CLICK, [weak](norva::Event&) {
        if (auto self = weak.lock())
            self->onClickBuy();
    });
    // The qualified call picks Component's own setSize, even for a subclass that has another.
    Component::setSize(DEFAULT_W, DEFAULT_H);
}

void cStateBase::updateLayout()
{
    Component::updateLayout();
    const double w = getStoredWidth(), h = getStoredHeight();
    if (panelBg) {
        panelBg->setSize(w - 2 * BG_INSET_X, h - 2 * BG_INSET_Y);
        panelBg->setPos(BG_INSET_X, BG_INSET_Y);
    }
    if (componentBg) {
        // It covers the whole box from (0, 0), so positions inside it are the same as positions in
        // the box.
        componentBg->setSize(w, h);
        componentBg->setPos(0, 0);
    }
    if (leftComponent) {
        leftComponent->setSize(LEFT_W, h);
        leftComponent->setPos(0, 0);
    }
    // The icon is wider than its cell, so x is (50 - 56) / 2 = -3 and it overhangs by 3 on both
    // sides.
    if (playerIcon)
        playerIcon->setPos((LEFT_W - ICON_W) / 2, (h - ICON_H) / 2);
    // Centred in the right cell: at the default size x is 238 - 70 + 9 = 177 and y is 4.
    if (buttonBuy)
        buttonBuy->setPos(w - RIGHT_W + (RIGHT_W - BUY_SIZE) / 2, (h - BUY_SIZE) / 2);
}

void cStateBase::setValues(const norva::TablePtr& list)
{
    // A null list becomes a new empty one, so values is not null after this call.
    values = list ? list : Table::make();
    updateComponent();
}

void cStateBase::setValue(std::size_t index, const Value& value)
{
    if (!values)
        values = Table::make();
    // Writes into the list given to setValues, so whoever shares that table sees the change.
    values->set(Value(static_cast<double>(index)), value);
    updateComponent();
}

Value cStateBase::getValue(std::size_t index) const
{
    return values ? values->at(index) : Value();
}

void cStateBase::updateComponent()
{
    Component::updateComponent();
    refreshValues();
}

void cStateBase::setNoButton(bool noButton)
{
    // One way only: passing false does not bring a removed button back. The reset makes later
    // layout passes skip it.
    if (noButton && buttonBuy) {
        buttonBuy->dispose();
        buttonBuy.reset();
    }
}

void cStateBase::onClickBuy()
{
    componentKit::playClickSound();
    // A nil id counts as empty, and an id that is not a string is sent as its text.
    const std::string id = msgId.isNil() ? std::string() : norva::toText(msgId);
    if (id.empty()) {
        norva::Logger::warn("cStateBase: the buy button has no message id");
        return;
    }
    // Without a scene of this type the message still goes out on the bus.
    if (auto scene = m_scene.asObjectOf<SceneBase_>())
        scene->postMsg(SceneMessage{id, Value(), Table::make()});
    norva::MsgManager::get().postMsg(id);
}

void cStateBase::dispose()
{
    if (isDisposed())
        return;
    panelBg.reset();
    buttonBuy.reset();
    leftComponent.reset();
    componentBg.reset();
    playerIcon.reset();
    m_scene = Value();
    Component::dispose();
}

} // namespace velkin
