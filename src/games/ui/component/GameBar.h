#pragma once

#include "norva/gui/ProgressBar.h"

#include <memory>
#include <optional>
#include <string>

namespace velkin {

// The game's bars (life and experience): a progress bar that, without a mask in its theme, fills
// by the game's own rule: the filled share of the bar's area rounded down and clamped, clipped to
// (clip mode, the default) or sized to; a vertical bar fills from the bottom; an empty share
// (a maximum of 0 included) hides the bar. With a mask the progress bar's mask mode applies.
class GameBar : public norva::ProgressBar {
public:
    std::string className() const override { return "GameBar"; }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setClipMode(bool on);
    void setVerticalMode(bool on);
    // Every direct child takes the priority.
    void setPriority(std::optional<double> priority) override;
    bool clipMode() const { return m_gameClipMode; }
    bool verticalMode() const { return m_verticalMode; }

    void updateFillMode() override;

private:
    bool m_gameClipMode = true;
    bool m_verticalMode = false;
};

} // namespace velkin
