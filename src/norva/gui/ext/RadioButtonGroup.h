#pragma once

#include "norva/gui/Component.h"
#include "norva/gui/ext/RadioButton.h"
#include "norva/layout/BoxLayout.h"
#include "norva/layout/Direction.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

// A row or a column of radio buttons made from texts or pictures, all in one radio group of
// their own (an id from the counter unless set), with ids counted from a begin id. Activating a
// button makes the group dispatch "buttonSelected", clicking one "click", each with
// `selectedId`.
//
// The buttons are laid out by a horizontal box layout (horizontal mode) or a vertical one
// (vertical mode) that never resizes the group, with no padding and the button gap as both
// gaps; the alignment maps the direction onto the layout's (left or right when the direction
// lies on the left or right side, else centred; top or bottom likewise). Rows that are hidden
// take no place. The group's own layout configuration is "fill-parent": it fills a parent that
// lays out its children.
class RadioButtonGroup : public Component {
public:
    static constexpr double MODE_VERTICAL = 1;
    static constexpr double MODE_HORIZONTAL = 2;
    static constexpr const char* EVNET_SELECTED = "buttonSelected";
    static constexpr const char* EVENT_CLICK = "click";

    std::string className() const override { return "RadioButtonGroup"; }
    static std::shared_ptr<RadioButtonGroup> create(const Params& params = nullptr)
    {
        return make<RadioButtonGroup>(params);
    }

    // Keys: those of every widget and "texts", "textures", "beginId", "horizonAlign",
    // "verticalAlign", "buttonSize", "buttonGap", "buttonTheme", "onSelected", "buttonGroupId".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // One visible row per item, then the buttons are built again.
    void setTexts(const std::vector<std::string>& texts);
    void setTextures(const std::vector<std::string>& textures);
    void setBeginId(double id) { m_beginId = id; }
    double getBeginId() const { return m_beginId; }
    // The mode (horizontal or vertical) and the alignment: a direction name ("left", "top",
    // "center", "right", "bottom", "leftTop", "leftBottom", "rightTop", "rightBottom") or its
    // code 1 to 9. Anything else logs "RadioButtonGroup: wrong align: " with the name and
    // centres the buttons.
    void setHorizonAlign(const Value& align);
    void setVerticalAlign(const Value& align);
    // For buttons built afterwards.
    void setButtonSize(double width, double height);
    void setButtonGap(double gap);
    void setButtonTheme(std::optional<std::string> theme) { m_buttonTheme = std::move(theme); }
    void setOnSelected(const EventCallback& fn) { addEventListener(EVNET_SELECTED, fn); }
    void setButtonGroupId(double groupId);
    double getButtonGroupId() const { return m_buttonGroupId; }
    double getMode() const { return m_mode; }

    // The button of an id (position id - begin id + 1); nothing for an id without one.
    std::shared_ptr<RadioButton> getButton(double id) const;
    bool isButtonVisibled(double id) const;
    void setButtonVisibled(double id, bool visible);
    bool isButtonEnabled(double id) const;
    void setButtonEnabled(double id, bool enabled);
    void setButtonActived(double id, bool active);
    // Activates the button of the id.
    void select(double id);
    const std::vector<std::shared_ptr<RadioButton>>& getButtons() const { return m_buttons; }

    // Showing the group applies the rows' visibility again.
    void setVisible(bool visible) override;
    // The box layout of the present mode.
    const std::shared_ptr<BoxLayout>& getBoxLayout() const { return m_boxLayout; }

protected:
    void initInternal() override;
    void createChildren() override;

private:
    struct Row {
        bool visible = true;
        std::string item;
        bool isTexture = false;
    };
    void setAlign(double mode, const Value& align);
    // The box layout of the mode (a new one when the mode changed), with the gap and alignment.
    void applyLayout();
    void rebuild();
    void applyRowVisibility();
    std::optional<std::size_t> position(double id) const;
    double idOf(const RadioButton& b) const;
    void onButtonActiveChanged(Event& e);
    void onButtonClick(Event& e);
    void dispatchSelection(const char* type, const Event& e);

    double m_mode = MODE_HORIZONTAL;
    // A direction code.
    double m_align = Direction::left;
    std::shared_ptr<BoxLayout> m_boxLayout;
    double m_buttonWidth = 10;
    double m_buttonHeight = 10;
    double m_buttonGap = 0;
    double m_beginId = 1;
    double m_buttonGroupId = 0;
    std::optional<std::string> m_buttonTheme;
    std::vector<Row> m_rows;
    std::vector<std::shared_ptr<RadioButton>> m_buttons;
};

} // namespace norva
