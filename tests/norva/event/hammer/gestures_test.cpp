/*
 * Plays scripted touches into a Rig and compares the gesture names it logged, joined by spaces,
 * with an expected string. A wait counts frames of 1/60 s, so 15 frames are 0.25 s and 30 are 0.5
 * s. The table cases share a few finger scripts and run on a fresh Rig each, because an earlier
 * tap can turn the next one into a double tap. The later tests look at the records behind the
 * gestures, or repeat one timing from different start frames.
 */
#include "HammerRig.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

using hammer_test::Rig;
using norva::Table;

namespace {

// An empty options function gives the Rig a null in place of parameters, while script is called
// unconditionally and must be set. The expected text is matched whole, so order, repeats and
// absent gestures all count.
struct Case {
    const char* name;
    std::function<norva::Params()> options;
    std::function<void(Rig&)> script;
    const char* expected;
};

// Lasts 5 frames, inside the 0.25 s limit for a tap. Double taps are timed from lift to lift, so
// these frames add to the pause before a second tap.
void tap(Rig& r, double x = 100, double y = 100)
{
    r.t.down(1, x, y);
    r.t.wait(5);
    r.t.up(1);
}

// The first move, 5 units, stays below the 10 that start a drag; the second, 12 units, passes it.
// The finger rests for 2 frames before the lift, so no swipe joins the log.
void dragRight(Rig& r)
{
    r.t.down(1, 100, 100);
    r.t.wait(2);
    r.t.move(1, 105, 100);
    r.t.wait(2);
    r.t.move(1, 112, 100);
    r.t.wait(2);
    r.t.move(1, 130, 100);
    r.t.wait(2);
    r.t.up(1);
}

// The drag start moves 10 units from the press, from y 200 to 190. At (140, 160) the travel from
// there is 40 across and 30 up, so right wins; from the press itself both would be 40.
void dragUpThenSideways(Rig& r)
{
    r.t.down(1, 100, 200);
    r.t.wait(2);
    r.t.move(1, 100, 185);
    r.t.wait(2);
    r.t.move(1, 100, 160);
    r.t.wait(2);
    r.t.move(1, 140, 160);
    r.t.wait(2);
    r.t.up(1);
}

// Leaves both fingers down; the caller has to lift them.
void twoFingers(Rig& r, double x1, double y1, double x2, double y2)
{
    r.t.down(1, x1, y1);
    r.t.down(2, x2, y2);
    r.t.wait(2);
    // The first move with both fingers is where the start points are taken.
    r.t.move(2, x2, y2);
    r.t.wait(2);
}

const double ROT = 10 * std::numbers::pi / 180;

void liftBoth(Rig& r)
{
    r.t.wait(2);
    r.t.up(2);
    r.t.wait(2);
    r.t.up(1);
}

const Case CASES[] = {
    {"a quick still press is a tap", nullptr,
     [](Rig& r) {
         r.t.down(1, 100, 100);
         r.t.wait(10);
         r.t.up(1);
     },
     "touch tap release"},
    {"a press longer than 0.25 s is no tap", nullptr,
     [](Rig& r) {
         r.t.down(1, 100, 100);
         r.t.wait(20);
         r.t.up(1);
     },
     "touch release"},
    {"a second quick tap is a double tap, and so is a third", nullptr,
     [](Rig& r) {
         tap(r);
         r.t.wait(5);
         tap(r);
         r.t.wait(5);
         tap(r);
     },
     "touch tap release touch doubletap tap release touch doubletap tap release"},
    {"a second tap lifted 0.33 s after the first is a plain tap", nullptr,
     [](Rig& r) {
         tap(r);
         // 15 frames of pause and 5 of press put the lifts 20 frames apart, past the 0.3 s limit.
         r.t.wait(15);
         tap(r);
     },
     "touch tap release touch tap release"},
    {"a second tap that moved 20 units is no double tap", nullptr,
     [](Rig& r) {
         tap(r);
         r.t.wait(2);
         r.t.down(1, 100, 100);
         r.t.wait(1);
         // The 20 units come with the lift and no move precedes it, so no drag starts. The lifts
         // are just 3 frames apart, which leaves the distance as the reason for a plain tap.
         r.t.up(1, 100, 120);
     },
     "touch tap release touch tap release"},
    {"without tap_always a double tap is no tap",
     [] {
         return Table::record({{"tap_always", false}});
     },
     [](Rig& r) {
         tap(r);
         r.t.wait(5);
         tap(r);
     },
     "touch tap release touch doubletap release"},
    {"the tap detector switched off",
     [] {
         return Table::record({{"tap", false}});
     },
     [](Rig& r) { tap(r); }, "touch release"},
    {"a still press holds at 0.5 s", nullptr,
     [](Rig& r) {
         r.t.down(1, 100, 100);
         r.t.wait(29);
         // The marks cut the log at frames 29 and 30, so the hold must fall on exactly the 30th
         // frame.
         r.mark("|");
         r.t.wait(1);
         r.mark("|");
         r.t.wait(10);
         r.t.up(1);
     },
     "touch | hold | release"},
    {"hold_timeout 0.25 holds at 0.25 s",
     [] {
         return Table::record({{"hold_timeout", 0.25}});
     },
     [](Rig& r) {
         r.t.down(1, 100, 100);
         r.t.wait(14);
         r.mark("|");
         r.t.wait(1);
         r.mark("|");
         r.t.wait(5);
         r.t.up(1);
     },
     "touch | hold | release"},
    {"moving more than 1 unit before the time-out gives no hold", nullptr,
     [](Rig& r) {
         r.t.down(1, 100, 100);
         r.t.wait(5);
         r.t.move(1, 102, 100);
         r.t.wait(40);
         r.t.up(1);
     },
     "touch release"},
    {"a drag claim cancels a pending hold even while its timer runs",
     [] {
         // With the limit raised to 50, the 15 unit move does not end the hold by itself; the drag
         // has to do it.
         return Table::record({{"hold_threshold", 50}});
     },
     [](Rig& r) {
         r.t.down(1, 100, 100);
         r.t.wait(2);
         r.t.move(1, 100, 115);
         r.t.wait(40);
         r.t.up(1);
     },
     "touch dragstart drag dragdown dragend release"},
    {"a drag starts at 10 units from the press and ends at the lift", nullptr, dragRight,
     "touch dragstart drag dragright drag dragright dragend release"},
    {"a short drag that stays near the moved start is also a tap", nullptr,
     [](Rig& r) {
         r.t.down(1, 100, 100);
         r.t.wait(2);
         // The start moves to x 110, so the lift is 5 units away from it and still counts as a
         // tap.
         r.t.move(1, 115, 100);
         r.t.wait(2);
         r.t.up(1);
     },
     "touch dragstart drag dragright dragend tap release"},
    {"a lift during a fast move swipes before the drag ends", nullptr,
     [](Rig& r) {
         r.t.down(1, 100, 100);
         r.t.wait(2);
         r.t.move(1, 125, 100);
         r.t.wait(2);
         // The last step is 15 across and 20 down, yet the swipe goes right, in line with the
         // whole travel of 40 by 20 from the press.
         r.t.up(1, 140, 120);
     },
     "touch dragstart drag dragright swipe swiperight dragend release"},
    {"a drag turning sideways reports the new direction", nullptr, dragUpThenSideways,
     "touch dragstart drag dragup drag dragup drag dragright dragend release"},
    {"a drag locked to its axis keeps it",
     [] {
         return Table::record({{"drag_lock_to_axis", true}});
     },
     dragUpThenSideways, "touch dragstart drag dragup drag dragup drag dragup dragend release"},
    {"two fingers spreading pinch out, with no drag; the end comes at the next claim", nullptr,
     [](Rig& r) {
         twoFingers(r, 100, 100, 120, 100);
         r.t.move(2, 140, 100);
         liftBoth(r);
         r.t.wait(30);
         tap(r);
     },
     "touch transformstart transform pinch pinchout release touch transformend tap release"},
    {"two fingers closing pinch in", nullptr,
     [](Rig& r) {
         twoFingers(r, 100, 100, 140, 100);
         // The distance halves from 40 to 20 units. No touch follows the lifts, so the expected
         // text ends without a transformend.
         r.t.move(2, 120, 100);
         liftBoth(r);
     },
     "touch transformstart transform pinch pinchin release"},
    {"two fingers turning by 10 degrees rotate", nullptr,
     [](Rig& r) {
         twoFingers(r, 140, 100, 100, 100);
         // Finger 2 moves on a circle of radius 40 around finger 1, so the distance stays the same
         // and no pinch joins the rotation.
         r.t.move(2, 140 - 40 * std::cos(ROT), 100 + 40 * std::sin(ROT));
         liftBoth(r);
     },
     "touch transformstart transform rotate release"},
    {"a change below both limits is no transform", nullptr,
     [](Rig& r) {
         twoFingers(r, 100, 100, 200, 100);
         r.t.move(2, 200.5, 100);
         liftBoth(r);
     },
     "touch release"},
};

} // namespace

TEST(GestureDetectors, ScriptedSequencesFireTheirGesturesInOrder)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Rig r(c.options ? c.options() : nullptr);
        c.script(r);
        EXPECT_EQ(r.log(), c.expected);
    }
}

TEST(GestureDetectors, DragMeasuresFromTheStartMovedByTheMinimumDistance)
{
    Rig r;
    r.t.down(1, 100, 100);
    r.t.wait(2);
    // Of the 15 units moved, the 10 that start a drag are taken off: the start becomes x 110 and 5
    // remain.
    r.t.move(1, 115, 100);
    auto first = r.last("dragstart");
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->distance, 5);
    EXPECT_DOUBLE_EQ(first->deltaX, 5);
    EXPECT_EQ(first->startEvent->center, (norva::hammer::Point{110, 100}));
    EXPECT_EQ(r.last("drag"), first) << "every gesture of a step carries the step's record";
    r.t.wait(2);
    r.t.move(1, 130, 100);
    EXPECT_DOUBLE_EQ(r.last("drag")->distance, 20) << "later records measure from the moved start";
}

TEST(GestureDetectors, SwipeNeedsMovementAtTheLift)
{
    // The lift comes where the last velocity sample was, more than 0.02 s later.
    Rig r;
    r.t.down(1, 100, 100);
    r.t.wait(2);
    r.t.move(1, 130, 100);
    // 2 frames, 0.033 s, are enough for a new velocity sample, and with the finger at rest it is 0
    // although the drag covered 30 units.
    r.t.wait(2);
    r.t.up(1);
    auto end = r.last("release");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->velocityX, 0);
    EXPECT_EQ(end->velocityY, 0);
    EXPECT_EQ(r.log().find("swipe"), std::string::npos);
}

TEST(GestureDetectors, HoldCarriesTheLastRecordSeen)
{
    Rig r;
    r.t.down(1, 100, 100);
    r.t.wait(10);
    r.t.move(1, 100.5, 100);
    // 10 + 20 frames reach 0.5 s counted from the press, so the half unit move does not restart
    // the time.
    r.t.wait(20);
    auto hold = r.last("hold");
    ASSERT_TRUE(hold);
    EXPECT_EQ(hold->eventType, "touchMove");
    EXPECT_EQ(hold->center, (norva::hammer::Point{100.5, 100}));
}

TEST(GestureDetectors, TapTimesReadTheSameWhereverTheyLie)
{
    // Simulation time is frame × step: a span of whole frames must compare the same whichever
    // frame it starts on (the press of exactly 0.25 s is a tap, a gap of exactly 0.3 s is not
    // a double tap).
    struct Timing {
        int pressFrames;
        // Zero stands for a single press. Otherwise the gap runs from the first lift to the second
        // and must be at least the 5 frames the second press takes.
        int gapFrames;
        const char* expected;
    };
    const Timing timings[] = {
        {15, 0, "touch tap release"},
        {16, 0, "touch release"},
        {5, 17, "touch tap release touch doubletap tap release"},
        {5, 18, "touch tap release touch tap release"},
    };
    for (const Timing& t : timings) {
        // The difference of two frame × step products can round differently from one start frame
        // to another, which a plain comparison at a limit would show.
        for (int offset : {0, 8, 18, 19, 20, 21, 51}) {
            SCOPED_TRACE(std::to_string(t.pressFrames) + " frames pressed, gap " +
                         std::to_string(t.gapFrames) + ", from frame " + std::to_string(offset));
            Rig r;
            r.t.wait(offset);
            r.t.down(1, 100, 100);
            r.t.wait(t.pressFrames);
            r.t.up(1);
            if (t.gapFrames > 0) {
                r.t.wait(t.gapFrames - 5);
                r.t.down(1, 100, 100);
                r.t.wait(5);
                r.t.up(1);
            }
            EXPECT_EQ(r.log(), t.expected);
        }
    }
}
