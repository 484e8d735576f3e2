/*
 * Exercises Graphics objects by queuing shape commands, drawing the layer that holds them and
 * reading the resulting vertices. Shapes become vertices only when the layer is drawn, so a later
 * change of alpha or size shows in the next draw without queuing the command again. The static
 * path builders are checked on their own, since their point counts and order don't depend on an
 * object.
 */
#include "norva/display/Graphics.h"
#include "norva/display/Layer.h"
#include "platform/DrawListBuilder.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

class GraphicsTest : public testing_support::DisplayFixture {
protected:
    plat::DrawList drawn(const std::shared_ptr<Layer>& layer)
    {
        plat::DrawList list;
        plat::DrawListBuilder().buildLayer(layer->platLayer(), list, 960, 640);
        return list;
    }
};

} // namespace

TEST_F(GraphicsTest, ADrawingDisabledObjectDrawsNothingButHasItsRectangle)
{
    auto params = Table::record({{"drawDisabled", true}, {"size", Table::list({50, 20})}});
    auto g = Graphics::create(params);
    EXPECT_TRUE(params->has("drawDisabled")) << "the caller's table keeps the key";
    EXPECT_TRUE(g->isDrawDisabled());
    EXPECT_EQ(*g->getBounds(), (plat::Bounds{0, 0, 0, 50, 20, 0}));
    // The pivot is the centre, half of 50 by 20, while getPos reports the top left corner and so
    // stays at 0, 0.
    EXPECT_EQ(g->getPiv(), (std::array<double, 3>{25, 10, 0}));
    EXPECT_EQ(g->getPos(), (std::pair<double, double>{0, 0}));
    // Just inside the 50 by 20 rectangle: hit testing goes by the bounds, so an object that draws
    // nothing can still be hit.
    EXPECT_TRUE(g->hitTestWorld(49, 19));
    auto layer = Layer::create();
    g->setLayer(layer);
    g->fillRect();
    EXPECT_TRUE(drawn(layer).items.empty());
    EXPECT_FALSE(log.contains("calling invalid setter: setDrawDisabled"));
}

TEST_F(GraphicsTest, APenOfTheObjectsColourFillsTheWholeObject)
{
    // Odd sizes, one more than the 960 by 640 view, put the centre at 480.5, 320.5. Rounding the
    // halves or clipping to the view would show in the maxima below.
    auto g = Graphics::create(Table::record({{"size", Table::list({961, 641})}}));
    auto layer = Layer::create();
    g->setLayer(layer);
    EXPECT_TRUE(drawn(layer).items.empty()) << "no commands, nothing drawn";
    g->setPenColor(0, 0, 0, 1).fillRect();
    auto list = drawn(layer);
    // Two triangles with no shared corners. The assertion ends the test here if the list is short,
    // before vertices[0] is read.
    ASSERT_EQ(list.vertices.size(), 6u);
    EXPECT_EQ(list.vertices[0].r, 0);
    EXPECT_EQ(list.vertices[0].a, 255);
    float maxX = 0, maxY = 0;
    for (const auto& v : list.vertices) {
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_FLOAT_EQ(maxX, 961);
    EXPECT_FLOAT_EQ(maxY, 641);

    g->setAlpha(0.5);
    list = drawn(layer);
    // 0.5 × 255 is 127.5, which has to round up to 128.
    EXPECT_EQ(list.vertices[0].a, 128) << "half transparent black";

    // Commands read the size when drawn.
    g->setSize(10, 10);
    list = drawn(layer);
    maxX = 0;
    for (const auto& v : list.vertices)
        maxX = std::max(maxX, v.x);
    EXPECT_FLOAT_EQ(maxX, 10);
    g->clear();
    EXPECT_TRUE(drawn(layer).items.empty());
}

TEST_F(GraphicsTest, RoundRectangleShapes)
{
    auto plain = Graphics::roundRectPath(0, 0, 100, 50, 0, 0, 8);
    EXPECT_EQ(plain, (std::vector<double>{0.01, 0.01, 0.01, 50, 100, 50, 100, 0.01, 0, 0})) << "five points";
    auto round = Graphics::roundRectPath(0, 0, 100, 50, 10, 10, 8);
    // Eight steps need nine points for each arc, so there are 8 + 36 = 44 points, stored as 88
    // numbers.
    EXPECT_EQ(round.size(), 2u * (8 + 4 * 9)) << "eight points and four arcs of 9";
    // The first arc runs from the left edge down to the bottom edge.
    EXPECT_NEAR(round[4], 0.01, 1e-9);
    // Numbers 4 and 5 are the x and y of the third point, where the arc leaves the left edge at 50
    // − 10 = 40.
    EXPECT_NEAR(round[5], 40, 1e-9);
    // Eight points further on, 16 numbers, the arc ends on the bottom edge one radius in from the
    // left.
    EXPECT_NEAR(round[4 + 16], 10.01, 1e-9);
    EXPECT_NEAR(round[4 + 17], 50, 1e-9);

    EXPECT_EQ(Graphics::roundRectFans(0, 0, 100, 50, 0, 0, 8).size(), 1u);
    auto fans = Graphics::roundRectFans(0, 0, 100, 50, 10, 10, 8);
    ASSERT_EQ(fans.size(), 7u);
    EXPECT_EQ(fans[3].size(), 2u * (1 + 9)) << "a corner: its centre and its arc";

    auto g = Graphics::create(Table::record({{"size", Table::list({100, 50})}}));
    // The calls chain and each adds one command, also where the radii or the whole shape are left
    // to the defaults.
    g->fillRoundRect(0, 0, 100, 50, 10, 10).drawRoundRect(0, 0, 100, 50).drawCircle().fillCircle(0, 0, 5);
    EXPECT_EQ(g->commandCount(), 4u);
    auto layer = Layer::create();
    g->setLayer(layer);
    EXPECT_FALSE(drawn(layer).vertices.empty());
}
