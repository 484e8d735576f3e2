/*
 * Drives a cursor that moves effects along the outline of its parent, by rectangle or circle. Path
 * tests call update() on a node with a progress from 0 to 1 and read the probe's position; timing
 * tests step the cursor itself, directly or through frames, and read its lap time. The fixture
 * keeps the parent and probes of the latest cursor() call, so a second call in one test redirects
 * at() and parent to the new cursor.
 */
#include "norva/display/EffectCursor.h"
#include "norva/display/ParticleEffect.h"
#include "norva/globals/Globals.h"
#include "norva/gui/Component.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

// An effect that records its starts and stops.
class Probe : public DisplayObject, public ParticleEffect {
public:
    // The cursor is given probes as DisplayObject pointers, so the counters rise only if it finds
    // the ParticleEffect side of each object.
    static std::shared_ptr<Probe> create() { return make<Probe>(); }
    void startParticle() override { ++starts; }
    void stopParticle() override { ++stops; }
    int starts = 0, stops = 0;
};

class EffectCursorTest : public testing_support::DisplayFixture {
protected:
    // The frame clock is a global, so it is set back here; otherwise a test would start from the
    // time an earlier one left.
    EffectCursorTest() { CURRENT_TIME = 0; }
    // A cursor over a parent of that size with n probes.
    std::shared_ptr<EffectCursor> cursor(double w, double h, int n = 1)
    {
        parent = Component::create();
        parent->setSize(w, h);
        auto c = EffectCursor::create();
        c->setParent(parent);
        probes.clear();
        std::vector<std::shared_ptr<DisplayObject>> effects;
        for (int i = 0; i < n; ++i) {
            probes.push_back(Probe::create());
            effects.push_back(probes.back());
        }
        c->setEffects(effects);
        return c;
    }
    // One frame with the frame clock moved on first, as the frame loop does.
    void frame()
    {
        CURRENT_TIME += 1.0 / 60;
        frames(1);
    }
    std::pair<double, double> at(int i) const { return probes[static_cast<std::size_t>(i)]->getPos(); }

    std::shared_ptr<Component> parent;
    std::vector<std::shared_ptr<Probe>> probes;
};

} // namespace

TEST_F(EffectCursorTest, TheRectangleRunsClockwiseFromTheTopLeftCorner)
{
    auto c = cursor(100, 50);
    // The outline is 300 long. Progress 0.25 is 75 along the top edge; 0.8 is 240, which is 90
    // past the bottom right corner and so at x = 10 on the bottom edge.
    const std::tuple<double, double, double> cases[] = {
        {0, 0, 0}, {0.25, 75, 0}, {0.5, 100, 50}, {0.8, 10, 50}, {1, 0, 0}};
    for (auto [p, x, y] : cases) {
        c->_nodes[0].update(p);
        EXPECT_EQ(at(0), std::make_pair(x, y)) << p;
    }
}

TEST_F(EffectCursorTest, TheCircleStartsRightOfTheCentre)
{
    auto c = cursor(200, 100);
    c->setMode(EffectCursor::MODE_CIRCLE);
    // The centre is (100, 50) and the radius 50, half the parent's height. With y pointing down, a
    // quarter lap leads to the lowest point.
    const std::tuple<double, double, double> cases[] = {{0, 150, 50}, {0.25, 100, 100}, {0.5, 50, 50}};
    for (auto [p, x, y] : cases) {
        c->_nodes[0].update(p);
        EXPECT_NEAR(at(0).first, x, 1e-9) << p;
        EXPECT_NEAR(at(0).second, y, 1e-9) << p;
    }
}

TEST_F(EffectCursorTest, EffectsAreSpreadEvenlyAndOffsetsWrap)
{
    auto c = cursor(100, 50, 3);
    EXPECT_DOUBLE_EQ(c->_nodes[1].progressOffset, 1.0 / 3);
    EXPECT_DOUBLE_EQ(c->_nodes[2].progressOffset, 2.0 / 3);
    auto two = cursor(100, 50, 2);
    // Of two effects the second is offset by 0.5, so 0.75 + 0.5 = 1.25 wraps to 0.25, where the
    // first one is at progress 0.25.
    two->_nodes[1].update(0.75);
    auto wrapped = at(1);
    two->_nodes[0].update(0.25);
    EXPECT_EQ(wrapped, at(0));
}

TEST_F(EffectCursorTest, StartingStartsEveryEffectAndTheFirstTickOnlyRecordsTheTime)
{
    auto c = cursor(100, 50, 2);
    c->start();
    EXPECT_EQ(probes[0]->starts, 1);
    EXPECT_EQ(at(0), std::make_pair(0.0, 0.0));
    frame();
    EXPECT_EQ(at(0), std::make_pair(0.0, 0.0));
    EXPECT_DOUBLE_EQ(c->_time, 0);
    frame();
    EXPECT_DOUBLE_EQ(c->_time, 1.0 / 60);
    c->stop();
    // A start stops first.
    EXPECT_EQ(probes[1]->stops, 2);
}

TEST_F(EffectCursorTest, CounterClockwiseRunsBackFromTheLapsEnd)
{
    auto c = cursor(100, 50);
    c->setCw(false);
    c->start();
    c->update(1.0 / 60);
    EXPECT_DOUBLE_EQ(c->_time, 2 - 1.0 / 60);
    // The lap lasts 2, so a step of 4.5 holds two whole laps and only 0.5 is taken off.
    c->update(4.5);
    EXPECT_NEAR(c->_time, 2 - 1.0 / 60 - 0.5, 1e-12);
}

TEST_F(EffectCursorTest, LapTimesNotAboveZeroAreRefusedAndLongStepsWrap)
{
    auto c = cursor(100, 50);
    // NaN is in the list because each ordered comparison with it is false: a check for values at
    // or below 0 would let it pass.
    for (double bad : {0.0, -1.0, std::nan("")}) {
        log.clear();
        c->setDuration(bad);
        EXPECT_DOUBLE_EQ(c->_duration, 2);
        EXPECT_TRUE(log.contains("is refused"));
    }
    c->update(1e9 + 0.5);
    EXPECT_NEAR(c->_time, 0.5, 1e-6);
    // 0.5 + 1.5 reaches the lap time exactly, and the time stays at 2 there and does not wrap to
    // 0.
    c->update(1.5);
    EXPECT_DOUBLE_EQ(c->_time, 2);
}

TEST_F(EffectCursorTest, PaddingsApplyAtTheNextResizeAndAnEmptyAreaKeepsItsCorner)
{
    auto c = cursor(100, 50);
    c->setPadding(10, 5, 20, 15);
    c->_nodes[0].update(0.5);
    EXPECT_EQ(at(0), std::make_pair(100.0, 50.0));
    // Half a lap is the corner opposite the start. After the resize it lies at 120 - 20 = 100 and
    // 60 - 15 = 45, while the cursor itself keeps the parent's full size.
    parent->setSize(120, 60);
    c->_nodes[0].update(0.5);
    EXPECT_EQ(at(0), std::make_pair(100.0, 45.0));
    EXPECT_EQ(c->getSize(), std::make_pair(120.0, 60.0));

    auto empty = cursor(0, 0);
    empty->setPadding(7, 3, 0, 0);
    // Paddings of 7 and 3 use up the whole 7 × 3 parent. The outline has length 0, and each
    // progress must still give the corner and not a division by zero.
    parent->setSize(7, 3);
    for (double p : {0.0, 0.4, 0.9}) {
        empty->_nodes[0].update(p);
        EXPECT_EQ(at(0), std::make_pair(7.0, 3.0)) << p;
    }
}

TEST_F(EffectCursorTest, KeysOfTheParameterTableReachTheSetters)
{
    auto c =
        EffectCursor::create(Table::record({{"span", 0.5}, {"mode", 2}, {"duration", 3}, {"cw", false}}));
    EXPECT_DOUBLE_EQ(c->_span, 0.5);
    EXPECT_EQ(c->_mode, EffectCursor::MODE_CIRCLE);
    EXPECT_DOUBLE_EQ(c->_duration, 3);
    EXPECT_FALSE(c->_cw);
}
