/*
 * Stores the parent and callback of the latest follow so that stop can remove exactly that
 * listener.
 */
#include "norva/gui/ParentResizeWatch.h"

#include "norva/gui/Component.h"

namespace norva {

void ParentResizeWatch::stop()
{
    if (auto parent = m_parent.lock())
        parent->removeEventListener(Component::EVENT_RESIZE, m_onResize);
}

void ParentResizeWatch::follow(const std::shared_ptr<DisplayObject>& parent, const EventCallback& onResize)
{
    // Overwrites what stop needs, so call stop before following another parent.
    m_parent = parent;
    m_onResize = onResize;
    if (parent)
        parent->addEventListener(Component::EVENT_RESIZE, onResize);
}

} // namespace norva
