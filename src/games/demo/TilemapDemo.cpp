/*
 * Loads the same tile map once per listed encoding and logs whether each copy holds the same tiles
 * as the first that loaded. The copy in the shown encoding goes into a map view, and a small
 * physics world is set up beside it. After onCreate, onEnterFrame drives everything: it requests
 * the player's next cell, updates the view, then steps the physics. playerAfter works out the same
 * walk by arithmetic alone, so it needs no running scene.
 */
#include "games/demo/TilemapDemo.h"

#include "norva/display/Sprite.h"
#include "norva/tmx/TMXMapLoader.h"
#include "norva/util/Logger.h"
#include "platform/Clock.h"

#include <algorithm>

namespace velkin {

using namespace tilemapdemo;

namespace {

const char* directionOf(const RouteStep& s)
{
    // Horizontal movement is tested first, so dy counts only when dx is 0. The route step {0, -1,
    // 1} therefore gives up.
    if (s.dx > 0)
        return norva::RPGSprite::DIR_RIGHT;
    if (s.dx < 0)
        return norva::RPGSprite::DIR_LEFT;
    return s.dy > 0 ? norva::RPGSprite::DIR_DOWN : norva::RPGSprite::DIR_UP;
}

std::shared_ptr<norva::Sprite> boxSprite(const char* file, const std::shared_ptr<norva::Layer>& layer)
{
    auto s = norva::Sprite::create(norva::Table::record({{"texture", std::string(DIRECTORY) + file}}));
    s->setLayer(layer);
    return s;
}

} // namespace

std::pair<double, double> TilemapDemo::playerAfter(int frames)
{
    // Cells count from 1 and pixels from 0: start cell (16, 10) has its corner at (480, 288).
    double x = (PLAYER_X - 1) * CELL, y = (PLAYER_Y - 1) * CELL;
    for (const RouteStep& s : ROUTE)
        for (int c = 0; c < s.cells && frames > 0; ++c) {
            // A partly walked cell counts for its frames only: after 20 frames x is 480 + 32 + 8 =
            // 520. Once the route's 23 cells (368 frames) are used up, the position stays at its
            // end, (1184, 256).
            const int f = std::min(frames, STEP_FRAMES);
            x += s.dx * 2.0 * f;
            y += s.dy * 2.0 * f;
            frames -= f;
        }
    return {x, y};
}

void TilemapDemo::onCreate(const norva::Params& params)
{
    norva::Scene::onCreate(params);
    std::shared_ptr<norva::TMXMap> shown, first;
    for (const char* encoding : ENCODINGS) {
        const std::string path = std::string(DIRECTORY) + "map_" + encoding + ".tmx";
        auto map = norva::TMXMapLoader::create()->loadFile(path);
        if (!map) {
            norva::Logger::error("tilemap demo:", path, "did not load");
            continue;
        }
        if (!first)
            first = map;
        // The sizes are compared first because this form of std::equal takes its length from the
        // first range and would read past a shorter second one.
        const bool same = map->layers.size() == first->layers.size() &&
                          std::equal(map->layers.begin(), map->layers.end(), first->layers.begin(),
                                     [](const auto& a, const auto& b) { return a->tiles == b->tiles; });
        norva::Logger::info("tilemap demo:", path, same ? "gives the same gids" : "gives OTHER gids");
        if (std::string_view(encoding) == SHOWN_ENCODING)
            shown = map;
    }
    // Leaving here also skips the physics setup, so view and world both stay null and the
    // per-frame code has to test them.
    if (!shown)
        return;
    view = norva::RPGMapView::create(DIRECTORY);
    view->loadMap(shown);
    view->setScene(std::static_pointer_cast<norva::Scene>(shared_from_this()));
    if (auto player = view->focusObject)
        player->addEventListener(norva::RPGSprite::EVENT_MOVE_ON_TILE, [](norva::Event& e) {
            norva::Logger::info("tilemap demo: the player stepped on event tile", e.field("gid"));
        });

    physicsLayer = norva::Layer::create();
    physicsLayer->setPriority(10);
    addChild(physicsLayer);
    auto floor = boxSprite("floor.png", physicsLayer);
    floor->setPos(FLOOR_X0, FLOOR_Y);
    pictures.push_back(floor);
    world = norva::PhysicsWorld::create();
    const double mid = (FLOOR_X0 + FLOOR_X1) / 2;
    // Listed left to right: the chain holds what falls on it from above.
    world->addBody("static")->addEdges({FLOOR_X0, FLOOR_Y, mid, FLOOR_Y, FLOOR_X1, FLOOR_Y});
    for (double x : RECT_BOX_X)
        if (auto body = world->createRect(x, DROP_Y, BOX, BOX)) {
            // The rectangle runs from the body's origin: so does its picture.
            auto s = boxSprite("box.png", physicsLayer);
            s->setParent(body);
            s->setPos(0, 0);
            pictures.push_back(s);
        }
    // These bodies are placed by their centre, hence the half box: 420 + 16 = 436 puts their top
    // edges level with the boxes above.
    for (double x : PROP_BOX_X)
        if (auto body = world->createBodyFromProp(boxSprite("prop_box.png", physicsLayer), "dynamic"))
            body->setPos(x, DROP_Y + BOX / 2);
}

void TilemapDemo::startNextStep()
{
    auto player = view ? view->focusObject : nullptr;
    if (!player || player->isMoving() || m_routeStep >= ROUTE.size())
        return;
    const RouteStep& s = ROUTE[m_routeStep];
    // A refused move leaves the counters alone, so the same cell is tried again on the next frame.
    if (!player->moveMapLoc(directionOf(s)))
        return;
    // Only accepted moves count: the tenth one of the first step sets the cell count back to 0 and
    // goes on to the second step.
    if (++m_routeCell >= s.cells) {
        m_routeCell = 0;
        ++m_routeStep;
    }
}

void TilemapDemo::onEnterFrame()
{
    if (m_frames++ == 0)
        norva::Logger::info("tilemap demo: first frame", static_cast<double>(plat::Clock::frame()));
    startNextStep();
    if (view)
        view->onEnterFrame();
    // The step is a constant, not measured time, which keeps the fall the same from run to run.
    if (world)
        world->step(plat::Clock::STEP);
}

} // namespace velkin
