#include "HammerRig.h"
#include "norva/event/hammer/Hammer.h"
#include "norva/event/hammer/utils.h"
#include "norva/manager/InputManager.h"
#include "support/Services.h"

#include <cmath>
#include <gtest/gtest.h>

using hammer_test::Rig;
using namespace norva;
using namespace norva::hammer;

namespace {

std::vector<TouchPoint> pts(std::initializer_list<std::pair<double, double>> xy)
{
    std::vector<TouchPoint> out;
    for (auto [x, y] : xy)
        out.push_back({x, y, 0});
    return out;
}

} // namespace

TEST(HammerUtils, Geometry)
{
    EXPECT_EQ(utils::getCenter(pts({{0, 0}, {10, 4}, {100, 0}})), (Point{50, 2})) << "bounding box, not mean";
    EXPECT_EQ(utils::getCenter({}), (Point{0, 0}));

    struct Dir {
        Point a, b;
        const char* dir;
    };
    for (const Dir& d :
         {Dir{{0, 0}, {0, 0}, "right"}, Dir{{0, 0}, {5, 5}, "right"}, Dir{{0, 0}, {-5, 5}, "left"},
          Dir{{0, 0}, {3, -5}, "up"}, Dir{{0, 0}, {-3, 5}, "down"}}) {
        EXPECT_STREQ(utils::getDirection(d.a, d.b), d.dir) << d.b.x << "," << d.b.y;
    }
    EXPECT_TRUE(utils::isVertical("up"));
    EXPECT_FALSE(utils::isVertical("left"));
    EXPECT_DOUBLE_EQ(utils::getAngle({0, 0}, {0, 10}), 90) << "y down: a positive angle turns clockwise";
    EXPECT_DOUBLE_EQ(utils::getDistance({0, 0}, {3, 4}), 5);

    EXPECT_DOUBLE_EQ(utils::getScale(pts({{0, 0}, {10, 0}}), pts({{0, 0}, {25, 0}})), 2.5);
    EXPECT_EQ(utils::getScale(pts({{0, 0}}), pts({{0, 0}, {25, 0}})), 1);
    EXPECT_EQ(utils::getScale(pts({{5, 5}, {5, 5}}), pts({{0, 0}, {25, 0}})), 1) << "coincident start points";
    EXPECT_DOUBLE_EQ(utils::getRotation(pts({{10, 0}, {0, 0}}), pts({{0, 10}, {0, 0}})), 90);
    EXPECT_EQ(utils::getRotation(pts({{10, 0}}), pts({{0, 10}, {0, 0}})), 0);

    EXPECT_EQ(utils::getVelocity(0, 5, 5), (Point{0, 0}));
    EXPECT_EQ(utils::getVelocity(0.5, -5, 2), (Point{10, 4}));
}

TEST(HammerUtils, ExtendAndEach)
{
    auto dest = Table::record({{"a", 1}, {"b", 2}});
    utils::extend(*dest, *Table::record({{"b", 20}, {"c", 30}}), true);
    EXPECT_EQ(dest->number("b"), 2);
    EXPECT_EQ(dest->number("c"), 30);
    utils::extend(*dest, *Table::record({{"b", 20}}), false);
    EXPECT_EQ(dest->number("b"), 20);

    int visits = 0;
    utils::each(*Table::list({1, 2, 3}), [&](const Value& v, const Value&) {
        ++visits;
        return v.asNumber() < 2;
    });
    EXPECT_EQ(visits, 2);
}

TEST(Hammer, OptionsOverlayTheDetectorsDefaults)
{
    Rig plain;
    Rig quick(Table::record({{"hold_timeout", 0.25}}));
    const Table& defaults = *plain.hammer->defaults;
    EXPECT_EQ(defaults.number("drag_min_distance"), 10);
    EXPECT_EQ(defaults.number("doubletap_interval"), 0.3);
    EXPECT_TRUE(defaults.boolean("hold")) << "each detector is switched on by its own name";
    EXPECT_TRUE(defaults.boolean("release"));
    EXPECT_EQ(quick.hammer->numberOption("hold_timeout"), 0.25);
    defaults.forEachKeyed([&](const Value& key, const Value& value) {
        if (key.asString() != "hold_timeout") {
            EXPECT_EQ(quick.hammer->option(key.asString()), value) << key.asString();
        }
    });

    std::vector<std::string> order;
    for (const Gesture* g : plain.hammer->mDetection.gestures)
        order.push_back(g->name);
    EXPECT_EQ(order,
              (std::vector<std::string>{"touch", "hold", "swipe", "transform", "drag", "tap", "release"}));
}

TEST(Hammer, StillPressRecord)
{
    Rig r;
    r.t.wait(3);
    r.t.down(7, 120, 80);
    ASSERT_EQ(r.seen, (std::vector<std::string>{"touch"}));
    auto ev = r.data[0];
    EXPECT_EQ(r.targets[0], r.element);
    EXPECT_EQ(ev->target.lock(), r.element);
    EXPECT_EQ(ev->eventType, "touchDown");
    EXPECT_EQ(ev->pointerType, "touch");
    EXPECT_EQ(ev->center, (Point{120, 80}));
    EXPECT_DOUBLE_EQ(ev->timeStamp, 3 * plat::Clock::STEP);
    ASSERT_EQ(ev->touches.size(), 1u);
    EXPECT_EQ(ev->touches[0].idx, 7);
    EXPECT_EQ(ev->distance, 0);
    EXPECT_EQ(ev->direction, "right");
    EXPECT_EQ(ev->scale, 1);
    EXPECT_EQ(ev->rotation, 0);
    EXPECT_EQ(ev->velocityX, 0);
    EXPECT_EQ(ev->velocityY, 0);
    EXPECT_FALSE(ev->interimAngle);
    EXPECT_FALSE(ev->interimDirection);
    ASSERT_TRUE(ev->startEvent);
    EXPECT_NE(ev->startEvent, ev) << "the start record is a copy";

    r.t.wait(2);
    r.t.move(7, 120, 85);
    auto step = r.hammer->mDetection.current->lastEvent;
    ASSERT_TRUE(step);
    EXPECT_DOUBLE_EQ(*step->interimAngle, 90);
    EXPECT_EQ(*step->interimDirection, "down");
    EXPECT_DOUBLE_EQ(step->deltaTime, 2 * plat::Clock::STEP);
    EXPECT_DOUBLE_EQ(step->velocityY, 5 / (2 * plat::Clock::STEP));
}

TEST(Hammer, TouchProcessorEventsMeasureInWindowCoordinates)
{
    Rig r;
    r.t.useLayerCoordinates(2);
    r.t.down(1, 300, 200);
    r.t.wait(5);
    r.t.up(1);
    ASSERT_EQ(r.log(), "touch tap release");
    EXPECT_EQ(r.data[0]->center, (Point{300, 200}));
}

TEST(Hammer, FingersJoiningAndLeavingASequence)
{
    Rig r;
    r.t.down(1, 100, 100);
    r.t.down(2, 200, 100);
    EXPECT_EQ(r.log(), "touch") << "a second finger starts nothing";
    auto& det = r.hammer->mDetection;
    EXPECT_EQ(det.current->startEvent->touches.size(), 1u);

    r.t.wait(2);
    r.t.move(2, 220, 100);
    auto step = det.current->lastEvent;
    ASSERT_EQ(step->touches.size(), 2u);
    EXPECT_EQ(step->scale, 1) << "the start points are copied from this record";
    ASSERT_EQ(det.current->startEvent->touches.size(), 2u);
    EXPECT_EQ(det.current->startEvent->touches[1].x, 220);
    EXPECT_EQ(det.current->startEvent->center, (Point{100, 100})) << "the start centre stays";

    r.t.wait(2);
    r.t.up(2);
    ASSERT_TRUE(det.current) << "a lift with a finger left is a step of the sequence";
    EXPECT_EQ(det.current->lastEvent->eventType, "touchMove");
    EXPECT_EQ(det.current->lastEvent->touches.size(), 1u);
    r.t.up(1);
    EXPECT_FALSE(det.current);
    ASSERT_TRUE(det.previous);
    EXPECT_EQ(det.previous->lastEvent->eventType, "touchUp");
    EXPECT_EQ(det.previous->lastEvent->touches.size(), 1u);

    r.seen.clear();
    r.t.wait(30);
    r.t.down(1, 50, 50);
    EXPECT_EQ(r.log(), "touch") << "the next press starts a new sequence";
}

TEST(Hammer, LiftedFingerCountsWhereItWasLifted)
{
    Rig r;
    r.t.down(1, 100, 100);
    r.t.wait(2);
    r.t.up(1, 100, 130);
    ASSERT_EQ(r.last("release")->center, (Point{100, 130}));
}

TEST(Hammer, DisablingLetsTheRunningSequenceFinish)
{
    Rig r;
    r.t.down(1, 100, 100);
    r.t.wait(2);
    r.t.move(1, 120, 100);
    r.hammer->enable(false);
    r.t.wait(2);
    r.t.move(1, 140, 100);
    r.t.wait(2);
    r.t.up(1);
    EXPECT_EQ(r.log(), "touch dragstart drag dragright drag dragright dragend release");
    r.seen.clear();
    r.t.wait(30);
    r.t.down(1, 100, 100);
    r.t.wait(40);
    r.t.up(1);
    EXPECT_EQ(r.log(), "");
    r.hammer->enable(true);
    r.t.down(1, 100, 100);
    EXPECT_EQ(r.log(), "touch");
}

TEST(Hammer, OnOffAndDispose)
{
    Rig r;
    r.hammer->off(hammer_test::ALL_GESTURES, r.recorder);
    EXPECT_TRUE(r.hammer->eventHandler_.empty());
    std::vector<std::string> got;
    EventCallback handler([&](Event& e) { got.push_back(e.type); });
    r.hammer->on("drag release", handler);
    r.hammer->on("drag", handler);
    EXPECT_EQ(r.hammer->eventHandler_.size(), 3u) << "noted twice, bound once";
    r.hammer->off("drag", handler);
    r.t.down(1, 100, 100);
    r.t.wait(2);
    r.t.move(1, 130, 100);
    r.t.wait(2);
    r.t.up(1);
    EXPECT_EQ(got, (std::vector<std::string>{"release"}));

    r.hammer->trigger("drag");
    EXPECT_EQ(got, (std::vector<std::string>{"release"}));
    r.hammer->trigger("release");
    EXPECT_EQ(got.size(), 2u) << "trigger dispatches on the bound object";

    r.hammer->dispose();
    EXPECT_TRUE(r.hammer->eventHandler_.empty());
    EXPECT_EQ(r.element->listenerCount(), 0u) << "none of the recogniser's listeners is left";
    r.t.down(1, 100, 100);
    r.t.up(1);
    r.hammer->trigger("release");
    EXPECT_EQ(got.size(), 2u);
}

TEST(Hammer, DroppedRecogniserUnbindsItself)
{
    auto element = std::make_shared<EventDispatcher>();
    testing_support::ActionRootScope actions;
    testing_support::TouchScript t(element);
    {
        auto h = Hammer::create(element);
        EXPECT_EQ(element->listenerCount(), 4u);
        t.down(1, 10, 10);
    }
    EXPECT_EQ(element->listenerCount(), 0u);
    t.wait(40);
    t.up(1);
}

TEST(Hammer, PendingHoldDiesWithItsRecogniser)
{
    // Disposed, then a new recogniser on the same object: the old time-out must not reach it.
    Rig r;
    r.t.down(1, 100, 100);
    r.t.wait(10);
    r.hammer->dispose();
    auto fresh = Hammer::create(r.element);
    std::vector<std::string> got;
    fresh->on("hold touch", EventCallback([&](Event& e) { got.push_back(e.type); }));
    r.t.wait(25);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(r.log(), "touch");

    // Dropped without dispose while its time-out runs.
    Rig d;
    d.t.down(1, 100, 100);
    d.hammer.reset();
    d.t.wait(40);
    EXPECT_EQ(d.log(), "touch");
}

TEST(Hammer, ListenerMayDisposeTheRecogniserMidStep)
{
    Rig r;
    r.hammer->on("dragstart", EventCallback([&](Event&) {
                     r.hammer->dispose();
                     r.hammer.reset();
                 }));
    r.t.down(1, 100, 100);
    r.t.wait(2);
    r.t.move(1, 130, 100);
    r.t.wait(2);
    r.t.up(1);
    EXPECT_EQ(r.log(), "touch dragstart") << "the rest of the step reaches no listener";
}

TEST(Hammer, CancelEndsTheSequenceWithOnlyItsDragEnd)
{
    Rig r;
    r.t.down(1, 100, 100);
    r.t.wait(2);
    r.t.move(1, 130, 100);
    r.t.wait(2);
    r.t.cancel(1);
    EXPECT_EQ(r.log(), "touch dragstart drag dragright dragend");
    EXPECT_FALSE(r.hammer->mDetection.current);
    r.t.wait(30);
    EXPECT_EQ(r.log(), "touch dragstart drag dragright dragend");

    r.seen.clear();
    r.t.down(1, 100, 100);
    r.t.wait(3);
    r.t.cancel(1);
    r.t.wait(40);
    EXPECT_EQ(r.log(), "touch") << "a cancelled press is no tap, hold or release";

    r.seen.clear();
    r.t.down(1, 100, 100);
    r.t.wait(3);
    r.t.up(1);
    EXPECT_EQ(r.log(), "touch tap release");
}

TEST(Hammer, CancelEndsATransform)
{
    Rig r;
    r.t.down(1, 100, 100);
    r.t.down(2, 120, 100);
    r.t.wait(2);
    r.t.move(2, 120, 100);
    r.t.wait(2);
    r.t.move(2, 150, 100);
    r.t.cancel(2);
    EXPECT_EQ(r.log(), "touch transformstart transform pinch pinchout transformend");
    r.t.wait(2);
    r.t.move(1, 130, 100);
    r.t.up(1);
    EXPECT_EQ(r.log(), "touch transformstart transform pinch pinchout transformend");
}

TEST(Hammer, LostLiftDoesNotBlockTheNextPress)
{
    struct Case {
        const char* name;
        bool dragging;
        const char* expected;
    };
    for (const Case& c : {Case{"a lost lift of a press", false, "touch hold | touch tap release"},
                          Case{"a lost lift of a drag", true,
                               "touch dragstart drag dragright | dragend touch tap release"}}) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.t.down(1, 100, 100);
        r.t.wait(2);
        if (c.dragging)
            r.t.move(1, 130, 100);
        r.t.lostUp(1);
        r.t.wait(40);
        r.mark("|");
        r.t.down(1, 300, 300);
        r.t.wait(3);
        r.t.up(1);
        EXPECT_EQ(r.log(), c.expected);
    }
}

TEST(Hammer, FilteredLiftOfTheInputManager)
{
    testing_support::renewService("InputManager");
    auto input = InputManager::get().sharedAs<EventDispatcher>();
    ASSERT_TRUE(input);
    testing_support::ActionRootScope actions;
    testing_support::TouchScript clock(std::make_shared<EventDispatcher>());
    auto h = Hammer::create(input);
    std::vector<std::string> got;
    h->on(hammer_test::ALL_GESTURES, EventCallback([&](Event& e) { got.push_back(e.type); }));

    InputManager::get().setTouchFilter({Event::TOUCH_UP});
    InputManager::get().onTouch(plat::TouchPhase::Down, 1, 10, 10, 1);
    clock.wait(3);
    InputManager::get().onTouch(plat::TouchPhase::Up, 1, 10, 10, 1);
    InputManager::get().setTouchFilter({});
    clock.wait(40);
    InputManager::get().onTouch(plat::TouchPhase::Down, 1, 10, 10, 1);
    clock.wait(3);
    InputManager::get().onTouch(plat::TouchPhase::Up, 1, 10, 10, 1);
    EXPECT_EQ(got, (std::vector<std::string>{"touch", "hold", "touch", "tap", "release"}));
    h->dispose();
    testing_support::renewService("InputManager");
}
