/*
 * Checks how a sprite takes its size from its texture, what it announces when the texture changes,
 * and how a load that ends late is handled. Images are registered by name before each test. The
 * background tests hold queued work back until drain, so they assert the placeholder before it and
 * the final state after it. A counting ancestor shows which texture changes reach the layout.
 */
#include "norva/display/Group.h"
#include "norva/display/Sprite.h"
#include "norva/manager/TextureManager.h"
#include "platform/MainQueue.h"
#include "platform/Texture.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

// An ancestor that counts the layout invalidations it is asked for, as a widget would.
class LayoutProbe : public Group {
public:
    static std::shared_ptr<LayoutProbe> create() { return make<LayoutProbe>(); }
    // Marks the probe as the widget that a texture change looks for on its way up through plain
    // groups.
    bool isComponent() const override { return true; }
    // Counts without calling the base, so a request has no other effect here.
    void invalidateLayout() override { ++invalidations; }
    int invalidations = 0;
};

class SpriteTest : public testing_support::DisplayFixture {
protected:
    void SetUp() override
    {
        // The three sizes differ, so an assertion on a size also tells which image was applied.
        addImage("a.png", 64, 32);
        addImage("b.png", 40, 40);
        addImage("sq.png", 64, 64);
    }
};

} // namespace

TEST_F(SpriteTest, TakesTheTextureSizeUnlessGivenOneAfterIt)
{
    auto s = Sprite::create("a.png");
    EXPECT_EQ(s->getSize(), (std::pair<double, double>{64, 32}));
    EXPECT_EQ(s->getPos(), (std::pair<double, double>{0, 0})) << "sizing kept the top-left corner";
    // With the corner at 0, 0 the location is half the size: 64 / 2 = 32 and 32 / 2 = 16.
    EXPECT_EQ(s->getLoc(), (std::array<double, 3>{32, 16, 0})) << "the quad is centred on the location";
    EXPECT_EQ(s->deck()->texture(), s->getTexture());

    auto sized = Sprite::create(Table::record({{"size", Table::list({100, 50})}, {"texture", "a.png"}}));
    EXPECT_EQ(sized->getSize(), (std::pair<double, double>{100, 50}))
        << "the texture first, whatever the order";

    auto empty = Sprite::create("");
    EXPECT_EQ(empty->getSize(), (std::pair<double, double>{1, 1})) << "the placeholder";
    // This sprite was never given a size, so the placeholder's 1 by 1 does not count as one and
    // the first real image replaces it.
    empty->setTexture(std::string("b.png"));
    EXPECT_EQ(empty->getSize(), (std::pair<double, double>{40, 40}));

    // A size given explicitly survives a plain texture change. The true flag in the second call
    // makes the sprite take the texture's size after all.
    sized->setTexture(std::string("b.png"));
    EXPECT_EQ(sized->getSize(), (std::pair<double, double>{100, 50}));
    sized->setTexture(std::string("a.png"), true);
    EXPECT_EQ(sized->getSize(), (std::pair<double, double>{64, 32})) << "forceResize";
}

TEST_F(SpriteTest, ResizingKeepsTheTopLeftCornerAndFillsMissingValuesFromTheTexture)
{
    auto s = Sprite::create("sq.png");
    s->setPos(10, 20);
    s->setSize(std::nullopt, 40);
    EXPECT_EQ(s->getSize(), (std::pair<double, double>{64, 40}));
    EXPECT_EQ(s->getPos(), (std::pair<double, double>{10, 20}));
    // The height stays at the 40 set before and does not go back to the texture's 64.
    s->setWidth(30);
    EXPECT_EQ(s->getSize(), (std::pair<double, double>{30, 40}));
    EXPECT_EQ(s->getPos(), (std::pair<double, double>{10, 20}));
}

TEST_F(SpriteTest, EveryTakeOverAnnouncesAndInvalidatesTheNearestWidget)
{
    auto widget = LayoutProbe::create();
    auto inner = Group::create();
    widget->addChild(inner);
    auto s = Sprite::create();
    inner->addChild(s);
    int loaded = 0;
    s->addEventListener(TextureDrawable::EVENT_TEXTURE_LOADED, EventCallback([&](Event&) { ++loaded; }));

    s->setTexture(std::string("a.png"));
    // One call may announce more than once, so the count has only a lower bound, and the next
    // check ties the invalidations to whatever number came out.
    EXPECT_GE(loaded, 1);
    EXPECT_EQ(widget->invalidations, loaded) << "through the plain group to the widget";
    int before = loaded;
    auto texture = s->getTexture();
    s->setTexture(std::string("a.png"));
    EXPECT_GT(loaded, before) << "the same texture again only announces";
    EXPECT_EQ(s->getTexture(), texture);

    // From here on the two counts part: the event still fires while the widget is left alone.
    s->setInvLayoutWhenTexLoaded(false);
    int invalidations = widget->invalidations;
    s->setTexture(std::string("b.png"));
    EXPECT_EQ(widget->invalidations, invalidations);
    EXPECT_GT(loaded, before + 1) << "the event is still dispatched";
}

TEST_F(SpriteTest, AMissingImageLeavesThePlaceholderAndStillAnnounces)
{
    auto s = Sprite::create();
    int loaded = 0;
    s->addEventListener(TextureDrawable::EVENT_TEXTURE_LOADED, EventCallback([&](Event&) { ++loaded; }));
    s->setTexture(std::string("missing.png"));
    EXPECT_GE(loaded, 1);
    EXPECT_EQ(s->getSize(), (std::pair<double, double>{1, 1}));
    EXPECT_TRUE(log.contains("cannot read the texture: missing.png"));

    // No texture at all is refused with the assertion text.
    s->setTexture(Value());
    EXPECT_TRUE(log.contains("texture nil value!"));
    // The number 5 is no texture. The new sprite is dropped at once, so this line checks only that
    // create returns.
    Sprite::create(Table::record({{"texture", 5}}));
    EXPECT_EQ(s->getSize(), (std::pair<double, double>{1, 1}));
}

TEST_F(SpriteTest, BackgroundLoadsShowThePlaceholderThenTakeTheRealSizeUnlessSized)
{
    plat::mainQueue::setDeterministic(true);
    TextureManager::get().setAsyncImageLoad(true);
    auto plain = Sprite::create("a.png");
    auto sized = Sprite::create(Table::record({{"texture", "b.png"}, {"size", Table::list({100, 50})}}));
    EXPECT_EQ(plain->getSize(), (std::pair<double, double>{1, 1})) << "the placeholder while it loads";
    EXPECT_EQ(sized->getSize(), (std::pair<double, double>{100, 50}));

    // A newer request wins over an older load that finishes later.
    auto switched = Sprite::create("a.png");
    auto direct = plat::Texture::create();
    plat::Image img;
    img.width = 8;
    img.height = 8;
    // Four bytes a pixel, 8 * 8 * 4 = 256 in all, to match the width and height set above.
    img.pixels.assign(8 * 8 * 4, 255);
    direct->load(img, 0);
    // The load of a.png is still pending for this sprite. When the drain delivers it, the sprite
    // has to keep the 8 by 8 texture and not jump to 64 by 32.
    switched->setTexture(direct);
    plat::mainQueue::drain();
    EXPECT_EQ(plain->getSize(), (std::pair<double, double>{64, 32}));
    EXPECT_EQ(sized->getSize(), (std::pair<double, double>{100, 50}));
    EXPECT_EQ(switched->getTexture(), direct);
    EXPECT_EQ(switched->getSize(), (std::pair<double, double>{8, 8}));
    // The mode belongs to the main queue and not to the fixture, so it is switched back by hand.
    plat::mainQueue::setDeterministic(false);
}

TEST_F(SpriteTest, ADisposedSpriteIgnoresALateLoad)
{
    plat::mainQueue::setDeterministic(true);
    TextureManager::get().setAsyncImageLoad(true);
    auto s = Sprite::create("a.png");
    // Disposed between the request and the drain, so a.png arrives for a disposed sprite. A size
    // of 64 by 32 afterwards would mean that it was still applied.
    s->dispose();
    plat::mainQueue::drain();
    EXPECT_EQ(s->getSize(), (std::pair<double, double>{1, 1}));
    // A sprite dropped while its image loads is simply gone when the load ends.
    Sprite::create("b.png");
    plat::mainQueue::drain();
    plat::mainQueue::setDeterministic(false);
}
