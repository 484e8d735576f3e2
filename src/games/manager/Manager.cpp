/*
 * Sets up a one-state machine whose execute step reaches a subclass's procRenderMsg override.
 */
#include "games/manager/Manager.h"

namespace velkin {

Manager::Manager()
{
    registerState(ST_NORMAL, {}, [](FSMObject& self, norva::Args) { static_cast<Manager&>(self).procRenderMsg(); }, {});
    m_currentStateID = ST_NORMAL;
}

} // namespace velkin
