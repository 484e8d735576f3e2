#pragma once

#include "games/ui/component/GameBar.h"
#include "norva/display/TextLabelBmp.h"

#include <memory>
#include <optional>
#include <string>

namespace velkin {

// A life bar, horizontal or vertical, filled by the game bars' rule. When the theme names a
// digit strip (`textPng`) its value text is a centred bitmap label of it in the theme's
// `textFormat` ("%d/%d" by default); the enemies' bars have none.
class cLifeBar : public GameBar {
public:
    static constexpr double CHAR_SPACING = -4;

    std::string className() const override { return "cLifeBar"; }
    static std::shared_ptr<cLifeBar> create(const norva::Params& params = nullptr)
    {
        return make<cLifeBar>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setValue(double current, double maximum);
    // The bitmap value text, or none when the theme has no digit strip.
    const std::shared_ptr<norva::TextLabelBmp>& valueText() const { return m_valueText; }
    void updateLayout() override;
    void dispose() override;

protected:
    void createChildren() override;

private:
    std::shared_ptr<norva::TextLabelBmp> m_valueText;
};

} // namespace velkin
