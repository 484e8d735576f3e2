#pragma once

#include "games/model/FSMObject.h"
#include "norva/fsm/FSMRootCore.h"

#include <memory>

namespace velkin {

// The game's state-machine root. The managers' root and the windows' root are updated by the
// global tick (managers first, without arguments); the battle world has its own.
class FSMRoot : public norva::FSMRootCore<FSMObject> {
public:
    FSMRoot() { init(); }

protected:
    void logMissingIndex() override;
};

// The process-wide roots, made by the bootstrap; empty before it and after a reset.
std::shared_ptr<FSMRoot>& gMgrFSMRoot();
std::shared_ptr<FSMRoot>& gUIFSMRoot();
void resetFSMRoots();

// Fills the bootstrap's step that makes the two roots and the global tick's slots that update
// them.
void installFSMRoots();

} // namespace velkin
