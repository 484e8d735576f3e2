#pragma once

#include "norva/fsm/FSMObject.h"
#include "norva/fsm/FSMRootCore.h"

namespace norva {

// The framework's older root over its older state machines.
class FSMRoot : public FSMRootCore<FSMObject> {
public:
    FSMRoot() { init(); }

protected:
    void logMissingIndex() override;
};

} // namespace norva
