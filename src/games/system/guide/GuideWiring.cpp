/*
 * Connects the tutorial to the data load, the global tick and the trigger route by filling their
 * function slots.
 */
#include "games/system/guide/GuideWiring.h"

#include "games/SceneInit.h"
#include "games/system/guide/TutorialSeams.h"
#include "games/globals/_GVar.h"
#include "games/system/guide/GuideManager.h"
#include "games/system/guide/GuideScriptData.h"

namespace velkin {

void wireGuide()
{
    dataTableSeams().makeGuideScript = [](const norva::Value& id, const norva::Value& rows) {
        return norva::Value(std::static_pointer_cast<plat::Object>(GuideScriptData::create(id, rows)));
    };
    // The manager is looked up on each call, so the wiring may be done before it exists; until
    // then a tick does nothing.
    globalTickSlots().guideMgr = [] {
        if (auto mgr = gGuideMgr())
            mgr->update();
    };
    tutorialSeams().runGuide = [](const std::string& key, const norva::Value& data) {
        if (auto mgr = gGuideMgr())
            mgr->runGuide(key, data);
    };
}

} // namespace velkin
