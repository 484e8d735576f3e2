/*
 * Adds an active state to the button, either as one choice of a group (radio mode) or as an
 * independent check box. A touch release sets or flips the state; in radio mode an activation is
 * announced first and then passed to RadioButtonManager, where the setters here register the
 * button. A change of mode or group therefore takes the button out and puts it back. Active
 * colours and an extra skin, made when first needed, are laid over the look that the base display
 * update produces.
 */
#include "norva/gui/ext/RadioButton.h"

#include "norva/gui/Panel.h"
#include "norva/gui/ext/RadioButtonManager.h"
#include "norva/lang/math.h"
#include "norva/util/Logger.h"

namespace norva {

const PropertyTable& RadioButton::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&ButtonEx::properties());
        using R = RadioButton;
        t.on<R>("setMode",
                [](R& r, const SetterArgs& a) {
                    if (auto m = a.optNumber(0))
                        r.setMode(*m);
                })
            .on<R>("setGroupId",
                   [](R& r, const SetterArgs& a) {
                       if (auto g = a.optNumber(0))
                           r.setGroupId(*g);
                   })
            .on<R>("setActived", [](R& r, const SetterArgs& a) { r.setActived(a.flag(0)); })
            .on<R>("isActived", [](R& r, const SetterArgs&) { return Value(r.isActived()); });
        return t;
    }();
    return table;
}

std::shared_ptr<RadioButton> RadioButton::self()
{
    return std::static_pointer_cast<RadioButton>(shared_from_this());
}

void RadioButton::initInternal()
{
    m_mode = MODE_RADIO;
    m_groupId = 0;
    m_active = false;
    m_activeSkin.reset();
    m_activeSkinFailed = false;
    ButtonEx::initInternal();
    // Set after the base initialisation, so that this theme name is the one that stands.
    setThemeName("RadioButton");
}

void RadioButton::initComponent(const Params& params)
{
    if (isInitialized())
        return;
    // The caller's table stays as it was.
    Params p = params ? params->copy() : Table::make();
    // The mode is settled first, because only radio mode needs a group. It is then blanked in the
    // copy, so the base does not receive it again.
    if (p->has("mode")) {
        if (auto m = p->get("mode"); m.isNumber())
            setMode(m.asNumber());
        else
            Logger::warn("RadioButton: the mode is not a number:", toText(m));
        p->set("mode", Value());
    }
    if (m_mode == MODE_RADIO && !p->has("groupId")) {
        std::optional<double> id;
        // Climbs from the given parent and stops at the first panel that yields an id, so the
        // innermost panel decides the group.
        for (auto a = p->get("parent").asObjectOf<DisplayObject>(); a && !id; a = a->getParent())
            if (auto* panel = dynamic_cast<Panel*>(a.get()))
                id = panel->getPanelGroupId();
        if (!id) {
            // A window would fail to build over one button: the button keeps a group of its own.
            Logger::error("RadioButton groupId not found!");
            id = RadioButtonManager::generalPanelGroupId();
        }
        p->set("groupId", *id);
    }
    ButtonEx::initComponent(p);
}

void RadioButton::createChildren()
{
    ButtonEx::createChildren();
    if (style::flag(*this, "activeInBase").value_or(false))
        createActiveComponent();
}

void RadioButton::setMode(double mode)
{
    if (mode != MODE_RADIO && mode != MODE_CHECK) {
        Logger::warn("RadioButton: unknown mode", mode, "; radio mode stays");
        mode = MODE_RADIO;
    }
    RadioButtonManager::removeRadioButton(*this);
    m_mode = mode;
    if (m_mode == MODE_RADIO)
        RadioButtonManager::addRadioButton(self());
}

void RadioButton::setGroupId(double groupId)
{
    // The manager is handed just the button, so the removal has to happen while the button still
    // carries its old group id.
    if (m_mode == MODE_RADIO)
        RadioButtonManager::removeRadioButton(*this);
    m_groupId = groupId;
    if (m_mode == MODE_RADIO)
        RadioButtonManager::addRadioButton(self());
}

void RadioButton::setActived(bool active)
{
    // Repeating the current state sends no event, so tapping a radio button that is already active
    // changes nothing here.
    if (active == m_active)
        return;
    m_active = active;
    auto keep = self();
    // In radio mode only an activation is announced and a deactivation passes silently; check mode
    // announces both.
    if (m_mode == MODE_RADIO) {
        if (active) {
            dispatchEvent(std::string_view(EVENT_ACTIVE_CHANGED));
            // A listener that activated another button of the group meanwhile has the last
            // word: this activation is over, and the others stay as that one left them.
            if (m_active && !isDisposed())
                RadioButtonManager::onButtonActive(keep);
        }
    } else {
        dispatchEvent(std::string_view(EVENT_ACTIVE_CHANGED));
    }
    // A listener may have disposed the button during the dispatch.
    if (!isDisposed())
        updateDisplay();
}

std::optional<std::array<double, 4>> RadioButton::getSkinColor() const
{
    return style::colour(*this, m_active ? "activeSkinColor" : "skinColor");
}

void RadioButton::createActiveComponent()
{
    // A failed attempt is remembered, so a missing skin is logged once and not on each display
    // update.
    if (m_activeSkin || m_activeSkinFailed)
        return;
    auto cls = style::drawableClass(*this, "activeSkinClass");
    if (!cls) {
        Logger::error("RadioButton acive skin class not found!");
        m_activeSkinFailed = true;
        return;
    }
    auto tex = style::texture(*this, "activeSkin", "activeSkinColorFormat");
    if (!tex) {
        Logger::error("RadioButton active skin not found!");
        m_activeSkinFailed = true;
        return;
    }
    m_activeSkin = style::makePart(*cls, tex);
    m_activeSkin->setIncludeLayout(false);
    placeActiveComponent();
    addChild(m_activeSkin);
    m_activeSkin->setVisible(m_active && getVisible());
    // The new skin was added on top. Raising the content and then the label gives the order active
    // skin, content, label from back to front.
    if (const auto& content = getContentSprite())
        content->moveToFront();
    if (const auto& label = getLabel())
        label->moveToFront();
}

void RadioButton::placeActiveComponent()
{
    if (!m_activeSkin)
        return;
    const double w = getStoredWidth(), h = getStoredHeight();
    // In this case the skin keeps its own size and is centred on even coordinates: a skin 30 wide
    // in a button 100 wide would sit at 35 and goes to 34. Otherwise it is stretched over the
    // whole button.
    if (style::flag(*this, "activeUseTextureSize").value_or(false)) {
        m_activeSkin->setPos(lmath::even((w - m_activeSkin->getWidth()) / 2),
                             lmath::even((h - m_activeSkin->getHeight()) / 2));
    } else {
        style::setPartSize(*m_activeSkin, w, h);
        m_activeSkin->setPos(0, 0);
    }
}

void RadioButton::updateActiveDisplay(bool visible)
{
    // An inactive button gets no colours here and keeps those of the base update, which has to run
    // first. A button that has never been active needs no active skin either, unless the theme
    // asks for it up front.
    if (m_active) {
        if (auto c = style::colour(*this, "activeSkinColor")) {
            if (const auto& skin = getSkin())
                style::setPartColour(*skin, c);
            if (const auto& content = getContentSprite())
                style::setPartColour(*content, c);
        }
        if (auto c = style::colour(*this, "activeTextColor"))
            if (const auto& label = getLabel())
                style::setPartColour(*label, c);
        createActiveComponent();
    }
    if (m_activeSkin)
        m_activeSkin->setVisible(m_active && visible);
}

void RadioButton::updateDisplay()
{
    ButtonEx::updateDisplay();
    updateActiveDisplay(getVisible());
}

void RadioButton::setVisible(bool visible)
{
    ButtonEx::setVisible(visible);
    // The flag is read back after the base call, so the active skin follows the visibility the
    // button really has.
    updateActiveDisplay(getVisible());
}

void RadioButton::placeChildren()
{
    ButtonEx::placeChildren();
    placeActiveComponent();
}

void RadioButton::touchUpHandler(Event& e)
{
    // Goes to Component's handler and skips the button classes in between, because the release,
    // the state change and the click are all done here in a set order.
    Component::touchUpHandler(e);
    if (!takeTouchUp(e))
        return;
    auto keep = self();
    doUpButton();
    // The state changes before the click is sent, so click listeners already see the new value. A
    // tap can't switch a radio button off, while it toggles a check box.
    if (m_mode == MODE_RADIO)
        setActived(true);
    else
        setActived(!m_active);
    if (!isDisposed())
        dispatchButtonEvent(EVENT_CLICK);
}

void RadioButton::dispose()
{
    if (isDisposed())
        return;
    // The button leaves its group before the base class takes it apart, so the manager still gets
    // it with its mode and group id in place.
    RadioButtonManager::removeRadioButton(*this);
    ButtonEx::dispose();
}

} // namespace norva
