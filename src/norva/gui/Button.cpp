/*
 * Turns touches into button states and events, and theme styles into a background and a label. A
 * touch handler first settles which finger holds the button, then changes the selected state
 * through doDownButton or doUpButton, and last sends "click" or "cancel". Three flags stay apart:
 * m_hasTouchIndex says a finger is followed, m_touching that it still presses, m_selected that the
 * button is down, which for a toggle outlasts the touch. On the display side updateDisplay
 * rebuilds the parts when the skin class changes and then applies the styles, and placeChildren
 * fits both parts to the button's size.
 */
#include "norva/gui/Button.h"

#include "norva/display/DisplayClass.h"
#include "norva/display/TextureDrawable.h"
#include "norva/display/TouchProcessor.h"
#include "norva/util/Logger.h"
#include "platform/Texture.h"

#include <algorithm>

namespace norva {

// Built once and chained to the table of Component, which supplies the keys shared by every
// widget.
const PropertyTable& Button::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Component::properties());
        using B = Button;
        t.on<B>("setText", [](B& b, const SetterArgs& a) { b.setText(a.value(0)); })
            .on<B>("setToggle", [](B& b, const SetterArgs& a) { b.setToggle(a.flag(0)); })
            .on<B>("setSkinResizable", [](B& b, const SetterArgs& a) { b.setSkinResizable(a.flag(0)); })
            .on<B>("setOnClick", [](B& b, const SetterArgs& a) { b.setOnClick(eventCallbackOf(a.value(0))); })
            .on<B>("setOnButtonDown",
                   [](B& b, const SetterArgs& a) { b.setOnButtonDown(eventCallbackOf(a.value(0))); })
            .on<B>("setOnButtonUp",
                   [](B& b, const SetterArgs& a) { b.setOnButtonUp(eventCallbackOf(a.value(0))); });
        return t;
    }();
    return table;
}

void Button::initInternal()
{
    Component::initInternal();
    setThemeName("Button");
    m_selected = false;
    m_toggle = false;
    m_skinResizable = true;
    m_text = Value();
    releaseTouch();
}

std::shared_ptr<DisplayClass> Button::skinClassStyle()
{
    auto cls = style::drawableClass(*this, "skinClass");
    if (!cls) {
        if (getStyle("skinClass").isNil())
            Logger::warn(getThemeName() + ":",
                         "the theme names no skinClass; the nine-patch class stands in");
        cls = DisplayClass::ninePatch();
    }
    return cls;
}

std::shared_ptr<DisplayObject> Button::makeSkin(const DisplayClass& cls)
{
    auto tex = style::texture(*this, "skin", "skinColorFormat");
    if (!tex && getStyle("skin").isNil())
        Logger::warn(getThemeName() + ":", "the theme names no skin");
    auto skin = style::makePart(cls, tex);
    skin->setIncludeLayout(false);
    // Remembered so that applySkinStyles does not set the same texture again.
    m_shownSkin = tex;
    return skin;
}

std::shared_ptr<TextLabel> Button::makeLabel(double width, double height)
{
    auto label = TextLabel::create();
    label->setAlign("center", "center");
    label->setSize(std::max(0.0, width), std::max(0.0, height));
    return label;
}

void Button::createChildren()
{
    Component::createChildren();
    buildSkinAndLabel();
}

void Button::buildSkinAndLabel()
{
    m_skinClass = skinClassStyle();
    auto skin = makeSkin(*m_skinClass);
    auto label = makeLabel(skin->getWidth(), skin->getHeight());
    installSkinAndLabel(skin, label);
    setSize(skin->getWidth(), skin->getHeight());
}

void Button::installSkinAndLabel(std::shared_ptr<DisplayObject> skin, std::shared_ptr<TextLabel> label)
{
    auto oldSkin = m_skin;
    auto oldLabel = m_label;
    m_skin = skin;
    m_label = label;
    setBackground(skin);
    replaceInPlace(oldSkin, skin);
    replaceInPlace(oldLabel, label);
    // The new label has neither font nor size yet. Forgetting the shown ones makes the next
    // applySkinStyles set them even when the theme still gives the same values. m_shownSkin stays,
    // as makeSkin has just set it for the new background.
    m_shownFont.reset();
    m_shownTextSize.reset();
    if (!m_text.isNil())
        label->setText(m_text);
}

// Works by appending and then moving the later children behind the new part. With skin, label,
// icon and a new skin, the list becomes label, icon, new skin, and after the loop new skin, label,
// icon.
void Button::replaceInPlace(const std::shared_ptr<DisplayObject>& old,
                            const std::shared_ptr<DisplayObject>& fresh)
{
    if (!old || !hasChild(*old)) {
        addChild(fresh);
        return;
    }
    const auto& kids = getChildren();
    auto it = std::find(kids.begin(), kids.end(), old);
    // Copied before the removal, which changes the child list.
    std::vector<std::shared_ptr<DisplayObject>> after(it + 1, kids.end());
    removeChild(old);
    old->dispose();
    addChild(fresh);
    // What lay in front of the old part goes back in front of the new one, quietly: those
    // children never left the button.
    for (const auto& child : after) {
        if (!hasChild(*child))
            continue;
        Group::removeChild(child);
        Group::addChild(child);
    }
    invalidateLayout();
}

// Unlike the first build, this keeps the button's present size and fits the new parts to it.
void Button::recreateChildren()
{
    m_skinClass = skinClassStyle();
    auto skin = makeSkin(*m_skinClass);
    auto label = makeLabel(getStoredWidth(), getStoredHeight());
    installSkinAndLabel(skin, label);
    placeChildren();
}

// A nil text stays nil in m_text, so getText answers nil and a label built later is given no text.
void Button::setText(const Value& text)
{
    m_text = text;
    if (m_label)
        m_label->setText(text.isNil() ? Value("") : text);
}

void Button::setSkinResizable(bool resizable)
{
    m_skinResizable = resizable;
    invalidateDisplay();
}

// Colours are set on each call; texture, size and font only when they differ from the shown ones.
// With size 24 shown, a state asking for 24 does nothing and one asking for 30 updates the label.
// A state that names none keeps the last.
void Button::applySkinStyles()
{
    if (m_skin) {
        style::setPartColour(*m_skin, style::colour(*this, "skinColor"));
        auto tex = style::texture(*this, "skin", "skinColorFormat");
        if (tex && tex != m_shownSkin) {
            style::setPartTexture(*m_skin, *tex);
            m_shownSkin = tex;
        }
    }
    if (m_label) {
        style::setPartColour(*m_label, style::colour(*this, "textColor"));
        if (auto size = style::number(*this, "textSize"); size && size != m_shownTextSize) {
            m_label->setTextSize(*size);
            m_shownTextSize = size;
        }
        if (auto font = style::text(*this, "font"); font && font != m_shownFont) {
            m_label->setFont(*font);
            m_shownFont = font;
        }
    }
}

void Button::updateDisplay()
{
    Component::updateDisplay();
    // Checked before the styles are applied, so that new parts get them in the same pass. A theme
    // that yields no class keeps the present parts.
    if (auto cls = style::drawableClass(*this, "skinClass"); cls && cls != m_skinClass)
        recreateChildren();
    applySkinStyles();
    if (!m_skinResizable)
        if (auto* d = dynamic_cast<TextureDrawable*>(m_skin.get()); d && d->getTexture())
            setSize(d->getTexture()->width(), d->getTexture()->height());
}

// A button 200 wide with left 10 and right 20 gives a label 170 wide at x 10. Paddings wider than
// the button give 0, not a negative size.
void Button::placeLabel(double left, double top, double right, double bottom)
{
    if (!m_label)
        return;
    m_label->setSize(std::max(0.0, getStoredWidth() - left - right),
                     std::max(0.0, getStoredHeight() - top - bottom));
    m_label->setPos(left, top);
}

void Button::placeChildren()
{
    if (m_skin) {
        style::setPartSize(*m_skin, getStoredWidth(), getStoredHeight());
        m_skin->setPos(0, 0);
    }
    const auto pad = style::four(*this, "textPadding").value_or(std::array<double, 4>{0, 0, 0, 0});
    placeLabel(pad[0], pad[1], pad[2], pad[3]);
}

void Button::resizeHandler(Event& e)
{
    Component::resizeHandler(e);
    placeChildren();
}

void Button::dispatchButtonEvent(const char* type)
{
    // A listener may drop the last outside reference to the button.
    auto keep = shared_from_this();
    dispatchEvent(std::string_view(type));
}

void Button::doDownButton()
{
    if (m_selected || !isEnabled())
        return;
    // Set before the event goes out, so a listener sees the button down and a nested call returns
    // at once.
    m_selected = true;
    setCurrentState(STATE_SELECTED);
    dispatchButtonEvent(EVENT_BUTTON_DOWN);
}

void Button::doUpButton()
{
    if (!m_selected)
        return;
    m_selected = false;
    // A disabled button keeps its state name, but "buttonUp" is still sent.
    if (isEnabled())
        setCurrentState(STATE_NORMAL);
    dispatchButtonEvent(EVENT_BUTTON_UP);
}

void Button::touchDownHandler(Event& e)
{
    Component::touchDownHandler(e);
    if (m_touching || !isEnabled())
        return;
    e.stop();
    if (auto* te = dynamic_cast<TouchEvent*>(&e))
        te->componentStoped = true;
    // The touch is recorded before any listener runs, so one that disables the button can let it
    // go again.
    m_touchIndex = e.idx;
    m_hasTouchIndex = true;
    m_touching = true;
    // A toggle flips on the press: the first tap gives "buttonDown" and "click", the second
    // "buttonUp" and "click".
    if (m_toggle && m_selected)
        doUpButton();
    else
        doDownButton();
}

void Button::touchMoveHandler(Event& e)
{
    Component::touchMoveHandler(e);
    if (!takeTouchLeave(e))
        return;
    auto keep = shared_from_this();
    if (!m_toggle)
        doUpButton();
    dispatchButtonEvent(EVENT_CANCEL);
}

bool Button::takeTouchLeave(Event& e)
{
    if (!isHeldTouch(e))
        return false;
    e.stop();
    if (!m_touching || hitTestWorld(e.x, e.y))
        return false;
    // The finger's index is kept, so its later moves and its release are still stopped here but
    // bring no further events.
    m_touching = false;
    return true;
}

bool Button::takeTouchUp(Event& e)
{
    if (!isHeldTouch(e))
        return false;
    e.stop();
    // Read before releaseTouch clears it. It is false when the finger has already left, which
    // keeps a "click" from following the "cancel".
    const bool wasTouching = m_touching;
    releaseTouch();
    return wasTouching;
}

void Button::touchUpHandler(Event& e)
{
    Component::touchUpHandler(e);
    if (!takeTouchUp(e))
        return;
    auto keep = shared_from_this();
    // Tested before doUpButton, whose listeners might move or resize the button and change the
    // answer.
    const bool inside = hitTestWorld(e.x, e.y);
    if (!m_toggle)
        doUpButton();
    dispatchButtonEvent(inside ? EVENT_CLICK : EVENT_CANCEL);
}

// A toggle keeps the selected value its press gave it, as the cancel does not flip it back.
void Button::touchCancelHandler(Event& e)
{
    Component::touchCancelHandler(e);
    releaseTouch();
    auto keep = shared_from_this();
    if (!m_toggle)
        doUpButton();
    dispatchButtonEvent(EVENT_CANCEL);
}

void Button::enabledChangedHandler(Event& e)
{
    Component::enabledChangedHandler(e);
    if (isEnabled())
        return;
    // A button disabled while held lets the touch go and is no longer down, so that its next
    // press after it is enabled again starts with "buttonDown".
    releaseTouch();
    // Cleared directly rather than through doUpButton, so no "buttonUp" is sent; a toggle loses
    // its selection too.
    m_selected = false;
}

} // namespace norva
