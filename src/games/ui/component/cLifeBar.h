#pragma once

#include "norva/gui/ProgressBar.h"

#include <memory>
#include <optional>
#include <string>

namespace velkin {

// A life bar, horizontal or vertical, with the progress bar's value text. Without a mask in its
// theme it fills by its own rule: the filled share of the bar's area, rounded down, clipped (in
// clip mode) or sized to; a vertical bar fills from the bottom; an empty share hides the bar.
class cLifeBar : public norva::ProgressBar {
public:
    std::string className() const override { return "cLifeBar"; }
    static std::shared_ptr<cLifeBar> create(const norva::Params& params = nullptr)
    {
        return make<cLifeBar>(params);
    }

    void setValue(double current, double maximum);
    void setClipMode(bool on);
    void setVerticalMode(bool on);
    // Every direct child takes the priority.
    void setPriority(std::optional<double> priority) override;

    bool clipMode() const { return m_lifeClipMode; }
    bool verticalMode() const { return m_verticalMode; }

private:
    void applyFill();

    bool m_lifeClipMode = true;
    bool m_verticalMode = false;
};

} // namespace velkin
