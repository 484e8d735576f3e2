/*
 * Shows the effect systems side by side in one scene: single effects from the loader, a cursor
 * effect running around a component, a particle system from a file, and an effect from the
 * separate manager. onCreate builds and starts them on one shared layer, onEnterFrame only logs,
 * and onDestroy disposes of what was made. Parts that fail to load stay null or are left out, so
 * later code checks for them.
 */
#include "games/demo/EffectsDemo.h"

#include "games/demo/EffectsDemoLayout.h"
#include "norva/display/Effect.h"
#include "norva/display/EffectCursor.h"
#include "norva/display/EffectTimelineFX.h"
#include "norva/display/Particles.h"
#include "norva/display/TimelineFxEffect.h"
#include "norva/gui/Component.h"
#include "norva/manager/TimelineFxManager.h"
#include "norva/util/Logger.h"
#include "platform/Clock.h"

namespace velkin {

using namespace effectsdemo;

void EffectsDemo::onCreate(const norva::Params& params)
{
    norva::Scene::onCreate(params);
    layer = norva::Layer::create();
    addChild(layer);

    auto& loader = norva::EffectTimelineFX::get();
    if (!loader.loadFromEff(LIBRARY, DIRECTORY)) {
        norva::Logger::error("effects demo: the library did not load");
        // Leaving here keeps the cursor, the fountain and the managed effect unset, which the
        // checks in onEnterFrame and onDestroy allow for.
        return;
    }
    struct Placed {
        const char* name;
        double x, y;
    };
    const Placed placed[] = {{"seven", SEVEN_X, SEVEN_Y},      {"blueAlone", BLUE_X, BLUE_Y},
                             {"redAlone", RED_X, RED_Y},       {"point", POINT_X, POINT_Y},
                             {"line", LINE_X, LINE_Y},         {"area", AREA_X, AREA_Y},
                             {"ellipse", ELLIPSE_X, ELLIPSE_Y}};
    for (const Placed& p : placed) {
        auto e = loader.createEffectByName(p.name);
        if (!e) {
            norva::Logger::error("effects demo: no effect", p.name);
            // One missing effect is logged and skipped; the rest of the row still appears.
            continue;
        }
        e->setLayer(layer);
        e->setPriority(0);
        e->setLoc(p.x, p.y);
        e->startParticle();
        shown.push_back(e);
    }

    // The component gives the cursor its place and size, so it is positioned before it becomes the
    // cursor's parent.
    cursorArea = norva::Component::create();
    cursorArea->setLayer(layer);
    cursorArea->setLoc(CURSOR_X, CURSOR_Y);
    cursorArea->setSize(CURSOR_W, CURSOR_H);
    cursor = norva::EffectCursor::create(norva::Table::record({{"duration", CURSOR_LAP}}));
    cursor->setParent(cursorArea);
    std::vector<std::shared_ptr<norva::DisplayObject>> runners;
    // Up to two runners are collected; an effect that cannot be created is left out, so the list
    // never holds null.
    for (int i = 0; i < 2; ++i)
        if (auto e = loader.createEffectByName("demo/cursor"))
            runners.push_back(e);
    cursor->setEffects(runners, true);
    cursor->start();
    norva::Logger::info("effects demo: cursor started at frame", static_cast<double>(plat::Clock::frame()));

    fountain = norva::Particles::fromPex(PEX);
    if (fountain) {
        fountain->setLayer(layer);
        fountain->setLoc(PEX_X, PEX_Y);
        fountain->startParticle();
    }

    // The manager loads the same library for itself, apart from the loader used above, and is
    // given its size before loading.
    auto& manager = norva::TimelineFxManager::get();
    manager.initSize(960, 640);
    if (manager.loadFromEff(LIBRARY, DIRECTORY))
        managed = manager.createEffectByName("demo/stream");
    if (managed) {
        managed->setLayer(layer);
        managed->setLoc(MANAGER_X, MANAGER_Y);
        managed->startParticle();
    }
}

void EffectsDemo::onEnterFrame()
{
    // The count is compared before it is raised, so this message comes on the call that finds 0.
    if (m_frames++ == 0)
        norva::Logger::info("effects demo: first frame", static_cast<double>(plat::Clock::frame()));
    // Equality makes this a single report, once the effects have had some frames to emit; a
    // missing fountain counts as 0.
    if (m_frames == 60)
        norva::Logger::info("effects demo: live particles: pex",
                            fountain ? static_cast<double>(fountain->system()->liveCount()) : 0.0, "manager",
                            static_cast<double>(norva::TimelineFxManager::get().getParticlesUsage()));
}

void EffectsDemo::onDestroy()
{
    if (cursor)
        cursor->dispose();
    for (auto& e : shown)
        e->dispose();
    if (fountain)
        fountain->dispose();
    if (managed)
        managed->dispose();
    // The base teardown comes last, after the effects placed on the scene's layer are disposed.
    norva::Scene::onDestroy();
}

} // namespace velkin
