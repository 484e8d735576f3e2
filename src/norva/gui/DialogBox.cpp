#include "norva/gui/DialogBox.h"

#include "norva/display/TouchProcessor.h"
#include "norva/gui/MessageBox.h"
#include "norva/util/Logger.h"

#include <algorithm>

namespace norva {

namespace {

std::array<double, 4> padding(const Component& c, std::string_view key)
{
    return style::four(c, key).value_or(std::array<double, 4>{0, 0, 0, 0});
}

void applyText(const Component& c, TextLabel& label, std::string_view colourKey, std::string_view sizeKey,
               std::string_view fontKey)
{
    style::setPartColour(label, style::colour(c, colourKey));
    if (auto size = style::number(c, sizeKey))
        label.setTextSize(*size);
    if (auto font = style::text(c, fontKey))
        label.setFont(*font);
}

} // namespace

const PropertyTable& DialogBox::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Panel::properties());
        using D = DialogBox;
        t.on<D>("setText", [](D& d, const SetterArgs& a) { d.setText(a.optText(0).value_or("")); })
            .on<D>("setTitle", [](D& d, const SetterArgs& a) { d.setTitle(a.optText(0).value_or("")); })
            .on<D>("setType", [](D& d, const SetterArgs& a) { d.setType(a.optText(0).value_or(TYPE_INFO)); })
            .on<D>("setButtons",
                   [](D& d, const SetterArgs& a) {
                       std::vector<std::string> labels;
                       for (std::size_t i = 0; i < a.size(); ++i)
                           if (auto text = a.optText(i))
                               labels.push_back(*text);
                       d.setButtons(std::move(labels));
                   })
            .on<D>("setTextColor",
                   [](D& d, const SetterArgs& a) {
                       d.setTextColor(a.number(0, 1), a.number(1, 1), a.number(2, 1), a.number(3, 1));
                   })
            .on<D>("setTextSize",
                   [](D& d, const SetterArgs& a) {
                       if (auto s = a.optNumber(0))
                           d.setTextSize(*s);
                   })
            .on<D>("setOnMessageShow",
                   [](D& d, const SetterArgs& a) { d.setOnMessageShow(eventCallbackOf(a.value(0))); })
            .on<D>("setOnMessageHide",
                   [](D& d, const SetterArgs& a) { d.setOnMessageHide(eventCallbackOf(a.value(0))); })
            .on<D>("setOnMessageEnd",
                   [](D& d, const SetterArgs& a) { d.setOnMessageEnd(eventCallbackOf(a.value(0))); })
            .on<D>("setOnMessageResult",
                   [](D& d, const SetterArgs& a) { d.setOnMessageResult(eventCallbackOf(a.value(0))); });
        return t;
    }();
    return table;
}

void DialogBox::initInternal()
{
    Panel::initInternal();
    setThemeName("DialogBox");
    m_messageHideEnabled = false;
    m_spoolingEnabled = false;
    m_title = "Message title";
    m_text = "Message text";
    m_type = TYPE_INFO;
}

void DialogBox::createChildren()
{
    Panel::createChildren();
    m_titleLabel = TextLabel::create();
    m_typeIcon = Sprite::create();
    m_textLabel = TextLabel::create();
    m_textLabel->setWordBreak(plat::WordBreak::Char);
    for (const DisplayObjectPtr& part : {std::static_pointer_cast<DisplayObject>(m_titleLabel),
                                         std::static_pointer_cast<DisplayObject>(m_typeIcon),
                                         std::static_pointer_cast<DisplayObject>(m_textLabel)}) {
        part->setIncludeLayout(false);
        addChild(part);
    }
    m_titleLabel->setText(m_title);
    m_textLabel->setText(m_text);
    auto me = std::static_pointer_cast<DisplayObject>(shared_from_this());
    m_popInAnimation = makePopInAnimation(me, POP_SECONDS);
    m_popOutAnimation = makePopOutAnimation(me, POP_SECONDS);
    setColor(0, 0, 0, 0);
}

void DialogBox::setText(const std::string& text)
{
    m_text = text;
    m_textLabel->setText(text);
}

void DialogBox::setTitle(const std::string& title)
{
    m_title = title;
    m_titleLabel->setText(title);
}

void DialogBox::setType(const std::string& type)
{
    m_type = type;
    invalidateDisplay();
}

void DialogBox::setButtons(std::vector<std::string> labels)
{
    m_buttons = std::move(labels);
    invalidateDisplay();
}

void DialogBox::setTextColor(double r, double g, double b, double a)
{
    setStyle(STATE_NORMAL, "textColor", Value(Table::list({r, g, b, a})));
}

void DialogBox::setTextSize(double size)
{
    setStyle(STATE_NORMAL, "textSize", size);
}

std::shared_ptr<plat::Action> DialogBox::spool()
{
    m_spoolingEnabled = true;
    return m_textLabel->spool();
}

void DialogBox::spoolingEnabled(bool on)
{
    m_spoolingEnabled = on;
    if (!on && m_textLabel->isBusy()) {
        m_textLabel->stop();
        m_textLabel->revealAll();
    }
}

void DialogBox::onResult(const std::string& label, int index)
{
    // A press while the dialog pops out would answer a second time.
    if (isPoppingOut() || isDisposed())
        return;
    auto keep = shared_from_this();
    hide();
    auto e = Event::create(EVENT_MESSAGE_RESULT);
    e->setField("result", label);
    e->setField("resultIndex", index);
    dispatchEvent(e);
}

void DialogBox::layoutButtons(double& total, double& rowHeight)
{
    const auto [bl, bt, br, bb] = padding(*this, "buttonsPadding");
    (void)bt;
    (void)bb;
    total = 0;
    rowHeight = 0;
    for (const auto& b : m_existingButtons) {
        total += b->getStoredWidth() + bl + br;
        rowHeight = std::max(rowHeight, b->getStoredHeight());
    }
    const double inner = getStoredWidth() - bl - br;
    if (!m_existingButtons.empty() && inner <= total) {
        total = inner;
        const double width = inner / static_cast<double>(m_existingButtons.size()) - bl - br;
        for (const auto& b : m_existingButtons)
            b->setSize(std::max(0.0, width), rowHeight);
    }
}

void DialogBox::updateDisplay()
{
    Panel::updateDisplay();
    auto keep = shared_from_this();
    for (const auto& b : m_existingButtons)
        b->dispose();
    m_existingButtons.clear();
    if (m_buttons.empty())
        m_buttons = {"OK"};
    std::weak_ptr<DialogBox> weak = std::static_pointer_cast<DialogBox>(shared_from_this());
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        auto b = Button::create(
            Table::record({{"parent", Value(std::static_pointer_cast<DisplayObject>(shared_from_this()))}}));
        b->setText(m_buttons[i]);
        const std::string label = m_buttons[i];
        const int index = static_cast<int>(i) + 1;
        b->setOnClick(EventCallback([weak, label, index](Event&) {
            if (auto d = weak.lock())
                d->onResult(label, index);
        }));
        m_existingButtons.push_back(b);
    }
    double total = 0, rowHeight = 0;
    layoutButtons(total, rowHeight);
    const double w = getStoredWidth(), h = getStoredHeight();

    const auto [tl, tt, tr, tb] = padding(*this, "titlePadding");
    m_titleLabel->setAlign("center", "center");
    applyText(*this, *m_titleLabel, "titleColor", "titleSize", "titleFont");
    m_titleLabel->setSize(std::max(0.0, w - tl - tr), std::nullopt);
    m_titleLabel->fitHeight();
    m_titleLabel->setPos(tl, tt);
    double y = tt + m_titleLabel->getHeight() + tb;

    const auto [il, it, ir, ib] = padding(*this, "iconPadding");
    (void)ib;
    auto icon = style::texture(*this, "icon" + m_type, "iconColorFormat");
    if (icon && icon != m_shownIcon) {
        style::setPartTexture(*m_typeIcon, *icon, true);
        m_shownIcon = icon;
        const double factor = style::number(*this, "iconScaleFactor").value_or(1);
        if (factor != 1)
            style::setPartSize(*m_typeIcon, m_typeIcon->getWidth() * factor,
                               m_typeIcon->getHeight() * factor);
    } else if (!icon) {
        Logger::warn(getThemeName() + ":", "the theme names no icon for the type", m_type);
    }
    m_typeIcon->setPos(il, y + it);
    const double iconW = m_typeIcon->getWidth();

    const auto [xl, xt, xr, xb] = padding(*this, "textPadding");
    const auto [bl, bt, br, bb] = padding(*this, "buttonsPadding");
    (void)br;
    m_textLabel->setAlign("left", "top");
    applyText(*this, *m_textLabel, "textColor", "textSize", "font");
    const double textW = std::max(0.0, w - il - iconW - ir - xl - xr);
    const double textH = std::max(0.0, h - y - xt - xb - rowHeight - bt - bb);
    m_textLabel->setSize(textW, textH);
    m_textLabel->setPos(il + iconW + ir + xl, y + xt);
    y = y + xt + textH + xb;

    double x = (w - total) / 2;
    for (const auto& b : m_existingButtons) {
        b->setPos(x + bl, y + bt);
        x += bl + br + b->getStoredWidth();
    }
}

void DialogBox::show()
{
    setVisible(true);
    setCenterPiv();
    m_titleLabel->setText(m_title);
    m_textLabel->setText(m_text);
    if (m_spoolingEnabled)
        m_textLabel->setReveal(0);
    std::weak_ptr<DialogBox> weak = std::static_pointer_cast<DialogBox>(shared_from_this());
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

void DialogBox::hide()
{
    if (isPoppingIn() || isPoppingOut())
        return;
    std::weak_ptr<DialogBox> weak = std::static_pointer_cast<DialogBox>(shared_from_this());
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

void DialogBox::enterMessageEnd()
{
    auto keep = shared_from_this();
    dispatchEvent(std::string_view(EVENT_MESSAGE_END));
    if (m_messageHideEnabled && !isDisposed())
        hide();
}

void DialogBox::touchDownHandler(Event& e)
{
    // A result button took this touch.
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

void DialogBox::dispose()
{
    if (isDisposed())
        return;
    auto keep = shared_from_this();
    m_popInAnimation->stop();
    m_popOutAnimation->stop();
    Panel::dispose();
}

} // namespace norva
