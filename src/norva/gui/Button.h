#pragma once

#include "norva/display/TextLabel.h"
#include "norva/gui/Component.h"
#include "norva/gui/StyleUtil.h"

#include <memory>
#include <optional>
#include <string>

namespace norva {

class DisplayClass;

// The skinned push button: a background drawable of the theme's skin class and a centred text
// label, the states "normal", "selected" (held down) and "disabled", and the events
// "buttonDown", "buttonUp", "click" and "cancel".
//
// A press that stays on the button gives "buttonDown", then "buttonUp" and "click" on release; a
// press that leaves the button gives "buttonDown", then "buttonUp" and "cancel" at the moment it
// leaves, and nothing more on release. A second finger is ignored while one holds the button.
class Button : public Component {
public:
    static constexpr const char* STATE_SELECTED = "selected";
    // Only themes name it; no button enters it.
    static constexpr const char* STATE_OVER = "over";
    static constexpr const char* EVENT_CLICK = "click";
    static constexpr const char* EVENT_CANCEL = "cancel";
    static constexpr const char* EVENT_BUTTON_UP = "buttonUp";
    static constexpr const char* EVENT_BUTTON_DOWN = "buttonDown";

    std::string className() const override { return "Button"; }
    static std::shared_ptr<Button> create(const Params& params = nullptr) { return make<Button>(params); }

    // Keys: those of every widget and "text", "toggle", "skinResizable", "onClick",
    // "onButtonDown", "onButtonUp".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // Stores the text and shows it on the label.
    virtual void setText(const Value& text);
    // The text as last set (nothing before).
    const Value& getText() const { return m_text; }
    void setToggle(bool toggle) { m_toggle = toggle; }
    bool isToggle() const { return m_toggle; }
    bool isSelected() const { return m_selected; }
    // False: the button takes its skin texture's size on the next display validation.
    void setSkinResizable(bool resizable);
    bool isSkinResizable() const { return m_skinResizable; }
    void setOnClick(const EventCallback& fn) { setEventListener(EVENT_CLICK, fn); }
    void setOnButtonDown(const EventCallback& fn) { setEventListener(EVENT_BUTTON_DOWN, fn); }
    void setOnButtonUp(const EventCallback& fn) { setEventListener(EVENT_BUTTON_UP, fn); }

    // Press: when not selected, selected, state "selected" and "buttonDown".
    virtual void doDownButton();
    // Release: when selected, not selected, state "normal" and "buttonUp".
    virtual void doUpButton();
    // Builds the background and the label again, each in the place of the old one among the
    // children, so that whatever lies in front of them stays in front.
    void recreateChildren();

    const std::shared_ptr<DisplayObject>& getSkin() const { return m_skin; }
    const std::shared_ptr<TextLabel>& getLabel() const { return m_label; }

    void updateDisplay() override;
    void touchDownHandler(Event& e) override;
    void touchUpHandler(Event& e) override;
    void touchMoveHandler(Event& e) override;
    void touchCancelHandler(Event& e) override;
    void resizeHandler(Event& e) override;
    void enabledChangedHandler(Event& e) override;

protected:
    void initInternal() override;
    void createChildren() override;

    // The background of the theme's skin class and the label, added; the button takes the
    // background's size.
    void buildSkinAndLabel();
    // The class of the theme's skinClass; a missing or unknown class is logged and the nine-patch
    // class stands in.
    std::shared_ptr<DisplayClass> skinClassStyle();
    // A new background of the class showing the state's skin.
    std::shared_ptr<DisplayObject> makeSkin(const DisplayClass& cls);
    // A new empty label of the given size, centred both ways.
    virtual std::shared_ptr<TextLabel> makeLabel(double width, double height);
    // Puts the background and the label in as children (in place of the present ones).
    void installSkinAndLabel(std::shared_ptr<DisplayObject> skin, std::shared_ptr<TextLabel> label);
    // Colour and texture of the background and the label's colour, size and font for the state.
    void applySkinStyles();
    // The background over the whole button and the label inside the text paddings.
    virtual void placeChildren();
    // The label's size and place inside the given distances from the button's edges.
    void placeLabel(double left, double top, double right, double bottom);
    // Whether the held touch is this event's.
    bool isHeldTouch(const Event& e) const { return m_hasTouchIndex && e.idx == m_touchIndex; }
    void releaseTouch()
    {
        m_touching = false;
        m_hasTouchIndex = false;
    }
    // For the held touch's release: stops the event, lets the touch go and answers whether it
    // was still pressing the button. False, and nothing done, for any other finger.
    bool takeTouchUp(Event& e);
    // For the held touch's move: stops the event and, when the finger has left the button while
    // pressing, ends the press and answers true.
    bool takeTouchLeave(Event& e);
    // Dispatches a plain event of the type (the button held while its listeners run).
    void dispatchButtonEvent(const char* type);

    bool m_touching = false;
    bool m_hasTouchIndex = false;
    double m_touchIndex = 0;

private:
    void replaceInPlace(const std::shared_ptr<DisplayObject>& old,
                        const std::shared_ptr<DisplayObject>& fresh);

    bool m_selected = false;
    bool m_toggle = false;
    bool m_skinResizable = true;
    Value m_text;
    std::shared_ptr<DisplayClass> m_skinClass;
    std::shared_ptr<DisplayObject> m_skin;
    std::shared_ptr<TextLabel> m_label;
    std::optional<style::Texture> m_shownSkin;
    std::optional<std::string> m_shownFont;
    std::optional<double> m_shownTextSize;
};

using ButtonPtr = std::shared_ptr<Button>;

} // namespace norva
