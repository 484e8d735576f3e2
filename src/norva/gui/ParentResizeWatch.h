#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/event/Event.h"

#include <memory>

namespace norva {

// The one "resize" listener a widget keeps on its parent while the parent lasts (held weakly):
// the scroller and the list panel follow their viewport's size this way. stop() takes the
// listener off the parent last followed; follow() puts it on the new one.
class ParentResizeWatch {
public:
    void stop();
    void follow(const std::shared_ptr<DisplayObject>& parent, const EventCallback& onResize);

private:
    std::weak_ptr<DisplayObject> m_parent;
    EventCallback m_onResize;
};

} // namespace norva
