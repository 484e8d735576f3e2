#include "norva/gui/MessageBox.h"

#include "norva/display/TouchProcessor.h"
#include "norva/gui/StyleUtil.h"

#include <algorithm>

namespace norva {

std::shared_ptr<Animation> makePopInAnimation(const DisplayObjectPtr& target, double seconds)
{
    auto scale = Animation::create(target, seconds);
    scale->setScl(0.8, 0.8, 1).seekScl(1, 1, 1);
    auto fade = Animation::create(target, seconds);
    fade->setColor(0, 0, 0, 0).seekColor(1, 1, 1, 1);
    auto pop = Animation::create(target, seconds);
    pop->parallel({scale, fade});
    return pop;
}

std::shared_ptr<Animation> makePopOutAnimation(const DisplayObjectPtr& target, double seconds)
{
    auto scale = Animation::create(target, seconds);
    scale->seekScl(0.8, 0.8, 1);
    auto fade = Animation::create(target, seconds);
    fade->seekColor(0, 0, 0, 0);
    auto pop = Animation::create(target, seconds);
    pop->parallel({scale, fade});
    return pop;
}

const PropertyTable& MessageBox::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Panel::properties());
        using M = MessageBox;
        t.on<M>("setText", [](M& m, const SetterArgs& a) { m.setText(a.optText(0).value_or("")); })
            .on<M>("setTextColor",
                   [](M& m, const SetterArgs& a) {
                       m.setTextColor(a.number(0, 1), a.number(1, 1), a.number(2, 1), a.number(3, 1));
                   })
            .on<M>("setTextSize",
                   [](M& m, const SetterArgs& a) {
                       if (auto s = a.optNumber(0))
                           m.setTextSize(*s);
                   })
            .on<M>("setOnMessageShow",
                   [](M& m, const SetterArgs& a) { m.setOnMessageShow(eventCallbackOf(a.value(0))); })
            .on<M>("setOnMessageHide",
                   [](M& m, const SetterArgs& a) { m.setOnMessageHide(eventCallbackOf(a.value(0))); })
            .on<M>("setOnMessageEnd",
                   [](M& m, const SetterArgs& a) { m.setOnMessageEnd(eventCallbackOf(a.value(0))); });
        return t;
    }();
    return table;
}

void MessageBox::initInternal()
{
    Panel::initInternal();
    setThemeName("MessageBox");
    m_messageHideEnabled = true;
    m_spoolingEnabled = true;
}

void MessageBox::createChildren()
{
    Panel::createChildren();
    m_textLabel = TextLabel::create();
    m_textLabel->setWordBreak(plat::WordBreak::Char);
    m_textLabel->setIncludeLayout(false);
    addChild(m_textLabel);
    auto me = std::static_pointer_cast<DisplayObject>(shared_from_this());
    m_popInAnimation = makePopInAnimation(me, POP_SECONDS);
    m_popOutAnimation = makePopOutAnimation(me, POP_SECONDS);
    setColor(0, 0, 0, 0);
}

void MessageBox::updateDisplay()
{
    Panel::updateDisplay();
    const auto pad = style::four(*this, "textPadding").value_or(std::array<double, 4>{0, 0, 0, 0});
    m_textLabel->setSize(std::max(0.0, getStoredWidth() - pad[0] - pad[2]),
                         std::max(0.0, getStoredHeight() - pad[1] - pad[3]));
    m_textLabel->setPos(pad[0], pad[1]);
    style::setPartColour(*m_textLabel, style::colour(*this, "textColor"));
    if (auto size = style::number(*this, "textSize"))
        m_textLabel->setTextSize(*size);
    if (auto font = style::text(*this, "font"))
        m_textLabel->setFont(*font);
}

void MessageBox::setText(const std::string& text)
{
    m_text = text;
    m_textLabel->setText(text);
}

void MessageBox::setTextColor(double r, double g, double b, double a)
{
    setStyle(STATE_NORMAL, "textColor", Value(Table::list({r, g, b, a})));
}

void MessageBox::setTextSize(double size)
{
    setStyle(STATE_NORMAL, "textSize", size);
}

std::shared_ptr<plat::Action> MessageBox::spool()
{
    m_spoolingEnabled = true;
    return m_textLabel->spool();
}

void MessageBox::spoolingEnabled(bool on)
{
    m_spoolingEnabled = on;
    if (!on && m_textLabel->isBusy()) {
        m_textLabel->stop();
        m_textLabel->revealAll();
    }
}

void MessageBox::playPopIn()
{
    std::weak_ptr<MessageBox> weak = std::static_pointer_cast<MessageBox>(shared_from_this());
    auto context = Table::make();
    context->set("onComplete", Value(makeFunction([weak](Args) -> Value {
                     auto box = weak.lock();
                     if (!box || box->isDisposed())
                         return Value();
                     if (box->m_spoolingEnabled)
                         box->spool();
                     box->dispatchEvent(std::string_view(EVENT_MESSAGE_SHOW));
                     return Value();
                 })));
    m_popOutAnimation->stop();
    m_popInAnimation->play(context);
}

void MessageBox::show()
{
    setVisible(true);
    setCenterPiv();
    m_textLabel->setText(m_text);
    if (m_spoolingEnabled)
        m_textLabel->setReveal(0);
    playPopIn();
}

void MessageBox::hide()
{
    if (isPoppingIn() || isPoppingOut())
        return;
    std::weak_ptr<MessageBox> weak = std::static_pointer_cast<MessageBox>(shared_from_this());
    auto context = Table::make();
    context->set("onComplete", Value(makeFunction([weak](Args) -> Value {
                     auto box = weak.lock();
                     if (!box || box->isDisposed())
                         return Value();
                     box->setVisible(false);
                     box->dispatchEvent(std::string_view(EVENT_MESSAGE_HIDE));
                     return Value();
                 })));
    m_popOutAnimation->play(context);
}

void MessageBox::enterMessageEnd()
{
    auto keep = shared_from_this();
    dispatchEvent(std::string_view(EVENT_MESSAGE_END));
    if (m_messageHideEnabled && !isDisposed())
        hide();
}

void MessageBox::touchDownHandler(Event& e)
{
    if (auto* te = dynamic_cast<TouchEvent*>(&e); te && te->componentStoped)
        return;
    if (isPoppingOut())
        return;
    if (m_textLabel->isBusy()) {
        m_textLabel->stop();
        m_textLabel->revealAll();
    } else if (m_textLabel->more()) {
        m_textLabel->nextPage(!m_spoolingEnabled);
        if (m_spoolingEnabled)
            m_textLabel->spool();
    } else {
        enterMessageEnd();
    }
}

void MessageBox::dispose()
{
    if (isDisposed())
        return;
    auto keep = shared_from_this();
    m_popInAnimation->stop();
    m_popOutAnimation->stop();
    Panel::dispose();
}

} // namespace norva
