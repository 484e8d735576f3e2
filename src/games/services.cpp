#include "games/services.h"

#include "games/SceneInit.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/model/FSMRoot.h"
#include "games/model/Sound.h"
#include "norva/core/Services.h"
#include "norva/util/Profiler.h"
#include "norvaExt/norvaExtenders.h"
#include "util/ProfilerManager.h"
#include "util/RecordStore.h"

namespace velkin {

void declareGameServices()
{
    using norva::ServiceEntry;
    norva::declareExtensionServices();
    norva::Services::declare(
        "game", {
                    ServiceEntry::state("Profiler hook", [] { norva::Profiler::clearHook(); }),
                    ServiceEntry::owned<ProfilerManager>("ProfilerManager"),
                    ServiceEntry::state("record store", [] { resetGameRecordStore(); }),
                    ServiceEntry::state("global vars", [] { resetGlobalVars(); }),
                    ServiceEntry::state("data tables", [] { resetDataTables(); }),
                    ServiceEntry::state("user data", [] { resetUserData(); }),
                    ServiceEntry::state("Sound id cache", [] { Sound::resetState(); }),
                    ServiceEntry::state("state-machine roots", [] { resetFSMRoots(); }),
                    ServiceEntry::state("global tick", [] { resetGlobalTick(); }),
                });
}

} // namespace velkin
