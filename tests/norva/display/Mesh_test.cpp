/*
 * Covers the colouring, shapes and failure results of Mesh. A colour description is first resolved
 * to one colour for each vertex, then points and colours together make the deck that gets drawn.
 * Bad colour text falls back to magenta and still draws, while data that doesn't match up leaves
 * the mesh without a deck.
 */
#include "norva/display/Layer.h"
#include "norva/display/Mesh.h"
#include "platform/DrawListBuilder.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

class MeshTest : public testing_support::DisplayFixture {
protected:
    // The layer exists only for this call, so the mesh is taken off it again and ends without a
    // layer, whatever it had before.
    static plat::DrawList drawn(const std::shared_ptr<Mesh>& mesh)
    {
        auto layer = Layer::create();
        mesh->setLayer(layer);
        plat::DrawList list;
        plat::DrawListBuilder().buildLayer(layer->platLayer(), list, 960, 640);
        mesh->setLayer(nullptr);
        return list;
    }
};

const Mesh::Rgb BLACK{0, 0, 0};
const Mesh::Rgb WHITE{1, 1, 1};
const Mesh::Rgb MAGENTA{1, 0, 1};

} // namespace

TEST_F(MeshTest, ColourDescriptions)
{
    // Clockwise from the top left with y growing downwards, so the first two points are the top
    // edge and the last two the bottom one.
    const std::vector<Mesh::Point> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    struct Case {
        const char* name;
        Mesh::ColorSpec colors;
        std::vector<Mesh::Rgb> want;
        bool logs;
    };
    const Case cases[] = {
        {"nothing is magenta", {}, {MAGENTA, MAGENTA, MAGENTA, MAGENTA}, false},
        {"one colour for every vertex", std::string("#FF0000"), std::vector<Mesh::Rgb>(4, {1, 0, 0}), false},
        {"a malformed colour is magenta", std::string("#GG0000"), {MAGENTA, MAGENTA, MAGENTA, MAGENTA}, true},
        {"a short colour is magenta", std::string("#FFF"), {MAGENTA, MAGENTA, MAGENTA, MAGENTA}, true},
        {"corners in order",
         std::array<std::string, 4>{"#000000", "#FF0000", "#00FF00", "#0000FF"},
         {BLACK, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
         false},
        {"the default gradient runs from the top to the bottom",
         Mesh::newGradient("#000000", "#FFFFFF"),
         {BLACK, BLACK, WHITE, WHITE},
         false},
        {"a gradient at 0 degrees runs from left to right",
         Mesh::newGradient("#000000", "#FFFFFF", 0),
         {BLACK, WHITE, WHITE, BLACK},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, as a message left from a malformed colour would fail the later
        // cases that expect none.
        log.clear();
        EXPECT_EQ(Mesh::vertexColors(c.colors, square, true), c.want);
        EXPECT_EQ(log.contains("wrong colour value"), c.logs);
    }
    // At 45 degrees the range runs from corner to corner and 50, 50 lies halfway, giving 0.5. The
    // tolerance absorbs rounding in the trigonometry.
    auto half =
        Mesh::vertexColors(Mesh::newGradient("#000000", "#FFFFFF", 45), {{0, 0}, {50, 50}, {100, 100}});
    EXPECT_NEAR(half[1][0], 0.5, 1e-12);

    // No extent along the gradient: the first colour everywhere.
    auto flat = Mesh::vertexColors(Mesh::newGradient("#FF0000", "#0000FF"), {{0, 0}, {100, 0}, {50, 0}});
    EXPECT_EQ(flat, std::vector<Mesh::Rgb>(3, Mesh::Rgb{1, 0, 0}));
}

TEST_F(MeshTest, ShapesAndTheirPlaces)
{
    auto rect = Mesh::newRect(10, 20, 100, 50, Mesh::newGradient("#000000", "#FFFFFF"));
    ASSERT_TRUE(rect->deck());
    EXPECT_EQ(rect->deck()->vertexCount(), 4u);
    EXPECT_EQ(rect->getPos(), (std::pair<double, double>{10, 20}));
    EXPECT_EQ(rect->getSize(), (std::pair<double, double>{100, 50}));
    auto list = drawn(rect);
    ASSERT_EQ(list.vertices.size(), 6u) << "a fan of four corners is two triangles";
    // The rectangle covers y 20 to 70, so 45 is its middle and separates the top corners from the
    // bottom ones.
    for (const auto& v : list.vertices)
        EXPECT_EQ(v.r, v.y < 45 ? 0 : 255) << "black along the top edge, white along the bottom";

    // With no count given, the number of vertices depends on the radius: 36 for 50 and 128 for
    // 300.
    EXPECT_EQ(Mesh::newCircle(0, 0, 50)->deck()->vertexCount(), 36u);
    EXPECT_EQ(Mesh::newCircle(0, 0, 300)->deck()->vertexCount(), 128u);
    EXPECT_EQ(Mesh::newCircle(0, 0, 50, 7)->deck()->vertexCount(), 7u) << "a number in place of the colour";
    auto circle = Mesh::newCircle(5, 5, 10, std::string("#00FF00"), 12);
    // The 5, 5 passed in comes back from getPos, so it places the top left corner of the circle's
    // box and not its centre.
    EXPECT_NEAR(circle->getPos().first, 5, 1e-9);
    EXPECT_NEAR(circle->getPos().second, 5, 1e-9);

    auto poly = Mesh::newPolygon(0, 0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, std::string("#FFFFFF"));
    ASSERT_TRUE(poly);
    // Four corners triangulate into 4 − 2 = 2 triangles that store their own vertices, unlike the
    // fan of newRect with its 4.
    EXPECT_EQ(poly->deck()->vertexCount(), 6u) << "two separate triangles";
    EXPECT_EQ(drawn(poly).vertices.size(), 6u);
    // The edges 0, 0 to 10, 10 and 10, 0 to 0, 10 cross at 5, 5. No mesh is returned at all, so
    // callers have to check for null.
    EXPECT_FALSE(Mesh::newPolygon(0, 0, {{0, 0}, {10, 10}, {10, 0}, {0, 10}})) << "self-intersecting";
}

TEST_F(MeshTest, MismatchedOrMissingDataDrawsNothing)
{
    // Three points but two colours. The object is still created, just without a deck, so it can
    // join a layer and draws nothing.
    auto mismatched = Mesh::create({{0, 0}, {1, 0}, {1, 1}}, {WHITE, WHITE});
    EXPECT_FALSE(mismatched->deck());
    EXPECT_TRUE(log.contains("nothing is drawn"));
    EXPECT_TRUE(drawn(mismatched).vertices.empty());
    EXPECT_FALSE(Mesh::create({}, {WHITE})->deck());
    EXPECT_FALSE(Mesh::create({{0, 0}}, {})->deck());
    // The same three points with a colour for each do get a deck, which shows that the count was
    // what failed above.
    auto tri = Mesh::create({{0, 0}, {1, 0}, {1, 1}}, {WHITE, WHITE, WHITE}, Mesh::Primitive::Triangles);
    EXPECT_TRUE(tri->deck());
}
