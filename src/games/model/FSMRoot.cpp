/*
 * Holds the two process-wide roots and ties them to the bootstrap and the global tick through
 * callbacks. installFSMRoots makes no root itself: until the makeFSMRoots step runs, and again
 * after resetFSMRoots, the tick callbacks find an empty pointer and do nothing.
 */
#include "games/model/FSMRoot.h"

#include "games/globals/BootSlots.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

void FSMRoot::logMissingIndex()
{
    norva::Log::e("processPendingRemove err: obj._privateIndex is nil");
}

std::shared_ptr<FSMRoot>& gMgrFSMRoot()
{
    static std::shared_ptr<FSMRoot> r;
    return r;
}

std::shared_ptr<FSMRoot>& gUIFSMRoot()
{
    static std::shared_ptr<FSMRoot> r;
    return r;
}

void resetFSMRoots()
{
    gMgrFSMRoot().reset();
    gUIFSMRoot().reset();
}

void installFSMRoots()
{
    bootSteps().makeFSMRoots = [] {
        // Running this step again replaces both roots with new ones.
        gMgrFSMRoot() = std::make_shared<FSMRoot>();
        gUIFSMRoot() = std::make_shared<FSMRoot>();
    };
    // Held for the pass: a handler may replace the global root.
    globalTickSlots().mgrFSMRoot = [] {
        if (std::shared_ptr<FSMRoot> root = gMgrFSMRoot())
            root->update();
    };
    globalTickSlots().uiFSMRoot = [] {
        if (std::shared_ptr<FSMRoot> root = gUIFSMRoot())
            root->update();
    };
}

} // namespace velkin
