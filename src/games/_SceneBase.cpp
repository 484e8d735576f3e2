#include "games/_SceneBase.h"

#include "norva/util/Logger.h"

namespace velkin {

void SceneBase_::onKeyDown(norva::Event& e)
{
    norva::Logger::debug("key down:", e.key);
}

} // namespace velkin
