#pragma once

#include "norva/event/EventDispatcher.h"

#include <memory>

namespace norva {

class Component;

// The one holder of the focused widget. Focusing a widget whose focus is not enabled is ignored;
// the widget that loses the focus gets "focusOut", the one that takes it "focusIn".
class FocusManager : public EventDispatcher {
public:
    static FocusManager& get();
    std::string className() const override { return "FocusManager"; }

    // None clears the focus.
    void setFocus(const std::shared_ptr<Component>& component);
    std::shared_ptr<Component> getFocus() const { return m_focus.lock(); }

private:
    std::weak_ptr<Component> m_focus;
};

} // namespace norva
