#pragma once

#include "norva/gui/Component.h"

#include <optional>

namespace norva {

// A widget with a themed background skin and click detection on: the base of most of the
// game's components. Its background is made from the class its theme names
// (backgroundSkinClass), lies behind its content as its second child and takes no part in
// layouts. A panel hands out a radio group id to the radio buttons inside it.
class Panel : public Component {
public:
    std::string className() const override { return "Panel"; }
    static std::shared_ptr<Panel> create(const Params& params = nullptr) { return make<Panel>(params); }

    // The panel's radio group id, taken from the radio button manager's counter on the first
    // call and kept. Panel classes that do not hand ids out answer nothing.
    virtual std::optional<double> getPanelGroupId();

    void updateDisplay() override;
    void resizeHandler(Event& e) override;

protected:
    void initInternal() override;
    void createChildren() override;

private:
    void applySkin();
    std::optional<double> m_panelGroupId;
};

} // namespace norva
