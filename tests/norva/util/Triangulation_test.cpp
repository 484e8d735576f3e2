#include "norva/util/Triangulation.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace norva;

namespace {

TablePtr contour(std::initializer_list<std::pair<double, double>> points)
{
    TablePtr t = Table::make();
    for (auto [x, y] : points)
        t->push(Value(Table::record({{"x", x}, {"y", y}})));
    return t;
}

double signedArea(const std::vector<Triangulation::Point>& p, std::size_t at)
{
    const auto &a = p[at], &b = p[at + 1], &c = p[at + 2];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

} // namespace

TEST(Triangulation, ATriangleInEitherWindingGivesOneTriangleInThePositiveSense)
{
    for (auto pts : {std::vector<Triangulation::Point>{{0, 0}, {10, 0}, {0, 10}},
                     std::vector<Triangulation::Point>{{0, 0}, {0, 10}, {10, 0}}}) {
        auto cut = Triangulation::process(pts);
        ASSERT_TRUE(cut);
        ASSERT_EQ(cut->size(), 3u);
        EXPECT_GT(signedArea(*cut, 0), 0);
    }
}

TEST(Triangulation, ASquareGivesTwoTrianglesAndAnLShapeFour)
{
    testing_support::LogCapture logs;
    Value square = Triangulation::process(contour({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    ASSERT_TRUE(square.isTable());
    ASSERT_EQ(square.asTable()->length(), 6u);
    EXPECT_EQ(square.asTable()->at(1).asTable()->listPart(), (std::vector<Value>{0, 10})) << "pairs {x, y}";
    EXPECT_TRUE(logs.contains("n, p,q 4 4 1"));
    EXPECT_TRUE(logs.contains("A= 100"));

    // A reflex corner: every triangle stays inside the polygon, and the areas add up.
    auto l = Triangulation::process(
        std::vector<Triangulation::Point>{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
    ASSERT_TRUE(l);
    ASSERT_EQ(l->size(), 12u);
    double total = 0;
    for (std::size_t i = 0; i < l->size(); i += 3) {
        EXPECT_GT(signedArea(*l, i), 0);
        total += signedArea(*l, i) / 2;
    }
    EXPECT_DOUBLE_EQ(total, 300);
}

TEST(Triangulation, PolygonsThatCannotBeCutGiveFalseWithTheError)
{
    const char* error = "ERROR: Polygon is self-intersecting. Can't triangulate.";
    struct Case {
        const char* name;
        TablePtr points;
    };
    const Case cases[] = {
        {"collinear", contour({{0, 0}, {5, 5}, {10, 10}})},
        {"repeated", contour({{1, 1}, {1, 1}, {1, 1}, {1, 1}})},
        {"bow tie", contour({{0, 0}, {10, 10}, {10, 0}, {0, 10}})},
    };
    for (const Case& c : cases) {
        testing_support::LogCapture logs;
        EXPECT_EQ(Triangulation::process(c.points), Value(false)) << c.name;
        EXPECT_TRUE(logs.contains(error)) << c.name;
    }
}

TEST(Triangulation, FewerThanThreePointsGiveNothingAndBadPointsFalse)
{
    Value few = Triangulation::process(contour({{0, 0}, {1, 1}}));
    ASSERT_TRUE(few.isTable());
    EXPECT_EQ(few.asTable()->length(), 0u);

    testing_support::LogCapture logs;
    auto missing = contour({{0, 0}, {10, 0}, {10, 10}});
    missing->at(2).asTable()->set("y", Value());
    EXPECT_EQ(Triangulation::process(missing), Value(false));
    EXPECT_EQ(Triangulation::process(contour({{0, 0}, {std::nan(""), 0}, {10, 10}})), Value(false));
    EXPECT_EQ(Triangulation::process(TablePtr()), Value(false));
    EXPECT_TRUE(logs.contains("point 2 has no finite x and y"));
}
