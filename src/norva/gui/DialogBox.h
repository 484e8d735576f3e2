#pragma once

#include "norva/display/Sprite.h"
#include "norva/gui/Button.h"
#include "norva/gui/PopTextPanel.h"
#include "norva/gui/StyleUtil.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

// A pop-in panel of paged text (PopTextPanel) with a title, an icon for its type and a row of
// result buttons. Touching it reveals a spooling page, turns the page or sends "messageEnd" (and
// it stays open: hide-on-end is off, as is spooling until it is switched on); a result button
// pops it out and sends "messageResult" with `result` (the label) and `resultIndex` (from 1).
// Presses while it pops out send nothing, so one dialog gives at most one result per showing.
class DialogBox : public PopTextPanel {
public:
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

    // Keys: those of PopTextPanel and "title", "type", "buttons" {labels...}, "onMessageResult".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    void setTitle(const std::string& title);
    const std::string& getTitle() const { return m_title; }
    void setType(const std::string& type);
    const std::string& getType() const { return m_type; }
    void setButtons(std::vector<std::string> labels);
    const std::vector<std::string>& getButtons() const { return m_buttons; }
    void setOnMessageResult(const EventCallback& fn) { setEventListener(EVENT_MESSAGE_RESULT, fn); }

    const std::vector<ButtonPtr>& getExistingButtons() const { return m_existingButtons; }
    const TextLabelPtr& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<Sprite>& getTypeIcon() const { return m_typeIcon; }

    void updateDisplay() override;

protected:
    void initInternal() override;
    void createChildren() override;
    // The title label and the icon, in front of the text label among the children.
    void createLeadingParts() override;
    double popSeconds() const override { return POP_SECONDS; }
    void reapplyTexts() override;

private:
    void onResult(const std::string& label, int index);
    void layoutButtons(double& total, double& rowHeight);

    std::string m_title = "Message title";
    std::string m_type = TYPE_INFO;
    std::vector<std::string> m_buttons;
    std::vector<ButtonPtr> m_existingButtons;
    TextLabelPtr m_titleLabel;
    std::shared_ptr<Sprite> m_typeIcon;
    std::optional<style::Texture> m_shownIcon;
};

using DialogBoxPtr = std::shared_ptr<DialogBox>;

} // namespace norva
