/*
 * Plays timeline animations in which every layer has a sprite sheet of its own, linked below one
 * parent sheet. Loading turns the brush list into a shared deck and the key frames into per-layer
 * tracks; playing then sets index, position, rotation, scale and colour of those layer sheets tick
 * by tick. The parent draws nothing itself and passes on layer, visibility, touches and disposal.
 * Key frames blend only while the brush stays the same. Sampling falls in the middle of a tick, so
 * rounding at tick edges cannot change a result.
 */
#include "norva/display/Layer.h"
#include "norva/display/SpriteSheetTweened.h"
#include "norva/event/Event.h"
#include "norva/manager/ResourceManager.h"
#include "platform/FileSystem.h"
#include "platform/MainQueue.h"
#include "platform/Texture.h"
#include "support/AnimFixtures.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;
using anim_fixtures::corners;
using anim_fixtures::literal;

namespace {

// 10 ticks a second: one tick is 6 frames. "slide" moves its first layer from x 0 at tick 0 to
// x 40 at tick 4 with the same brush (linear), then changes brush at tick 6 (flat); its second
// layer hides at tick 2. "other" has one layer.
const char* kFile = R"({ fps = 10, texture = "coin.png",
    brushDeck = { 0, 0, 0.5, 0.5, 20, 10, 0,  0.5, 0, 1, 0.5, 20, 10, 1 },
    anim = {
      { name = "slide", length = 8, layers = {
          { frames = {
              { start = 0, length = 4, id = 1, transform = { 0, 0, 0, 1, 1, 1, 1, 1, 1 } },
              { start = 4, length = 2, id = 1, transform = { 40, 8, 90, 2, 2, 0.5, 1, 0, 0 } },
              { start = 6, length = 2, id = 2, transform = { 60, 0, 0, 1, 1, 1, 1, 1, 1 } } } },
          { frames = {
              { start = 0, length = 2, id = 2, transform = { 5, 5, 0, 1, 1, 1, 1, 1, 1 } },
              { start = 2, length = 6, id = -1 } } } } },
      { name = "other", length = 4, layers = {
          { frames = { { start = 0, length = 4, id = 2, transform = { 1, 1, 0, 1, 1, 1, 1, 1, 1 } } } } } } } })";

// Works from the test's own folder, because the data file and its texture are found relative to
// the working directory, and puts the old one back at the end.
class SpriteSheetTweenedTest : public testing_support::DisplayFixture {
protected:
    SpriteSheetTweenedTest()
    {
        m_cwd = plat::fs::workingDirectory();
        EXPECT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
        dir.write("fx/coin.dat", std::string("return ") + kFile);
        addImage("fx/coin.png", 8, 8);
    }
    ~SpriteSheetTweenedTest() override
    {
        EXPECT_TRUE(plat::fs::setWorkingDirectory(m_cwd));
    }
    // Flushes the main queue after loading, so work queued by the load is finished before a test
    // looks at the sheet.
    std::shared_ptr<SpriteSheetTweened> load()
    {
        auto s = SpriteSheetTweened::create();
        EXPECT_TRUE(s->loadFromFlash("fx/coin"));
        plat::mainQueue::flush();
        return s;
    }
    // Layers are counted from 1 here, as in the data, and 0 makes at() throw. The animation must
    // exist, and the reference is good only until the sheet is disposed.
    static SpriteSheet& layer(const SpriteSheetTweened& s, const std::string& anim, std::size_t i)
    {
        return *s.getAnimation(anim)->sprites.at(i - 1);
    }
    std::string m_cwd;
};

} // namespace

TEST_F(SpriteSheetTweenedTest, TheDeckHasOneCentredQuadPerBrushWithoutHalfPointOffsets)
{
    EXPECT_EQ(SpriteSheetTweened::getFileDir("fx/sub/coin"), "fx/sub/");
    EXPECT_EQ(SpriteSheetTweened::getFileDir("coin"), "");
    auto s = load();
    auto deck = s->createDeck("fx/coin");
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->texture()->width(), 8) << "the file's folder followed by its texture";
    auto plain = corners(*deck, 1, false);
    ASSERT_EQ(plain.size(), 4u);
    // A 20 × 10 brush reaches from -10 to 10 and from -5 to 5, with no half-point shift added.
    EXPECT_DOUBLE_EQ(plain[0].x, -10);
    EXPECT_DOUBLE_EQ(plain[0].y, -5);
    EXPECT_DOUBLE_EQ(plain[2].x, 10);
    auto turned = corners(*deck, 2, false);
    ASSERT_EQ(turned.size(), 4u);
    // The seventh number of the second brush marks it as rotated. The half sizes 10 and 5 change
    // places, so the first corner moves from (-10, -5) to (5, 10).
    EXPECT_DOUBLE_EQ(turned[0].x, 5);
    EXPECT_DOUBLE_EQ(turned[0].y, 10);

    // Three numbers cannot form a record of seven, so the result is null and no partial deck is
    // built.
    EXPECT_FALSE(SpriteSheetTweened::getDeckFromFlashData(*literal("{ brushDeck = { 1, 2, 3 } }").asTable()));
    EXPECT_TRUE(log.contains("not whole records of 7"));
}

TEST_F(SpriteSheetTweenedTest, KeyFramesMoveAndTintTheLayerSheetsAndSlideOnlyWithinOneBrush)
{
    auto s = load();
    EXPECT_DOUBLE_EQ(s->getStep(), 0.1);
    // Two layers in slide and one in other.
    ASSERT_EQ(s->getSprites().size(), 3u) << "one layer sheet per layer of every animation";
    EXPECT_EQ(layer(*s, "slide", 1).getIndex(), 1) << "tick 0 is applied once made";
    EXPECT_EQ(layer(*s, "slide", 1).node()->getParent(), s->node().get()) << "linked to the sheet";
    s->playAnim("slide");
    frames(15); // the middle of tick 2
    // Positions are taken at whole ticks: tick 2 gives 40 × 2 / 4 = 20, although 15 frames are 2.5
    // ticks, which would give 25.
    EXPECT_DOUBLE_EQ(layer(*s, "slide", 1).getLoc()[0], 20) << "halfway between the two keys of one brush";
    EXPECT_EQ(layer(*s, "slide", 2).getIndex(), -1) << "the second layer hides at tick 2";
    // 27 frames in all are 4.5 ticks, so the key of tick 4 applies unblended.
    frames(12); // tick 4
    auto& first = layer(*s, "slide", 1);
    EXPECT_DOUBLE_EQ(first.getLoc()[0], 40);
    EXPECT_DOUBLE_EQ(first.getRot()[2], 90);
    EXPECT_DOUBLE_EQ(first.getScl()[0], 2);
    // The transform stores alpha before red, green and blue: 0.5, 1, 0, 0 becomes the colour (1,
    // 0, 0, 0.5).
    EXPECT_EQ(first.getColor(), (std::array<double, 4>{1, 0, 0, 0.5}));
    // Blending towards tick 6 would put x at 50 here, but sliding between two different pictures
    // is ruled out.
    frames(6); // tick 5: the key of tick 4 changes brush next, so it holds
    EXPECT_DOUBLE_EQ(first.getLoc()[0], 40);
    frames(6);
    EXPECT_EQ(first.getIndex(), 2);
    EXPECT_DOUBLE_EQ(first.getLoc()[0], 60);
}

TEST_F(SpriteSheetTweenedTest, ABrokenFirstFrameShowsNothingAndTheLayersOtherFramesStillShow)
{
    // Two brushes: every id but -1, 1 and 2 names nothing the deck holds.
    const std::string text = R"({ fps = 10, texture = "coin.png",
        brushDeck = { 0, 0, 1, 1, 8, 8, 0,  0, 0, 1, 1, 8, 8, 0 },
        anim = { { name = "a", length = 4, layers = { { frames = {
            FIRST,
            { start = 2, length = 2, id = 2 } } } } } } })";
    // Shared ending with a complete transform, so that in the rows using it the id is the only
    // thing wrong.
    const std::string move = ", transform = { 0, 0, 0, 1, 1, 1, 1, 1, 1 } }";
    const struct {
        std::string first;
        const char* logged;
    } cases[] = {
        {"{ start = 0, length = 2, id = 3" + move, "naming no brush"},
        {"{ start = 0, length = 2, id = 0" + move, "naming no brush"},
        {"{ start = 0, length = 2, id = 1.5" + move, "naming no brush"},
        {"{ start = 0, length = 2, id = -7" + move, "naming no brush"},
        {"{ start = 0, length = 2, id = 1e12" + move, "naming no brush"},
        {"{ start = 0, length = 2, id = -1e300" + move, "naming no brush"},
        {"{ start = 0, length = 2, id = 1, transform = { 5, 5, 0 } }", "malformed frame"},
        {"{ start = 0, length = 2, id = 1, transform = { 5, 5, 0, 1, 1, 1, 1, 1, \"x\" } }",
         "malformed frame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::string withFirst = text;
        // Only the five letters of the placeholder are exchanged, so the second key frame is the
        // same in every row.
        withFirst.replace(withFirst.find("FIRST"), 5, c.first);
        const Value file = literal(withFirst);
        auto deck = SpriteSheetTweened::getDeckFromFlashData(*file.asTable());
        ASSERT_TRUE(deck);
        auto s = SpriteSheetTweened::create();
        log.clear();
        // A broken frame is logged and hidden, but it does not make the load fail.
        ASSERT_TRUE(s->loadFromData(file, deck));
        EXPECT_EQ(layer(*s, "a", 1).getIndex(), -1);
        EXPECT_TRUE(log.contains(c.logged));
        s->playAnim("a");
        frames(15); // the middle of tick 2
        // The second key has no transform at all and is still accepted: leaving it out is allowed,
        // giving a malformed one is not.
        EXPECT_EQ(layer(*s, "a", 1).getIndex(), 2);
        s->dispose();
    }
}

TEST_F(SpriteSheetTweenedTest, CallbacksAtEachEndOfSpanAndAtStop)
{
    auto s = load();
    std::vector<std::string> calls;
    s->setCompleteListener([&](SpriteSheetTweened& who, const std::string& name) {
        EXPECT_EQ(&who, s.get());
        calls.push_back("complete " + name);
    });
    s->setStopListener(
        [&](SpriteSheetTweened&, const std::string& name) { calls.push_back("stop " + name); });
    s->playAnim("other");
    // Passes end at frames 18 and 36, so 37 frames contain exactly two.
    frames(37); // the span is (4 - 1) ticks: 18 frames, once per pass in the loop
    EXPECT_EQ(calls, (std::vector<std::string>{"complete other", "complete other"}));
    s->playAnim("slide", plat::Timer::Mode::Normal);
    EXPECT_EQ(calls.back(), "stop other") << "switching stops the running animation";
    // slide spans 8 - 1 = 7 ticks, 42 frames, so a single pass is over well before 60.
    frames(60);
    EXPECT_EQ(calls.back(), "stop slide") << "a once-play ends with its stop";
    log.clear();
    // An unknown name is reported in the log, which is cleared first so the message can only come
    // from this call.
    s->playAnim("missing");
    EXPECT_TRUE(log.contains("cannot find anim:"));
}

TEST_F(SpriteSheetTweenedTest, EachAnimationDrivesItsOwnLayerSheetsAndHidesTheOthers)
{
    auto s = load();
    s->playAnim("slide");
    frames(1);
    // Starting one animation sets the layer sheets of the others to -1, even if they had never
    // been played.
    EXPECT_EQ(layer(*s, "other", 1).getIndex(), -1);
    s->playAnim("other");
    frames(1);
    EXPECT_EQ(layer(*s, "other", 1).getIndex(), 2);
    EXPECT_EQ(layer(*s, "slide", 1).getIndex(), -1) << "nothing the other animation left stays on screen";
    EXPECT_EQ(layer(*s, "slide", 2).getIndex(), -1);
}

TEST_F(SpriteSheetTweenedTest, HitTestsWalkTheEmptyPropListAndAnswerFalse)
{
    auto s = load();
    s->playAnim("slide");
    frames(1);
    // The hit test goes through the parent's own props. It has none, so the answer is false
    // wherever the point lies; a caller that needs a hit must ask the layer sheets.
    EXPECT_TRUE(s->getCurProps().empty());
    EXPECT_FALSE(s->hitTestWorld(0, 0));
    EXPECT_TRUE(layer(*s, "slide", 1).hitTestWorld(0, 0)) << "though a layer sheet covers the point";
}

TEST_F(SpriteSheetTweenedTest, VisibilityAndBusyComeWithTheExtensionStep)
{
    // The order matters: extend affects sheets made after it, so this one has to be loaded first
    // to show the plain behaviour.
    auto before = load();
    SpriteSheetTweened::extend();
    auto after = load();
    for (auto* s : {before.get(), after.get()})
        s->playAnim("slide");
    before->setVisible(false);
    EXPECT_FALSE(before->getVisible()) << "made before the step: the sheet's own flag";
    // Not busy although slide was just started: without the extension isBusy does not follow the
    // timeline.
    EXPECT_FALSE(before->isBusy());
    after->setVisible(false);
    EXPECT_TRUE(after->getVisible()) << "made after: the sheet's own flag is left as it is";
    // The extended call hides the layer sheets, which are what is drawn, and leaves the parent's
    // flag alone.
    for (const auto& sprite : after->getSprites())
        EXPECT_FALSE(sprite->getVisible());
    EXPECT_TRUE(after->isBusy());
    after->stopAnim();
    EXPECT_FALSE(after->isBusy());
}

TEST_F(SpriteSheetTweenedTest, TouchesOnALayerSheetReachTheSheetsHandler)
{
    auto s = load();
    int seen = 0;
    s->setTouchEventHandler(Event::TOUCH_DOWN, [&](Event&) {
        ++seen;
        return true;
    });
    s->setTouchEventHandler(Event::TOUCH_UP, [&](Event&) { return false; });
    auto down = Event::create(Event::TOUCH_DOWN);
    // Sent to a layer sheet, while the handlers sit on the parent, so the event has to be passed
    // up.
    s->getSprites()[0]->dispatchEvent(down);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(down->stoped) << "a handler that answers true stops the event";
    auto up = Event::create(Event::TOUCH_UP);
    s->getSprites()[0]->dispatchEvent(up);
    // The handler ran and answered false, so the event stays open for others.
    EXPECT_FALSE(up->stoped);
}

TEST_F(SpriteSheetTweenedTest, LayerAndDisposeReachTheLayerSheets)
{
    auto s = load();
    auto l = Layer::create();
    s->setLayer(l);
    for (const auto& sprite : s->getSprites())
        EXPECT_EQ(sprite->prop()->layer(), &l->platLayer());
    s->playAnim("slide");
    s->dispose();
    // Disposal drops the layer sheets, so references taken from them earlier must not be used any
    // more, while the current animation can still be queried.
    EXPECT_TRUE(s->getSprites().empty());
    EXPECT_FALSE(s->currentAnim()->isBusy());
}
