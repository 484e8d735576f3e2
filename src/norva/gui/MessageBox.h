#pragma once

#include "norva/display/Animation.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <optional>
#include <string>

namespace norva {

// The scale-and-fade pops of the message and dialog boxes: in, from (0.8, 0.8) and clear to
// (1, 1) and white; out, the other way. Both over the seconds, in parallel. The target is held
// weakly.
std::shared_ptr<Animation> makePopInAnimation(const DisplayObjectPtr& target, double seconds);
std::shared_ptr<Animation> makePopOutAnimation(const DisplayObjectPtr& target, double seconds);

// A panel that pops in, shows a text revealed character by character (spooled) and page by
// page, and is advanced by touching it: a touch reveals the rest of a spooling page, turns to the
// next page, or ends the message ("messageEnd"), after which the box pops out ("messageHide").
// It makes no "click" and offers no radio group id.
class MessageBox : public Panel {
public:
    static constexpr const char* EVENT_MESSAGE_SHOW = "messageShow";
    static constexpr const char* EVENT_MESSAGE_END = "messageEnd";
    static constexpr const char* EVENT_MESSAGE_HIDE = "messageHide";
    static constexpr double POP_SECONDS = 0.5;

    std::string className() const override { return "MessageBox"; }
    static std::shared_ptr<MessageBox> create(const Params& params = nullptr)
    {
        return make<MessageBox>(params);
    }

    // Keys: those of a panel and "text", "textColor" {r, g, b, a}, "textSize", "onMessageShow",
    // "onMessageHide", "onMessageEnd".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    std::optional<double> getPanelGroupId() override { return std::nullopt; }

    // Visible, pivot at the centre (the top-left corner stays), the text again (none of it
    // revealed when spooling), then the pop-in; at its end the spool and "messageShow".
    void show() override;
    // Nothing while the pop-in runs; otherwise the pop-out, then invisible and "messageHide".
    void hide() override;
    std::shared_ptr<plat::Action> spool();
    void spoolingEnabled(bool on);
    bool isSpoolingEnabled() const { return m_spoolingEnabled; }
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
    bool isMessageHideEnabled() const { return m_messageHideEnabled; }
    const TextLabelPtr& getTextLabel() const { return m_textLabel; }
    bool isPoppingIn() const { return m_popInAnimation && m_popInAnimation->isRunning(); }
    bool isPoppingOut() const { return m_popOutAnimation && m_popOutAnimation->isRunning(); }

    void updateDisplay() override;
    void touchDownHandler(Event& e) override;
    void dispose() override;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    void playPopIn();

    bool m_messageHideEnabled = true;
    bool m_spoolingEnabled = true;
    std::string m_text;
    TextLabelPtr m_textLabel;
    std::shared_ptr<Animation> m_popInAnimation;
    std::shared_ptr<Animation> m_popOutAnimation;
};

using MessageBoxPtr = std::shared_ptr<MessageBox>;

} // namespace norva
