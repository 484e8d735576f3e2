#pragma once

#include "norva/display/TextLabel.h"
#include "norva/gui/Component.h"
#include "norva/gui/ext/RadioButton.h"

#include <memory>
#include <string>

namespace norva {

// A check-mode radio button of 60 × 60 (the box) with a text label beside it. The theme
// "CheckBox" is also the box's, so its entry holds radio button styles. A touch on the label or
// anywhere on the check box presses and toggles the box like a touch on the box; the box's
// changes come out as "checkChanged" (with `checked`) and its clicks as the check box's own
// "click".
class CheckBox : public Component {
public:
    static constexpr double BOX_WIDTH = 60;
    static constexpr double BOX_HEIGHT = 60;
    static constexpr const char* EVENT_CHECK_CHANGED = "checkChanged";

    std::string className() const override { return "CheckBox"; }
    static std::shared_ptr<CheckBox> create(const Params& params = nullptr) { return make<CheckBox>(params); }

    // Keys: those of every widget and "text", "checked".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    void setText(const Value& text);
    // Sets the box's active flag, so that a change dispatches "checkChanged".
    void setChecked(bool checked);
    bool isChecked() const;
    const std::shared_ptr<RadioButton>& getBox() const { return m_box; }
    const std::shared_ptr<TextLabel>& getLabel() const { return m_label; }

    void touchDownHandler(Event& e) override;
    void touchUpHandler(Event& e) override;
    void touchCancelHandler(Event& e) override;
    void resizeHandler(Event& e) override;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    void place();
    void onBoxActiveChanged(Event& e);
    void onBoxClick(Event& e);

    std::shared_ptr<RadioButton> m_box;
    std::shared_ptr<TextLabel> m_label;
};

} // namespace norva
