/*
 * Turns a list of texts or texture names into rows and builds one RadioButton for each row under a
 * shared radio group id. Rows hold what was asked for, buttons the live widgets, and the two lists
 * run in parallel by index. Ids are not stored: position and idOf work them out from the index and
 * the begin id, so a new begin id renumbers the present buttons at once. Events of a button come
 * back through member callbacks and leave again as events of the group that carry the computed id.
 */
#include "norva/gui/ext/RadioButtonGroup.h"

#include "norva/gui/ext/RadioButtonManager.h"
#include "norva/layout/HBoxLayout.h"
#include "norva/layout/LayoutConfig.h"
#include "norva/layout/VBoxLayout.h"
#include "norva/util/Logger.h"

#include <cmath>

namespace norva {

namespace {

// A direction name or its code 1 to 9.
std::optional<double> directionCode(const Value& v)
{
    // A number must be whole and within the range: 2.5 is turned down, and so is NaN, which fails
    // the first comparison.
    if (v.isNumber()) {
        const double code = v.asNumber();
        if (code >= Direction::left && code <= Direction::rightBottom && code == std::floor(code))
            return code;
        return std::nullopt;
    }
    if (v.isString())
        return Direction::byName(v.asStringView());
    return std::nullopt;
}

// Takes the arguments in their order and turns each into text, so numbers may be given as items
// too.
std::vector<std::string> textsOf(const SetterArgs& a)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < a.size(); ++i)
        out.push_back(toText(a.value(i)));
    return out;
}

} // namespace

const PropertyTable& RadioButtonGroup::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Component::properties());
        using G = RadioButtonGroup;
        t.on<G>("setTexts", [](G& g, const SetterArgs& a) { g.setTexts(textsOf(a)); })
            .on<G>("setTextures", [](G& g, const SetterArgs& a) { g.setTextures(textsOf(a)); })
            .on<G>("setBeginId", [](G& g, const SetterArgs& a) { g.setBeginId(a.number(0, 1)); })
            .on<G>("setHorizonAlign", [](G& g, const SetterArgs& a) { g.setHorizonAlign(a.value(0)); })
            .on<G>("setVerticalAlign", [](G& g, const SetterArgs& a) { g.setVerticalAlign(a.value(0)); })
            .on<G>("setButtonSize",
                   [](G& g, const SetterArgs& a) { g.setButtonSize(a.number(0, 10), a.number(1, 10)); })
            .on<G>("setButtonGap", [](G& g, const SetterArgs& a) { g.setButtonGap(a.number(0)); })
            .on<G>("setButtonTheme", [](G& g, const SetterArgs& a) { g.setButtonTheme(a.optText(0)); })
            .on<G>("setOnSelected",
                   [](G& g, const SetterArgs& a) { g.setOnSelected(eventCallbackOf(a.value(0))); })
            .on<G>("setButtonGroupId", [](G& g, const SetterArgs& a) {
                // Without a number the group keeps the id it already has, since there is no
                // sensible default to fall back on.
                if (auto id = a.optNumber(0))
                    g.setButtonGroupId(*id);
            });
        return t;
    }();
    return table;
}

void RadioButtonGroup::initInternal()
{
    Component::initInternal();
    setThemeName("RadioButtonGroup");
    m_align = Direction::left;
    m_boxLayout.reset();
    m_buttonWidth = m_buttonHeight = 10;
    m_buttonGap = 0;
    m_beginId = 1;
    // Taken before any button exists, because rebuild hands this id to the buttons it makes. The
    // counter moves on even when another id is set later.
    m_buttonGroupId = RadioButtonManager::generalPanelGroupId();
    m_rows.clear();
    m_buttons.clear();
    setLayoutConfig(Value(LayoutConfig::create(Table::record({{"size", "fill-parent"}}))));
}

void RadioButtonGroup::createChildren()
{
    Component::createChildren();
    applyLayout();
    rebuild();
}

// Mode and alignment are set together, so of a horizontal and a vertical alignment the one applied
// last decides both.
void RadioButtonGroup::setAlign(double mode, const Value& align)
{
    m_mode = mode;
    if (auto code = directionCode(align)) {
        m_align = *code;
    } else {
        // A wrong name would leave the window unbuilt: the buttons are centred instead.
        Logger::error("RadioButtonGroup: wrong align: " + toText(align));
        m_align = Direction::center;
    }
    applyLayout();
}

void RadioButtonGroup::applyLayout()
{
    const bool row = m_mode == MODE_HORIZONTAL;
    const char* direction = row ? BoxLayout::DIRECTION_HORIZOTAL : BoxLayout::DIRECTION_VERTICAL;
    // A layout object fits one direction, so it is replaced when the mode changes and otherwise
    // reused with its gap and alignment set again.
    if (!m_boxLayout || m_boxLayout->getDirection() != direction) {
        if (row)
            m_boxLayout = HBoxLayout::create();
        else
            m_boxLayout = VBoxLayout::create();
        m_boxLayout->setParentResizable(false);
    }
    m_boxLayout->setGap(m_buttonGap, m_buttonGap);
    // One direction code is split into two independent axes. A leftTop code gives left and top,
    // while plain left gives left and, as it is neither top nor bottom, the vertical centre.
    const std::optional<double> d = m_align;
    m_boxLayout->setAlign(Direction::isLeft(d)    ? BoxLayout::HORIZOTAL_LEFT
                          : Direction::isRight(d) ? BoxLayout::HORIZOTAL_RIGHT
                                                  : BoxLayout::HORIZOTAL_CENTER,
                          Direction::isTop(d)      ? BoxLayout::VERTICAL_TOP
                          : Direction::isBottom(d) ? BoxLayout::VERTICAL_BOTTOM
                                                   : BoxLayout::VERTICAL_CENTER);
    setLayout(m_boxLayout);
}

void RadioButtonGroup::setHorizonAlign(const Value& align)
{
    setAlign(MODE_HORIZONTAL, align);
}

void RadioButtonGroup::setVerticalAlign(const Value& align)
{
    setAlign(MODE_VERTICAL, align);
}

void RadioButtonGroup::setButtonSize(double width, double height)
{
    m_buttonWidth = width;
    m_buttonHeight = height;
}

void RadioButtonGroup::setButtonGap(double gap)
{
    m_buttonGap = gap;
    // Before the first layout is made the value is just kept; applyLayout passes it on later.
    if (m_boxLayout)
        m_boxLayout->setGap(gap, gap);
    invalidateLayout();
}

void RadioButtonGroup::setButtonGroupId(double groupId)
{
    // Stored for buttons built later as well as moved to on the spot by the present ones.
    m_buttonGroupId = groupId;
    for (const auto& b : m_buttons)
        b->setGroupId(groupId);
}

// Replaces the earlier rows whatever their kind, so texts and textures are never mixed. The new
// rows start visible, and visibility set on the old ones is lost.
void RadioButtonGroup::setTexts(const std::vector<std::string>& texts)
{
    m_rows.clear();
    for (const auto& t : texts)
        m_rows.push_back({true, t, false});
    rebuild();
}

void RadioButtonGroup::setTextures(const std::vector<std::string>& textures)
{
    m_rows.clear();
    for (const auto& t : textures)
        m_rows.push_back({true, t, true});
    rebuild();
}

void RadioButtonGroup::rebuild()
{
    // The old buttons are moved out of the member first, so code that runs during their disposal
    // finds an empty list and not one with disposed buttons in it.
    auto old = std::move(m_buttons);
    m_buttons.clear();
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        (*it)->dispose();
    auto self = std::static_pointer_cast<RadioButtonGroup>(shared_from_this());
    for (const Row& row : m_rows) {
        // Size, theme and group id are read here at construction. The id is passed explicitly so
        // that the button does not look for one in a panel above it.
        auto p = Table::record({{"parent", Value(self)},
                                {"size", Table::list({m_buttonWidth, m_buttonHeight})},
                                {"groupId", m_buttonGroupId}});
        if (m_buttonTheme)
            p->set("themeName", *m_buttonTheme);
        p->set(row.isTexture ? "contentTexture" : "text", row.item);
        auto b = RadioButton::create(p);
        // The listeners are added after creation, so whatever a button does while it is being
        // built does not reach the group.
        b->addEventListener(RadioButton::EVENT_ACTIVE_CHANGED,
                            EventCallback::member(self, &RadioButtonGroup::onButtonActiveChanged));
        b->addEventListener(RadioButton::EVENT_CLICK,
                            EventCallback::member(self, &RadioButtonGroup::onButtonClick));
        m_buttons.push_back(b);
    }
    applyRowVisibility();
    invalidateLayout();
}

void RadioButtonGroup::applyRowVisibility()
{
    // Bounded by both lists because they can differ in length: setTexts fills the rows before
    // rebuild has made their buttons. A hidden row is also taken out of the layout, which closes
    // the space it would leave.
    for (std::size_t i = 0; i < m_buttons.size() && i < m_rows.size(); ++i) {
        m_buttons[i]->setVisible(m_rows[i].visible);
        m_buttons[i]->setIncludeLayout(m_rows[i].visible);
    }
}

void RadioButtonGroup::setVisible(bool visible)
{
    // The base class goes first so that the flags of the rows have the last word on which buttons
    // show.
    Component::setVisible(visible);
    if (visible)
        applyRowVisibility();
}

std::optional<std::size_t> RadioButtonGroup::position(double id) const
{
    // With begin id 5 and three buttons, id 7 gives index 2 and id 8 gives 3, which is out of
    // range. Id 5.5 fails the whole number test, and the negated comparison also catches NaN.
    const double index = id - m_beginId;
    if (!(index >= 0) || index != std::floor(index) || index >= static_cast<double>(m_buttons.size()))
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

std::shared_ptr<RadioButton> RadioButtonGroup::getButton(double id) const
{
    auto i = position(id);
    return i ? m_buttons[*i] : nullptr;
}

bool RadioButtonGroup::isButtonVisibled(double id) const
{
    auto i = position(id);
    return i && *i < m_rows.size() && m_rows[*i].visible;
}

void RadioButtonGroup::setButtonVisibled(double id, bool visible)
{
    auto i = position(id);
    if (!i || *i >= m_rows.size())
        return;
    m_rows[*i].visible = visible;
    applyRowVisibility();
}

bool RadioButtonGroup::isButtonEnabled(double id) const
{
    auto b = getButton(id);
    return b && b->isEnabled();
}

void RadioButtonGroup::setButtonEnabled(double id, bool enabled)
{
    if (auto b = getButton(id))
        b->setEnabled(enabled);
}

// An id without a button is ignored. Activating in this way goes through the button itself, so its
// events reach the group just as after a touch.
void RadioButtonGroup::setButtonActived(double id, bool active)
{
    if (auto b = getButton(id))
        b->setActived(active);
}

void RadioButtonGroup::select(double id)
{
    setButtonActived(id, true);
}

// The reverse of position: with begin id 5 the button at index 2 has id 7. A button that is not in
// the list yields 0.
double RadioButtonGroup::idOf(const RadioButton& b) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].get() == &b)
            return static_cast<double>(i) + m_beginId;
    return 0;
}

void RadioButtonGroup::dispatchSelection(const char* type, const Event& e)
{
    auto target = e.target.lock();
    auto* b = dynamic_cast<RadioButton*>(target.get());
    if (!b)
        return;
    auto out = Event::create(type);
    // The id is worked out before dispatching, so a listener that rebuilds the group does not
    // change what is reported.
    out->setField("selectedId", idOf(*b));
    // Holds the group until the dispatch is over, even if a listener drops the last other
    // reference to it.
    auto keep = shared_from_this();
    dispatchEvent(out);
}

void RadioButtonGroup::onButtonActiveChanged(Event& e)
{
    dispatchSelection(EVNET_SELECTED, e);
}

void RadioButtonGroup::onButtonClick(Event& e)
{
    dispatchSelection(EVENT_CLICK, e);
}

} // namespace norva
