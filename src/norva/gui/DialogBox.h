#pragma once

#include "norva/display/Animation.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Button.h"
#include "norva/gui/Panel.h"
#include "norva/gui/StyleUtil.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

// A panel that pops in with a title, an icon for its type, a paged text and a row of result
// buttons. Touching it reveals a spooling page, turns the page or sends "messageEnd" (and it
// stays open); a result button pops it out and sends "messageResult" with `result` (the label)
// and `resultIndex` (from 1). Presses while it pops out send nothing, so one dialog gives at
// most one result per showing. It offers no radio group id.
class DialogBox : public Panel {
public:
    static constexpr const char* EVENT_MESSAGE_SHOW = "messageShow";
    static constexpr const char* EVENT_MESSAGE_END = "messageEnd";
    static constexpr const char* EVENT_MESSAGE_HIDE = "messageHide";
    static constexpr const char* EVENT_MESSAGE_RESULT = "messageResult";
    static constexpr const char* TYPE_INFO = "Info";
    static constexpr const char* TYPE_CONFIRM = "Confirm";
    static constexpr const char* TYPE_WARNING = "Warning";
    static constexpr const char* TYPE_ERROR = "Error";
    static constexpr double POP_SECONDS = 0.25;

    std::string className() const override { return "DialogBox"; }
    static std::shared_ptr<DialogBox> create(const Params& params = nullptr)
    {
        return make<DialogBox>(params);
    }

    // Keys: those of a panel and "title", "text", "type", "buttons" {labels...}, "textColor",
    // "textSize", "onMessageShow", "onMessageHide", "onMessageEnd", "onMessageResult".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    std::optional<double> getPanelGroupId() override { return std::nullopt; }

    void show() override;
    void hide() override;
    std::shared_ptr<plat::Action> spool();
    void spoolingEnabled(bool on);
    bool nextPage() { return m_textLabel->nextPage(); }
    bool more() { return m_textLabel->more(); }
    bool isBusy() const { return m_textLabel->isBusy(); }
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setTitle(const std::string& title);
    const std::string& getTitle() const { return m_title; }
    void setType(const std::string& type);
    const std::string& getType() const { return m_type; }
    void setButtons(std::vector<std::string> labels);
    const std::vector<std::string>& getButtons() const { return m_buttons; }
    void setTextColor(double r, double g, double b, double a = 1);
    void setTextSize(double size);
    void setOnMessageShow(const EventCallback& fn) { setEventListener(EVENT_MESSAGE_SHOW, fn); }
    void setOnMessageHide(const EventCallback& fn) { setEventListener(EVENT_MESSAGE_HIDE, fn); }
    void setOnMessageEnd(const EventCallback& fn) { setEventListener(EVENT_MESSAGE_END, fn); }
    void setOnMessageResult(const EventCallback& fn) { setEventListener(EVENT_MESSAGE_RESULT, fn); }
    void enterMessageEnd();

    const std::vector<ButtonPtr>& getExistingButtons() const { return m_existingButtons; }
    const TextLabelPtr& getTitleLabel() const { return m_titleLabel; }
    const TextLabelPtr& getTextLabel() const { return m_textLabel; }
    const std::shared_ptr<Sprite>& getTypeIcon() const { return m_typeIcon; }
    bool isPoppingIn() const { return m_popInAnimation && m_popInAnimation->isRunning(); }
    bool isPoppingOut() const { return m_popOutAnimation && m_popOutAnimation->isRunning(); }

    void updateDisplay() override;
    void touchDownHandler(Event& e) override;
    void dispose() override;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    void onResult(const std::string& label, int index);
    void layoutButtons(double& total, double& rowHeight);

    bool m_messageHideEnabled = false;
    bool m_spoolingEnabled = false;
    std::string m_title = "Message title";
    std::string m_text = "Message text";
    std::string m_type = TYPE_INFO;
    std::vector<std::string> m_buttons;
    std::vector<ButtonPtr> m_existingButtons;
    TextLabelPtr m_titleLabel;
    std::shared_ptr<Sprite> m_typeIcon;
    TextLabelPtr m_textLabel;
    std::shared_ptr<Animation> m_popInAnimation;
    std::shared_ptr<Animation> m_popOutAnimation;
    std::optional<style::Texture> m_shownIcon;
};

using DialogBoxPtr = std::shared_ptr<DialogBox>;

} // namespace norva
