/*
 * Loads packed frame data from a file and checks the three things made from it: a deck with one
 * quad per frame, animations grouped by folder, and a default animation with its step. The data
 * file and its image are written to a temporary folder that becomes the working directory, because
 * resource names are resolved from there. Frames are numbered from 1 in file order, and that
 * number ties deck, animation and current index together.
 */
#include "norva/display/SpriteSheetFlipbook.h"
#include "norva/manager/ResourceManager.h"
#include "platform/FileSystem.h"
#include "platform/MainQueue.h"
#include "platform/Texture.h"
#include "support/AnimFixtures.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;
using anim_fixtures::corners;

namespace {

// Frame data for a 100 × 50 texture: frames of "walk/" (1, 3 and 5), a rotated frame of "idle/"
// and a frame without a folder that lacks its size.
const char* kFrames = R"(return { texture = "hero.png", frames = {
    { name = "walk/01.png", uvRect = { u0 = 0, v0 = 0, u1 = 0.2, v1 = 0.4 },
      spriteColorRect = { x = 2, y = 4, width = 20, height = 20 }, spriteSourceSize = { width = 30, height = 40 },
      textureRotated = false },
    { name = "idle/01.png", uvRect = { u0 = 0.2, v0 = 0, u1 = 0.4, v1 = 0.4 },
      spriteColorRect = { x = 0, y = 0, width = 20, height = 20 }, spriteSourceSize = { width = 20, height = 20 },
      textureRotated = true },
    { name = "walk/02.png", uvRect = { u0 = 0.4, v0 = 0, u1 = 0.6, v1 = 0.4 },
      spriteColorRect = { x = 0, y = 0, width = 10, height = 10 }, spriteSourceSize = { width = 10, height = 10 },
      textureRotated = false },
    { name = "single.png", uvRect = { u0 = 0.6, v0 = 0, u1 = 0.8, v1 = 0.4 },
      spriteColorRect = { x = 0, y = 0, width = 10, height = 10 } },
    { name = "walk/03.png", uvRect = { u0 = 0.8, v0 = 0, u1 = 1, v1 = 0.4 },
      spriteColorRect = { x = 0, y = 0, width = 10, height = 10 }, spriteSourceSize = { width = 10, height = 10 } } } })";

// Moves the whole process into the test's folder for its lifetime, so the old directory has to be
// saved first and restored afterwards.
class SpriteSheetFlipbookTest : public testing_support::DisplayFixture {
protected:
    SpriteSheetFlipbookTest()
    {
        m_cwd = plat::fs::workingDirectory();
        EXPECT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
        dir.write("ui/hero.dat", kFrames);
        addImage("ui/hero.png", 100, 50);
    }
    ~SpriteSheetFlipbookTest() override
    {
        // Done before the base fixture and its folder go away, so the process is not left standing
        // in a folder that is about to vanish.
        EXPECT_TRUE(plat::fs::setWorkingDirectory(m_cwd));
    }
    std::string m_cwd;
};

} // namespace

TEST_F(SpriteSheetFlipbookTest, FramesBecomeQuadsCentredOnTheUntrimmedFrameAndFoldersBecomeAnimations)
{
    auto s = SpriteSheetFlipbook::create();
    EXPECT_DOUBLE_EQ(s->getStep(), 1.0 / 12) << "until a frame rate is given";
    ASSERT_TRUE(s->loadFromTexturePacker("ui/hero", 24));
    // Runs the work queued for the main thread before the texture is examined.
    plat::mainQueue::flush();
    EXPECT_DOUBLE_EQ(s->getStep(), 1.0 / 24);
    EXPECT_EQ(s->getTexture()->width(), 100) << "the file's folder followed by its texture";
    // The incomplete frame counts as well. It keeps its place as number 4, so walk/03.png remains
    // number 5.
    EXPECT_EQ(s->sheetSize(), 5u);

    auto walk1 = corners(*s->deck(), 1, false);
    ASSERT_EQ(walk1.size(), 4u);
    // The trimmed rectangle starts at (2, 4) inside a 30 × 40 frame whose centre is (15, 20),
    // giving (-13, -16). Centring on the full frame keeps trimmed frames of one animation from
    // jumping.
    EXPECT_DOUBLE_EQ(walk1[0].x, 2 - 15);
    EXPECT_DOUBLE_EQ(walk1[0].y, 4 - 20);
    EXPECT_DOUBLE_EQ(walk1[2].x, 22 - 15);
    EXPECT_DOUBLE_EQ(walk1[2].y, 24 - 20);
    EXPECT_FLOAT_EQ(walk1[0].u, 0);
    EXPECT_FLOAT_EQ(walk1[0].v, 0) << "a plain frame maps its region straight onto its rectangle";
    EXPECT_FLOAT_EQ(walk1[2].u, 0.2f);
    EXPECT_FLOAT_EQ(walk1[2].v, 0.4f);

    auto idle = corners(*s->deck(), 2, false);
    ASSERT_EQ(idle.size(), 4u);
    // The region spans u 0.2 to 0.4. Corners 0 and 1 run down its right edge, from v 0 to 0.4,
    // which turns the stored picture upright again.
    EXPECT_FLOAT_EQ(idle[0].u, 0.4f) << "a rotated frame's top-left corner is its region's top-right";
    EXPECT_FLOAT_EQ(idle[0].v, 0);
    EXPECT_FLOAT_EQ(idle[1].u, 0.4f);
    EXPECT_FLOAT_EQ(idle[1].v, 0.4f);

    EXPECT_TRUE(corners(*s->deck(), 4, false).empty()) << "a frame with missing fields draws nothing";
    EXPECT_TRUE(log.contains("frames with missing fields draw nothing"));

    ASSERT_TRUE(s->getSheetAnim("walk/"));
    ASSERT_TRUE(s->getSheetAnim("idle/"));
    ASSERT_TRUE(s->getSheetAnim("")) << "frames without a folder form the animation with the empty name";
    EXPECT_EQ(s->getDefaultAnimName(), std::optional<std::string>("walk/"))
        << "the first group in frame order";
}

TEST_F(SpriteSheetFlipbookTest, PlayingWithoutANamePlaysTheDefaultAtItsStep)
{
    auto s = SpriteSheetFlipbook::create();
    ASSERT_TRUE(s->loadFromTexturePacker("ui/hero"));
    s->playAnim();
    EXPECT_TRUE(s->isCurrentAnim("walk/"));
    // The first key is applied on the first frame, so the index is valid from then on.
    frames(1);
    EXPECT_EQ(s->getIndex(), 1);
    // At 60 frames per second 1/12 s is 5 frames, so the sixth frame in all shows the second
    // picture of the group.
    frames(5); // one step of 1/12 s
    EXPECT_EQ(s->getIndex(), 3) << "the group keeps frame order: frames 1, 3 and 5";
    s->playAnim(std::string("idle/"));
    EXPECT_TRUE(s->isCurrentAnim("idle/"));
    s->dispose();
    // The current animation can still be asked after disposal, but it no longer runs.
    EXPECT_FALSE(s->currentAnim()->isBusy());
}

TEST_F(SpriteSheetFlipbookTest, AFileThatCannotBeReadLoadsNothing)
{
    auto s = SpriteSheetFlipbook::create();
    // Neither a name without a file nor one that climbs out of the working folder loads. Both
    // answer false and leave the sheet without frames and without a default animation.
    EXPECT_FALSE(s->loadFromTexturePacker("ui/missing"));
    EXPECT_FALSE(s->loadFromTexturePacker("../outside"));
    EXPECT_EQ(s->sheetSize(), 0u);
    EXPECT_FALSE(s->getDefaultAnimName());
}
