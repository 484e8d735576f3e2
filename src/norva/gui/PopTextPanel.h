#pragma once

#include "norva/display/Animation.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Panel.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace norva {

// The scale-and-fade pops of the message and dialog boxes: in, from (0.8, 0.8) and clear to
// (1, 1) and white; out, the other way. Both over the seconds, in parallel. The target is held
// weakly.
std::shared_ptr<Animation> makePopInAnimation(const DisplayObjectPtr& target, double seconds);
std::shared_ptr<Animation> makePopOutAnimation(const DisplayObjectPtr& target, double seconds);

// What the message box and the dialog box share: a panel that pops in, shows a text revealed
// character by character (spooled) and page by page, and is advanced by touching it. A touch
// reveals the rest of a spooling page, turns to the next page, or ends the message
// ("messageEnd"), after which the box pops out ("messageHide") when hide-on-end is on. It makes
// no "click" and offers no radio group id. A subclass sets the two flags in its initInternal,
// answers its pop seconds and may add parts in front of the text label.
class PopTextPanel : public Panel {
public:
    static constexpr const char* EVENT_MESSAGE_SHOW = "messageShow";
    static constexpr const char* EVENT_MESSAGE_END = "messageEnd";
    static constexpr const char* EVENT_MESSAGE_HIDE = "messageHide";

    // Keys: those of a panel and "text", "textColor" {r, g, b, a}, "textSize", "onMessageShow",
    // "onMessageHide", "onMessageEnd".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    std::optional<double> getPanelGroupId() final { return std::nullopt; }

    // Visible, pivot at the centre (the top-left corner stays), the texts again (none of the text
    // revealed when spooling), then the pop-in; at its end the spool and "messageShow".
    void show() override;
    // Nothing while a pop runs; otherwise the pop-out, then invisible and "messageHide".
    void hide() override;
    std::shared_ptr<plat::Action> spool();
    void spoolingEnabled(bool on);
    bool nextPage() { return m_textLabel->nextPage(); }
    bool more() { return m_textLabel->more(); }
    bool isBusy() const { return m_textLabel->isBusy(); }
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setTextColor(double r, double g, double b, double a = 1);
    void setTextSize(double size);
    void setOnMessageShow(const EventCallback& fn) { setEventListener(EVENT_MESSAGE_SHOW, fn); }
    void setOnMessageHide(const EventCallback& fn) { setEventListener(EVENT_MESSAGE_HIDE, fn); }
    void setOnMessageEnd(const EventCallback& fn) { setEventListener(EVENT_MESSAGE_END, fn); }
    // "messageEnd", then the pop-out when hide-on-end is on.
    void enterMessageEnd();
    const TextLabelPtr& getTextLabel() const { return m_textLabel; }
    bool isPoppingIn() const { return m_popInAnimation && m_popInAnimation->isRunning(); }
    bool isPoppingOut() const { return m_popOutAnimation && m_popOutAnimation->isRunning(); }

    void touchDownHandler(Event& e) override;
    void dispose() override;

protected:
    // The panel's children, the parts of createLeadingParts, the text label (character word
    // breaking, outside layouts), the pops; the box is clear until shown.
    void createChildren() override;
    virtual void createLeadingParts() {}
    virtual double popSeconds() const = 0;
    // Puts the stored texts on their labels again before a pop-in.
    virtual void reapplyTexts();

    bool isSpoolingEnabled() const { return m_spoolingEnabled; }
    bool isMessageHideEnabled() const { return m_messageHideEnabled; }
    // A padding style {left, top, right, bottom}, zeros when the theme has none.
    std::array<double, 4> padding(std::string_view key) const;
    // A label's colour, size and font from the styles of those keys.
    void applyTextStyles(TextLabel& label, std::string_view colourKey, std::string_view sizeKey,
                         std::string_view fontKey) const;

    bool m_messageHideEnabled = true;
    bool m_spoolingEnabled = true;
    std::string m_text;
    TextLabelPtr m_textLabel;

private:
    // Plays the pop; its completion calls done only while the box lives and is not disposed.
    void playPop(Animation& pop, void (*done)(PopTextPanel& box));

    std::shared_ptr<Animation> m_popInAnimation;
    std::shared_ptr<Animation> m_popOutAnimation;
};

} // namespace norva
