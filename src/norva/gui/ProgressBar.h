#pragma once

#include "norva/display/TextLabel.h"
#include "norva/gui/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace norva {

// A value against a maximum, shown as a bar inside a background in one of three ways that the
// theme chooses: fill mode (the bar is sized to the filled part), clip mode (barClipMode: the bar
// keeps its size and is clipped to the filled part) and mask mode (a mask drawable covers the
// unfilled right part). An optional cursor marks the filled end and an optional text shows the
// value, by default as "%d/%d" of the value and the maximum.
//
// Children after the hit area, in this order: background (backgroundSkinClass), bar (always),
// mask (maskSkinClass), cursor (cursorSkinClass), value text (textEnabled). The styles are read
// once, at construction, from the state "normal".
class ProgressBar : public Component {
public:
    static constexpr const char* DEFAULT_TEXT_FORMAT = "%d/%d";

    std::string className() const override { return "ProgressBar"; }
    static std::shared_ptr<ProgressBar> create(const Params& params = nullptr)
    {
        return make<ProgressBar>(params);
    }

    // Keys: those of every widget and "value" {value, maximum}, "textFormatCallback".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    using TextFormatCallback = std::function<std::string(double value, double maximum)>;

    // Stores both and updates the bar, the mask, the cursor and the text at once. A value or a
    // maximum that is not a finite number counts as 0 (logged).
    void setValue(double value, double maximum);
    double getValue() const { return m_value; }
    double getMaxValue() const { return m_max; }
    // The text becomes the callback's answer for (value, maximum); none: the format again.
    void setTextFormatCallback(TextFormatCallback callback);
    void updateMaskMode();
    // The fill of the bar by the value; a subclass may fill another way.
    virtual void updateFillMode();
    void updateCursor();

    // The bar's rectangle inside the widget: x, y, width, height.
    std::array<double, 4> getBarRect() const { return {m_barX, m_barY, m_barW, m_barH}; }
    const std::shared_ptr<DisplayObject>& getBar() const { return m_bar; }
    const std::shared_ptr<DisplayObject>& getMask() const { return m_mask; }
    const std::shared_ptr<DisplayObject>& getCursor() const { return m_cursor; }
    const std::shared_ptr<TextLabel>& getTextLabel() const { return m_label; }
    const std::shared_ptr<DisplayObject>& getBackgroundSkin() const { return m_background; }

    void updateDisplay() override;
    // Every child follows, except that a bar, mask or cursor which the present value keeps
    // hidden stays hidden.
    void setVisible(bool visible) override;

protected:
    void initInternal() override;
    void createChildren() override;
    // Shown only while the bar as a whole is visible.
    void showPart(DisplayObject& part, bool shown);
    // Whether the present value shows the bar (a hidden bar stays hidden when the widget shows).
    void setBarShown(bool shown)
    {
        m_barVisible = shown;
        showPart(*m_bar, shown);
    }
    const std::array<double, 4>& getBarPadding() const { return m_barPadding; }

private:
    double filled() const;
    void updateText();

    double m_value = 0;
    double m_max = 1;
    TextFormatCallback m_textFormatCallback;
    double m_barX = 0, m_barY = 0, m_barW = 0, m_barH = 0;
    std::array<double, 4> m_barPadding{0, 0, 0, 0};
    bool m_clipMode = false;
    bool m_barVisible = true;
    bool m_maskVisible = true;
    bool m_cursorVisible = true;
    double m_cursorWidth = 0;
    double m_cursorHeight = 0;
    bool m_cursorSized = false;
    std::string m_textFormat = DEFAULT_TEXT_FORMAT;
    std::shared_ptr<DisplayObject> m_background;
    std::shared_ptr<DisplayObject> m_bar;
    std::shared_ptr<DisplayObject> m_mask;
    std::shared_ptr<DisplayObject> m_cursor;
    std::shared_ptr<TextLabel> m_label;
};

// The format applied to the values for a widget's text: every value that an integer conversion
// (%d %i %u %c %o %x %X) takes is rounded down first (so -2.5 shows -3), and a value that is not
// finite counts as 0. A format that does not fit its values is logged and shows itself.
std::string formatValueText(const std::string& format, std::initializer_list<double> values);

} // namespace norva
