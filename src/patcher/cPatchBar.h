#pragma once

#include "norva/display/SpriteSheet.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/ProgressBar.h"

#include <memory>
#include <optional>
#include <string>

namespace velkin {

// The patcher's progress bar: the theme's bar clipped (not stretched) to the filled part, a
// running figure that rides the fill's end, and, when the theme names a digit strip
// (`textPng`, glyphs `charCodes`), a bitmap-digit label over the bar.
class cPatchBar : public norva::ProgressBar {
public:
    static constexpr const char* RUN_TEXTURE = "patcher/res/run.png";
    static constexpr double RUN_TILE = 70;
    static constexpr double RUN_X = 70;
    static constexpr double RUN_Y = 20;
    static constexpr double RUN_FRAME_SECONDS = 0.1;

    std::string className() const override { return "cPatchBar"; }
    static std::shared_ptr<cPatchBar> create(const norva::Params& params = nullptr)
    {
        return make<cPatchBar>(params);
    }

    void updateDisplay() override;
    void updateFillMode() override;
    void setClipMode(bool on) { m_clipMode = on; }
    void setVerticalMode(bool on) { m_verticalMode = on; }
    bool clipMode() const { return m_clipMode; }
    bool verticalMode() const { return m_verticalMode; }
    // Each child takes the priority; the bar itself keeps none of its own.
    void setPriority(std::optional<double> priority) override;

    const std::shared_ptr<norva::SpriteSheet>& getRunner() const { return m_runner; }
    const std::shared_ptr<norva::TextLabelBmp>& getDigitLabel() const { return m_digits; }

protected:
    void initInternal() override;
    void createChildren() override;

private:
    bool m_clipMode = true;
    bool m_verticalMode = false;
    std::shared_ptr<norva::SpriteSheet> m_runner;
    std::shared_ptr<norva::TextLabelBmp> m_digits;
};

} // namespace velkin
