/*
 * Runs a text box through its life: show pops it in and starts the spool, touches move through the
 * pages, and the last touch ends the message and may pop it out. Two animations built in
 * createChildren do the pops, and their completion callbacks do the follow-up work and send the
 * events. Both flags steer this path, so subclasses set them before the box is shown. Listeners
 * may dispose the box, hence the lifetime guards.
 */
#include "norva/gui/PopTextPanel.h"

#include "norva/display/TouchProcessor.h"
#include "norva/gui/StyleUtil.h"

namespace norva {

std::shared_ptr<Animation> makePopInAnimation(const DisplayObjectPtr& target, double seconds)
{
    auto scale = Animation::create(target, seconds);
    scale->setScl(0.8, 0.8, 1).seekScl(1, 1, 1);
    auto fade = Animation::create(target, seconds);
    fade->setColor(0, 0, 0, 0).seekColor(1, 1, 1, 1);
    auto pop = Animation::create(target, seconds);
    // The outer animation runs both parts as one, so there is a single completion to wait for and
    // a single object to stop.
    pop->parallel({scale, fade});
    return pop;
}

std::shared_ptr<Animation> makePopOutAnimation(const DisplayObjectPtr& target, double seconds)
{
    auto scale = Animation::create(target, seconds);
    // Unlike the pop-in, no start values are set here.
    scale->seekScl(0.8, 0.8, 1);
    auto fade = Animation::create(target, seconds);
    fade->seekColor(0, 0, 0, 0);
    auto pop = Animation::create(target, seconds);
    pop->parallel({scale, fade});
    return pop;
}

const PropertyTable& PopTextPanel::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Panel::properties());
        using P = PopTextPanel;
        t.on<P>("setText", [](P& p, const SetterArgs& a) { p.setText(a.optText(0).value_or("")); })
            .on<P>("setTextColor",
                   [](P& p, const SetterArgs& a) {
                       p.setTextColor(a.number(0, 1), a.number(1, 1), a.number(2, 1), a.number(3, 1));
                   })
            .on<P>("setTextSize",
                   [](P& p, const SetterArgs& a) {
                       if (auto s = a.optNumber(0))
                           p.setTextSize(*s);
                   })
            .on<P>("setOnMessageShow",
                   [](P& p, const SetterArgs& a) { p.setOnMessageShow(eventCallbackOf(a.value(0))); })
            .on<P>("setOnMessageHide",
                   [](P& p, const SetterArgs& a) { p.setOnMessageHide(eventCallbackOf(a.value(0))); })
            .on<P>("setOnMessageEnd",
                   [](P& p, const SetterArgs& a) { p.setOnMessageEnd(eventCallbackOf(a.value(0))); });
        return t;
    }();
    return table;
}

void PopTextPanel::createChildren()
{
    Panel::createChildren();
    createLeadingParts();
    m_textLabel = TextLabel::create();
    m_textLabel->setWordBreak(plat::WordBreak::Char);
    m_textLabel->setIncludeLayout(false);
    addChild(m_textLabel);
    // Needs a shared_ptr that already owns the panel, so this cannot run from a constructor.
    auto me = std::static_pointer_cast<DisplayObject>(shared_from_this());
    m_popInAnimation = makePopInAnimation(me, popSeconds());
    m_popOutAnimation = makePopOutAnimation(me, popSeconds());
    setColor(0, 0, 0, 0);
}

std::array<double, 4> PopTextPanel::padding(std::string_view key) const
{
    return style::four(*this, key).value_or(std::array<double, 4>{0, 0, 0, 0});
}

void PopTextPanel::applyTextStyles(TextLabel& label, std::string_view colourKey, std::string_view sizeKey,
                                   std::string_view fontKey) const
{
    style::setPartColour(label, style::colour(*this, colourKey));
    if (auto size = style::number(*this, sizeKey))
        label.setTextSize(*size);
    if (auto font = style::text(*this, fontKey))
        label.setFont(*font);
}

void PopTextPanel::setText(const std::string& text)
{
    m_text = text;
    m_textLabel->setText(text);
}

void PopTextPanel::setTextColor(double r, double g, double b, double a)
{
    // Goes into the style, not straight to the label; it shows once a display update calls
    // applyTextStyles.
    setStyle(STATE_NORMAL, "textColor", Value(Table::list({r, g, b, a})));
}

void PopTextPanel::setTextSize(double size)
{
    setStyle(STATE_NORMAL, "textSize", size);
}

std::shared_ptr<plat::Action> PopTextPanel::spool()
{
    // Also turns the flag on, so later pages spool too.
    m_spoolingEnabled = true;
    return m_textLabel->spool();
}

void PopTextPanel::spoolingEnabled(bool on)
{
    m_spoolingEnabled = on;
    // Switching off in the middle of a spool shows the rest of the page at once instead of leaving
    // it cut short.
    if (!on && m_textLabel->isBusy()) {
        m_textLabel->stop();
        m_textLabel->revealAll();
    }
}

void PopTextPanel::reapplyTexts()
{
    m_textLabel->setText(m_text);
}

void PopTextPanel::playPop(Animation& pop, void (*done)(PopTextPanel& box))
{
    // Held weakly, so that the callback given to the box's own animation does not keep the box
    // alive.
    std::weak_ptr<PopTextPanel> weak = std::static_pointer_cast<PopTextPanel>(shared_from_this());
    auto context = Table::make();
    // done is a plain function pointer and cannot capture, which is why the box is passed to it.
    context->set("onComplete", Value(makeFunction([weak, done](Args) -> Value {
                     if (auto box = weak.lock(); box && !box->isDisposed())
                         done(*box);
                     return Value();
                 })));
    pop.play(context);
}

void PopTextPanel::show()
{
    setVisible(true);
    setCenterPiv();
    reapplyTexts();
    // Hides the text during the pop-in; the spool begins only when that pop completes.
    if (m_spoolingEnabled)
        m_textLabel->setReveal(0);
    // Otherwise a pop-out still running would work against the pop-in on the same scale and
    // colour.
    m_popOutAnimation->stop();
    playPop(*m_popInAnimation, [](PopTextPanel& box) {
        if (box.m_spoolingEnabled)
            box.spool();
        box.dispatchEvent(std::string_view(EVENT_MESSAGE_SHOW));
    });
}

void PopTextPanel::hide()
{
    // A call during either pop is dropped, not queued.
    if (isPoppingIn() || isPoppingOut())
        return;
    playPop(*m_popOutAnimation, [](PopTextPanel& box) {
        box.setVisible(false);
        box.dispatchEvent(std::string_view(EVENT_MESSAGE_HIDE));
    });
}

void PopTextPanel::enterMessageEnd()
{
    // A listener may release the last outside reference or dispose the box; this keeps the object
    // valid for the check below.
    auto keep = shared_from_this();
    dispatchEvent(std::string_view(EVENT_MESSAGE_END));
    if (m_messageHideEnabled && !isDisposed())
        hide();
}

void PopTextPanel::touchDownHandler(Event& e)
{
    // A button inside (the dialog's results) took this touch.
    if (auto* te = dynamic_cast<TouchEvent*>(&e); te && te->componentStoped)
        return;
    if (isPoppingOut())
        return;
    // The order of these cases sets the pace. With spooling on, a two-page text touched while page
    // 1 spools shows all of page 1, then starts page 2, then completes it, and the fourth touch
    // ends the message.
    if (m_textLabel->isBusy()) {
        m_textLabel->stop();
        m_textLabel->revealAll();
    } else if (m_textLabel->more()) {
        // The argument is true only when no spool follows to reveal the new page.
        m_textLabel->nextPage(!m_spoolingEnabled);
        if (m_spoolingEnabled)
            m_textLabel->spool();
    } else {
        enterMessageEnd();
    }
}

void PopTextPanel::dispose()
{
    // Makes a repeated dispose harmless.
    if (isDisposed())
        return;
    // Keeps the box alive until the end, even if the base dispose drops its last owner.
    auto keep = shared_from_this();
    // Both pops target this box, so they stop before the base class takes it down.
    m_popInAnimation->stop();
    m_popOutAnimation->stop();
    Panel::dispose();
}

} // namespace norva
