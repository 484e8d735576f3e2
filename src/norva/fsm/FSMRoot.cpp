/*
 * Logs a pending object whose index is gone when removals run.
 */
#include "norva/fsm/FSMRoot.h"

#include "norva/util/Logger.h"

namespace norva {

void FSMRoot::logMissingIndex()
{
    Logger::error("processPendingRemove err: obj._privateIndex is nil");
}

} // namespace norva
