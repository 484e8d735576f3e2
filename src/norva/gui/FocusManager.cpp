/*
 * Keeps the focused widget and tells both widgets concerned when the focus moves.
 */
#include "norva/gui/FocusManager.h"

#include "norva/core/Services.h"
#include "norva/gui/Component.h"

namespace norva {

namespace {
} // namespace

FocusManager& FocusManager::get()
{
    return Services::get<FocusManager>();
}


void FocusManager::setFocus(const std::shared_ptr<Component>& component)
{
    auto current = m_focus.lock();
    if (component == current)
        return;
    if (component && !component->isFocusEnabled())
        return;
    // Stored before either event goes out, so a listener that calls getFocus already sees the new
    // holder.
    m_focus = component;
    if (current)
        current->dispatchEvent(std::string_view(Component::EVENT_FOCUS_OUT));
    if (component)
        component->dispatchEvent(std::string_view(Component::EVENT_FOCUS_IN));
}

} // namespace norva
