#include "games/_SceneBase.h"

#include "norva/util/Logger.h"

namespace velkin {

void SceneBase_::onKeyDown(norva::Event& e)
{
    norva::Logger::debug("key down:", e.key);
}

// A touch that no layer took reaches the scene: where it began and ended, in window pixels.
void SceneBase_::onTouchDown(norva::Event& e)
{
    norva::Logger::debug("touch down:", e.idx, e.x, e.y);
}

void SceneBase_::onTouchUp(norva::Event& e)
{
    norva::Logger::debug("touch up:", e.idx, e.x, e.y);
}

} // namespace velkin
