/*
 * Builds a message dialog with a title, a type icon, a text and a row of buttons on top of
 * PopTextPanel. Setters store their value, and updateDisplay recreates the buttons and places the
 * parts by hand from top to bottom, using the theme's paddings. A button press goes to onResult,
 * which hides the dialog and reports the label and its position in an event. Title and text are
 * also kept as strings, so they can be written to the labels again.
 */
#include "norva/gui/DialogBox.h"

#include "norva/util/Logger.h"

#include <algorithm>

namespace norva {

const PropertyTable& DialogBox::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&PopTextPanel::properties());
        using D = DialogBox;
        t.on<D>("setTitle", [](D& d, const SetterArgs& a) { d.setTitle(a.optText(0).value_or("")); })
            .on<D>("setType", [](D& d, const SetterArgs& a) { d.setType(a.optText(0).value_or(TYPE_INFO)); })
            .on<D>("setButtons",
                   [](D& d, const SetterArgs& a) {
                       std::vector<std::string> labels;
                       // Arguments without text are skipped, and result indexes count the labels
                       // kept: if the second of three is dropped, the third reports index 2.
                       for (std::size_t i = 0; i < a.size(); ++i)
                           if (auto text = a.optText(i))
                               labels.push_back(*text);
                       d.setButtons(std::move(labels));
                   })
            .on<D>("setOnMessageResult",
                   [](D& d, const SetterArgs& a) { d.setOnMessageResult(eventCallbackOf(a.value(0))); });
        return t;
    }();
    return table;
}

void DialogBox::initInternal()
{
    // The base sets its defaults first; the assignments below then override them. The theme name
    // has to be set here because initTheme looks it up right afterwards.
    PopTextPanel::initInternal();
    setThemeName("DialogBox");
    m_messageHideEnabled = false;
    m_spoolingEnabled = false;
    m_title = "Message title";
    m_text = "Message text";
    m_type = TYPE_INFO;
}

void DialogBox::createLeadingParts()
{
    m_titleLabel = TextLabel::create();
    m_typeIcon = Sprite::create();
    for (const DisplayObjectPtr& part : {std::static_pointer_cast<DisplayObject>(m_titleLabel),
                                         std::static_pointer_cast<DisplayObject>(m_typeIcon)}) {
        // updateDisplay positions these parts itself, so they are taken out of layouts before they
        // are added.
        part->setIncludeLayout(false);
        addChild(part);
    }
}

void DialogBox::createChildren()
{
    PopTextPanel::createChildren();
    m_titleLabel->setText(m_title);
    m_textLabel->setText(m_text);
}

void DialogBox::setTitle(const std::string& title)
{
    m_title = title;
    // Writes to the label at once, so it may only be called after createChildren has run.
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

void DialogBox::onResult(const std::string& label, int index)
{
    // A press while the dialog pops out would answer a second time.
    if (isPoppingOut() || isDisposed())
        return;
    auto keep = shared_from_this();
    // Hiding comes before the event, so listeners run when the dialog is already on its way out.
    // The handle above keeps it alive until the dispatch returns.
    hide();
    auto e = Event::create(EVENT_MESSAGE_RESULT);
    e->setField("result", label);
    e->setField("resultIndex", index);
    dispatchEvent(e);
}

// Gives the width of the row with paddings and its tallest height, and shrinks buttons that do not
// fit. Example: dialog 320 wide, side paddings 10, three buttons of 100. They need 3 × 120 = 360
// but inner is 300, so each becomes 300 / 3 - 20 = 80. Two such buttons need 240 and keep their
// size. The empty check also prevents a division by zero.
void DialogBox::layoutButtons(double& total, double& rowHeight)
{
    const auto [bl, bt, br, bb] = padding("buttonsPadding");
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
    PopTextPanel::updateDisplay();
    auto keep = shared_from_this();
    // The buttons are rebuilt on every pass, so a pointer to one must not be kept across updates.
    for (const auto& b : m_existingButtons)
        b->dispose();
    m_existingButtons.clear();
    if (m_buttons.empty())
        m_buttons = {"OK"};
    // The dialog owns its buttons and they own their callbacks; a strong pointer here would close
    // a cycle and keep the dialog alive.
    std::weak_ptr<DialogBox> weak = std::static_pointer_cast<DialogBox>(shared_from_this());
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        auto b = Button::create(
            Table::record({{"parent", Value(std::static_pointer_cast<DisplayObject>(shared_from_this()))}}));
        b->setText(m_buttons[i]);
        const std::string label = m_buttons[i];
        // Positions are reported from 1.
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

    const auto [tl, tt, tr, tb] = padding("titlePadding");
    m_titleLabel->setAlign("center", "center");
    applyTextStyles(*m_titleLabel, "titleColor", "titleSize", "titleFont");
    // Width first, because the height that fits the title depends on it. y then marks the lower
    // edge of the title band.
    m_titleLabel->setSize(std::max(0.0, w - tl - tr), std::nullopt);
    m_titleLabel->fitHeight();
    m_titleLabel->setPos(tl, tt);
    double y = tt + m_titleLabel->getHeight() + tb;

    const auto [il, it, ir, ib] = padding("iconPadding");
    (void)ib;
    auto icon = style::texture(*this, "icon" + m_type, "iconColorFormat");
    // Scaling only on a texture change keeps it from compounding: at a factor of 0.5, a 40 wide
    // icon becomes 20, and repeating it on the next pass would give 10.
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

    const auto [xl, xt, xr, xb] = padding("textPadding");
    const auto [bl, bt, br, bb] = padding("buttonsPadding");
    (void)br;
    m_textLabel->setAlign("left", "top");
    applyTextStyles(*m_textLabel, "textColor", "textSize", "font");
    const double textW = std::max(0.0, w - il - iconW - ir - xl - xr);
    // The text takes the height left over. With h 300, y 35, text paddings 5, a row of 40 and
    // button paddings 10, that is 195; y then becomes 240, and the buttons fill 250 to 290.
    const double textH = std::max(0.0, h - y - xt - xb - rowHeight - bt - bb);
    m_textLabel->setSize(textW, textH);
    m_textLabel->setPos(il + iconW + ir + xl, y + xt);
    y = y + xt + textH + xb;

    // Centres the row with its paddings: in the 320 wide example total is 300, so x starts at 10
    // and the buttons stand at 20, 120 and 220.
    double x = (w - total) / 2;
    for (const auto& b : m_existingButtons) {
        b->setPos(x + bl, y + bt);
        x += bl + br + b->getStoredWidth();
    }
}

void DialogBox::reapplyTexts()
{
    m_titleLabel->setText(m_title);
    PopTextPanel::reapplyTexts();
}

} // namespace norva
