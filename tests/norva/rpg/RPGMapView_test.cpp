/*
 * Loads small 8 × 8 maps built as TMX text and checks how characters step from cell to cell, what
 * blocks them, which events they send, how the camera follows and how move logic is chosen. view()
 * writes the text, loads it and hands it to an RPGMapView, whose focusObject is the character
 * named Player. Tests then ask for a step and drive it frame by frame, either on the sprite
 * through frames() or on the whole view through onEnterFrame(). Cell coordinates count from 1, and
 * a step has to end before the next can begin.
 */
#include "norva/rpg/RPGMapView.h"
#include "norva/rpg/move/RPGRandomMove.h"
#include "norva/tmx/TMXMapLoader.h"
#include "platform/Layer.h"
#include "platform/Random.h"
#include "support/DisplayFixture.h"
#include "tilemapdemo/TmxWriter.h"

#include <gtest/gtest.h>

using namespace norva;
using tmxwriter::Encoding;

namespace {

// A map of 32-px cells (or 32 × 16) with a 3 × 4 character sheet of 32-px tiles (gids 1-12),
// a 64-px sheet for big characters (gids 21-24), hidden "Collision" and "Event" layers.
class RPGTest : public testing_support::DisplayFixture {
protected:
    RPGTest()
    {
        // The paths carry the "rpg/" folder that view() passes to RPGMapView::create, while the
        // map text names just char.png and big.png. The sizes fix the gid ranges: 96 / 32 by 128 /
        // 32 gives 12 tiles, 128 / 64 by 128 / 64 gives 4.
        addImage("rpg/char.png", 96, 128);
        addImage("rpg/big.png", 128, 128);
    }
    // The collision and event lists hold one gid per cell, row by row. Left empty, they give
    // layers whose missing cells read 0, so nothing blocks and no tile event is sent.
    std::shared_ptr<RPGMapView> view(const std::string& objects,
                                     const std::vector<std::uint32_t>& collision = {},
                                     const std::vector<std::uint32_t>& events = {}, int cellH = 32)
    {
        std::string text = tmxwriter::mapText(
            8, 8,
            "<tileset firstgid=\"1\" name=\"char\" tilewidth=\"32\" tileheight=\"32\"><image "
            "source=\"char.png\"/>"
            "</tileset><tileset firstgid=\"21\" name=\"big\" tilewidth=\"64\" tileheight=\"64\">"
            "<image source=\"big.png\"/></tileset>"
            "<layer name=\"Ground\" width=\"8\" height=\"8\">" +
                tmxwriter::dataElement(std::vector<std::uint32_t>(64, 2), Encoding::Csv) +
                "</layer><layer name=\"Collision\" width=\"8\" height=\"8\" visible=\"0\">" +
                tmxwriter::dataElement(collision, Encoding::Csv) +
                "</layer><layer name=\"Event\" width=\"8\" height=\"8\" visible=\"0\">" +
                tmxwriter::dataElement(events, Encoding::Csv) + "</layer><objectgroup name=\"chars\">" +
                objects + "</objectgroup>");
        // find() stops at the first match, so one attribute changes and the tilesets further on
        // keep their 32-px tiles. The 15 is the length of the searched text with its quotes.
        if (cellH != 32)
            text.replace(text.find("tileheight=\"32\""), 15, "tileheight=\"" + std::to_string(cellH) + "\"");
        auto map = TMXMapLoader::create()->loadString(text);
        EXPECT_TRUE(map);
        auto v = RPGMapView::create("rpg/");
        v->loadMap(map);
        // Set after loadMap, so the camera keeps the place worked out for the larger default view
        // until the next frame. The camera test relies on this order.
        v->setViewSize(128, 128);
        return v;
    }
    // An object whose top-left corner is at cell (x, y) of 32-px cells.
    static std::string object(const std::string& name, int x, int y, int gid = 2,
                              const std::string& props = "", int size = 32)
    {
        // For an object with a gid, y is the bottom edge, hence the added size. A 64-px object at
        // cell (3, 3) gets x = 64 and y = 128, which puts its top at 64, the start of row 3.
        return "<object name=\"" + name + "\" type=\"npc\" x=\"" + std::to_string((x - 1) * 32) + "\" y=\"" +
               std::to_string((y - 1) * 32 + size) + "\" gid=\"" + std::to_string(gid) + "\"><properties>" +
               props + "</properties></object>";
    }
    static std::vector<std::uint32_t> cells(std::initializer_list<std::pair<int, int>> at)
    {
        // Eight cells to a row: (6, 3) becomes index 2 * 8 + 5 = 21. Both coordinates have to lie
        // in 1..8.
        std::vector<std::uint32_t> out(64, 0);
        for (auto [x, y] : at)
            out[static_cast<std::size_t>((y - 1) * 8 + x - 1)] = 1;
        return out;
    }
    // Counts the moveStep() calls until the sprite stands still. The cap turns a step that never
    // ends into a wrong count instead of a hanging test.
    static int frames(RPGSprite& s)
    {
        int n = 0;
        while (s.isMoving() && n < 1000) {
            s.moveStep();
            ++n;
        }
        return n;
    }
};

} // namespace

TEST_F(RPGTest, AStepLastsTheCellSizeOverTheSpeedAndEndsOnItsCell)
{
    struct Case {
        int cellH;
        double speed;
        const char* direction;
        int frames;
        double dx, dy;
    };
    // The frame count is the cell size along the direction divided by the speed, rounded up. 32 /
    // 3 gives 11 frames, and the last one is cut short so that the sprite lands on 32, not 33.
    // Speed 64 takes one frame and doesn't overshoot either.
    const Case cases[] = {
        {32, 2, "right", 16, 32, 0}, {32, 2, "up", 16, 0, -32},   {16, 2, "down", 8, 0, 16},
        {16, 2, "left", 16, -32, 0}, {32, 3, "right", 11, 32, 0}, {32, 64, "down", 1, 0, 32},
    };
    for (const Case& c : cases) {
        auto v = view(object("Player", 4, 4), {}, {}, c.cellH);
        auto p = v->focusObject;
        ASSERT_TRUE(p);
        EXPECT_EQ(p->mapType, Value("npc"));
        p->moveSpeed = c.speed;
        const double x0 = p->getLeft(), y0 = p->getTop();
        ASSERT_TRUE(p->moveMapLoc(c.direction)) << c.direction;
        EXPECT_FALSE(p->moveMapLoc(c.direction)) << "a second request while stepping";
        EXPECT_EQ(frames(*p), c.frames) << c.cellH << c.direction << c.speed;
        EXPECT_EQ(p->getLeft() - x0, c.dx);
        EXPECT_EQ(p->getTop() - y0, c.dy);
    }
}

TEST_F(RPGTest, AStepOfNoSpeedOrOfEndlessFramesIsRefused)
{
    auto v = view(object("Player", 4, 4));
    auto p = v->focusObject;
    // 1e-9 would need 32 billion frames, and infinity would need none. NaN compares false with
    // everything, so a plain test for speed <= 0 would let it through.
    for (double speed : {0.0, -2.0, 1e-9, static_cast<double>(NAN), static_cast<double>(INFINITY)}) {
        p->moveSpeed = speed;
        EXPECT_FALSE(p->moveMapRight()) << speed;
        EXPECT_FALSE(p->isMoving()) << speed;
    }
    EXPECT_TRUE(log.contains("no step with speed"));
}

TEST_F(RPGTest, StepsAreBlockedByCollisionCellsAndOtherObjectsNeverBySelf)
{
    // A 2 × 2 character covering cells (3..4, 3..4); walls at (6, 3) and (3, 1), another at (3, 5).
    auto v = view(object("Big", 3, 3, 21, "", 64) + object("Other", 3, 5), cells({{6, 3}, {3, 1}}));
    auto big = std::dynamic_pointer_cast<RPGSprite>(v->findObjectByName("Big"));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->getMapSize(), (std::pair<long long, long long>{2, 2}));
    EXPECT_EQ(big->getMapLoc(), (std::pair<long long, long long>{3, 3}));
    struct Case {
        long long x, y;
        bool blocked;
    };
    // x and y are the top-left cell of the 2 × 2 area. (5, 3) covers columns 5 and 6 and so
    // reaches a wall; (2, 4) covers rows 4 and 5 and so reaches Other.
    const Case cases[] = {
        {4, 3, false},  {3, 2, false}, // overlapping only itself
        {5, 3, true},                  // (6, 3) is a wall
        {3, 0, true},                  // (3, 1) is a wall
        {2, 4, true},                  // (3, 5) holds the other character
        {1, 1, false},  {7, 7, false},
        {-3, 3, false}, {8, 8, false}, // cells outside the collision layer never block
    };
    for (const Case& c : cases)
        EXPECT_EQ(v->collisionWith(*big, c.x, c.y, 2, 2), c.blocked) << c.x << "," << c.y;
    EXPECT_EQ(v->findObjectByMapPosition(4, 4), big);
    EXPECT_EQ(v->findObjectsByMapPosition(3, 5).size(), 1u);
    EXPECT_TRUE(v->findObjectsByMapPosition(5, 5).empty());

    std::vector<std::pair<double, double>> hits;
    big->addEventListener(Event::MOVE_COLLISION, [&](Event& e) {
        hits.emplace_back(e.field("collisionMapX").asNumber(), e.field("collisionMapY").asNumber());
    });
    EXPECT_FALSE(big->moveMapDown());
    EXPECT_EQ(big->currentDirection, "down") << "a blocked step still turns the character";
    EXPECT_TRUE(big->isCurrentAnim("walkDown"));
    EXPECT_FALSE(big->isMoving());
    EXPECT_TRUE(big->moveMapRight());
    // The step has to run out first: a sprite still moving refuses the next request whatever lies
    // ahead, and the wall would not be what stopped it.
    EXPECT_EQ(frames(*big), 16);
    EXPECT_FALSE(big->moveMapRight());
    // The event gives the refused target cell, not the obstacle: down from (3, 3) reports (3, 4)
    // though Other stands at (3, 5), and right from (4, 3) reports (5, 3) though the wall is at
    // (6, 3).
    EXPECT_EQ(hits, (std::vector<std::pair<double, double>>{{3, 4}, {5, 3}}));
    EXPECT_EQ(big->getMapLoc(), (std::pair<long long, long long>{4, 3}));
}

TEST_F(RPGTest, MoveFinishedComesBeforeMoveOnTile)
{
    auto v = view(object("Player", 2, 2), {}, cells({{3, 2}}));
    auto p = v->focusObject;
    std::vector<std::string> order;
    p->addEventListener(Event::MOVE_STARTED, [&](Event&) { order.push_back("started"); });
    p->addEventListener(Event::MOVE_FINISHED, [&](Event&) { order.push_back("finished"); });
    ASSERT_TRUE(p->moveMapRight());
    frames(*p);
    EXPECT_EQ(order, (std::vector<std::string>{"started", "finished"}))
        << "no moveOnTile listener: nothing more";
    p->addEventListener(RPGSprite::EVENT_MOVE_ON_TILE, [&](Event& e) {
        order.push_back("onTile " + toText(e.field("gid")) + " " + toText(e.field("tileNo")));
    });
    order.clear();
    // Back on (2, 2) the event cell is 0, so this step adds no tile event. The step right lands on
    // gid 1 at (3, 2) again and does.
    ASSERT_TRUE(p->moveMapLeft());
    frames(*p);
    ASSERT_TRUE(p->moveMapRight());
    frames(*p);
    EXPECT_EQ(order, (std::vector<std::string>{"started", "finished", "started", "finished", "onTile 1 1"}));
}

TEST_F(RPGTest, TheCameraFollowsThePlayerUnlessSwitchedOff)
{
    auto v = view(object("Player", 5, 5));
    EXPECT_EQ(v->camera->getLoc()[0], 256 - 960)
        << "loadMap centred in the 960-point view: clamped to the right edge";
    v->onEnterFrame();
    // Centre (144, 144) in a 128 view: 80, 80.
    EXPECT_EQ(v->camera->getLoc()[0], 80);
    EXPECT_EQ(v->camera->getLoc()[1], 80);
    v->focusObject->moveMapRight();
    for (int i = 0; i < 16; ++i)
        v->onEnterFrame();
    // The sprite now spans 160..192, so its centre 176 less half the view, 64, gives 112.
    // onEnterFrame() both advances the step and moves the camera.
    EXPECT_EQ(v->camera->getLoc()[0], 112);
    v->focusObject->moveMapRight();
    for (int i = 0; i < 16; ++i)
        v->onEnterFrame();
    // Centre 208 would ask for 144, but the limit is 256 - 128 = 128.
    EXPECT_EQ(v->camera->getLoc()[0], 128) << "clamped at the map's edge";
    v->cameraToFocusObjectEnabled = false;
    v->scrollCamera(0, 0);
    v->onEnterFrame();
    EXPECT_EQ(v->camera->getLoc()[0], 0);

    auto none = view(object("Walker", 5, 5));
    none->scrollCamera(7, 7);
    none->onEnterFrame();
    EXPECT_FALSE(none->focusObject);
    EXPECT_EQ(none->camera->getLoc()[0], 7);
}

TEST_F(RPGTest, MoveTypesMakeTheirLogic)
{
    // The moveType property picks the logic by name. A name that gives no logic leaves moveLogic
    // null, and the object is still created.
    auto v = view(object("a", 1, 1, 2, "<property name=\"moveType\" value=\"randomMove\"/>") +
                  object("b", 3, 1, 2, "<property name=\"moveType\" value=\"noneMove\"/>") +
                  object("c", 5, 1, 2, "<property name=\"moveType\" value=\"flyMove\"/>"));
    auto a = std::dynamic_pointer_cast<RPGSprite>(v->findObjectByName("a"));
    EXPECT_TRUE(std::dynamic_pointer_cast<RPGRandomMove>(a->moveLogic));
    EXPECT_EQ(a->moveLogic->getTarget(), a);
    for (const char* name : {"b", "c"}) {
        auto s = std::dynamic_pointer_cast<RPGSprite>(v->findObjectByName(name));
        EXPECT_FALSE(s->moveLogic) << name;
    }
    EXPECT_EQ(a->getSheetAnim("walkDown") != nullptr, true);
    RPGMoveFactory f;
    EXPECT_FALSE(f.createMove("", nullptr));
    EXPECT_FALSE(f.createMove("randomMove", Table::make())) << "no target";
    EXPECT_TRUE(log.contains("needs a target"));
    EXPECT_FALSE(RPGMove::create(nullptr));
    EXPECT_FALSE(RPGSprite::create(nullptr));
    EXPECT_TRUE(log.contains("needs its map view"));
}

TEST_F(RPGTest, RandomDrawsOfOneToFourStepLeftUpRightDown)
{
    auto v = view(object("w", 4, 4, 2, "<property name=\"moveType\" value=\"randomMove\"/>"));
    auto w = std::dynamic_pointer_cast<RPGSprite>(v->findObjectByName("w"));
    plat::random::seed(7);
    std::vector<long long> draws;
    for (int i = 0; i < 2000; ++i)
        draws.push_back(plat::random::range(1, 200));
    // The same seed replays the same numbers, so draws[i] is what the i-th onStep() sees. This
    // holds while onStep() takes exactly one number from 1..200 per call, even when it doesn't
    // move.
    plat::random::seed(7);
    const char* names[] = {"left", "up", "right", "down"};
    int steps = 0;
    for (long long d : draws) {
        w->moveLogic->onStep();
        if (d >= 1 && d <= 4) {
            ++steps;
            EXPECT_TRUE(w->isMoving()) << d;
            EXPECT_EQ(w->currentDirection, names[d - 1]) << d;
            // End the step by hand: stepping would ask the logic again.
            w->currentMoveCount = 0;
            // Back to the middle, so that repeated draws can't carry the sprite to the map's edge.
            w->setMapLoc(4, 4);
        } else {
            EXPECT_FALSE(w->isMoving()) << d;
        }
    }
    // Four values in 200 make a step, so 2000 draws give about 40; the bounds leave wide room on
    // both sides.
    EXPECT_GT(steps, 15);
    EXPECT_LT(steps, 80) << "about one step in 50 draws";
}
