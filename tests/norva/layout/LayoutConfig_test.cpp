/*
 * Checks how a table of parameters becomes a layout configuration, and how directions and a
 * layout's own parameters are read. A configuration starts from fixed values, and then each key
 * goes to the setter named after it. A bad value or two keys that exclude each other make create
 * give nothing, while an unknown key is only logged. The log is therefore checked along with the
 * fields, and it is cleared wherever one test makes several configurations.
 */
#include "norva/layout/Direction.h"
#include "norva/layout/LayoutConfig.h"
#include "norva/layout/RelativeLayout.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

class LayoutConfigTest : public ::testing::Test {
protected:
    testing_support::LogCapture log;
};

// The size codes are numbers kept in the same fields as real sizes, so the case table can list
// them side by side.
constexpr double FILL = LayoutConfig::SIZE_FILL_PARENT;

} // namespace

TEST_F(LayoutConfigTest, StartValuesAndSizeParameters)
{
    auto plain = LayoutConfig::create();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->x, 0);
    // A width is absent until it is set, which is different from 0, while a weight starts at 1.
    EXPECT_FALSE(plain->width);
    EXPECT_EQ(plain->widthWeight, 1);
    EXPECT_TRUE(LayoutConfig::isInstance(Value(plain)));
    EXPECT_FALSE(LayoutConfig::isInstance(Value(Table::make())));
    EXPECT_FALSE(LayoutConfig::isInstance(Value()));

    struct Case {
        const char* name;
        Params params;
        std::optional<double> width, height;
        double widthWeight, heightWeight;
    };
    // Giving one of width and height makes the other fill the parent, and a single weight does the
    // same for both. sizeWeight changes only the weights and leaves the sizes absent, which the
    // empty braces stand for.
    const Case cases[] = {
        {"size fill-parent gives both", Table::record({{"size", "fill-parent"}}), FILL, FILL, 1, 1},
        {"height alone fills the width", Table::record({{"height", 40}}), FILL, 40, 1, 1},
        {"width alone fills the height", Table::record({{"width", "ignore"}}), LayoutConfig::SIZE_IGNORE,
         FILL, 1, 1},
        {"one size makes a square", Table::record({{"size", 100}}), 100, 100, 1, 1},
        {"two sizes", Table::record({{"size", Table::list({100, "relative"})}}), 100,
         LayoutConfig::SIZE_RELATIVE, 1, 1},
        {"a weight switches its size to fill-parent", Table::record({{"widthWeight", 0.8}}), FILL, FILL, 0.8,
         1},
        {"warp-content", Table::record({{"size", "warp-content"}}), LayoutConfig::SIZE_WARP_CONTENT,
         LayoutConfig::SIZE_WARP_CONTENT, 1, 1},
        {"size weights keep the sizes",
         Table::record({{"sizeWeight", Table::list({0.5, 0.25})}}),
         {},
         {},
         0.5,
         0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cfg = LayoutConfig::create(c.params);
        ASSERT_TRUE(cfg);
        EXPECT_EQ(cfg->width, c.width);
        EXPECT_EQ(cfg->height, c.height);
        EXPECT_EQ(cfg->widthWeight, c.widthWeight);
        EXPECT_EQ(cfg->heightWeight, c.heightWeight);
    }
    // Both sizes are fill-parent here, but the height still has its weight of 1. Only a weight
    // other than 1 makes a size count as filled by weight.
    auto weighted = LayoutConfig::create(Table::record({{"widthWeight", 0.8}}));
    EXPECT_TRUE(weighted->isFillWeightWidth());
    EXPECT_FALSE(weighted->isFillWeightHeight());
}

TEST_F(LayoutConfigTest, DeltasOffsetsAndPredicates)
{
    // The two pairs treat a missing second value differently: sizeDelta copies the first one,
    // while pos leaves y at 0.
    auto cfg = LayoutConfig::create(Table::record({{"sizeDelta", 4}, {"pos", Table::list({3})}}));
    EXPECT_EQ(cfg->widthDelta, 4);
    EXPECT_EQ(cfg->heightDelta, 4) << "one value gives both";
    EXPECT_EQ(cfg->x, 3);
    EXPECT_EQ(cfg->y, 0);
    cfg->setSizeDelta(Value("x"), Value(2));
    EXPECT_EQ(cfg->widthDelta, 0) << "not a number counts as 0";
    EXPECT_EQ(cfg->heightDelta, 2);

    // A number that is not one of the size codes counts as fixed, including 0, a negative number
    // and a very large one.
    for (double w : {0.0, -5.0, 39999999999.0}) {
        cfg->setWidth(Value(w));
        EXPECT_TRUE(cfg->isFixedWidth()) << w;
    }
    cfg->width.reset();
    EXPECT_FALSE(cfg->isFixedWidth()) << "absent is not fixed";
    cfg->setWidth(Value("relative"));
    EXPECT_TRUE(cfg->isRelativeSize());
    EXPECT_FALSE(cfg->isFixedWidth());
    // One code sets both sizes, so both predicates must hold after a single call.
    cfg->setSize(Value("ignore"));
    EXPECT_TRUE(cfg->isIgnorWidth() && cfg->isIgnorHeight());
}

TEST_F(LayoutConfigTest, DirectionsParse)
{
    // A name is turned into its code, and a number is taken as the code itself.
    EXPECT_EQ(Direction::parse(Value("leftTop")).code, 6);
    EXPECT_EQ(Direction::parse(Value(7)).code, 7);
    // Nil means that no direction was given, which is not an error: the code is absent but ok
    // stays true. An unknown name or the value true also lacks a code, but there ok is false, so a
    // caller has to look at ok to tell the two apart.
    EXPECT_FALSE(Direction::parse(Value()).code);
    EXPECT_TRUE(Direction::parse(Value()).ok);
    EXPECT_FALSE(Direction::parse(Value(false)).code);
    EXPECT_FALSE(Direction::parse(Value("middle")).ok);
    EXPECT_TRUE(log.contains("wrong direction value: middle"));
    EXPECT_FALSE(Direction::parse(Value(true)).ok);

    // This list and the list of names below run in parallel, so an entry added to one needs its
    // partner at the same place in the other, and the loop's bound of 9 has to follow.
    const double codes[] = {Direction::left,       Direction::top,      Direction::center,
                            Direction::right,      Direction::bottom,   Direction::leftTop,
                            Direction::leftBottom, Direction::rightTop, Direction::rightBottom};
    const char* names[] = {"left",    "top",        "center",   "right",      "bottom",
                           "leftTop", "leftBottom", "rightTop", "rightBottom"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Direction::byName(names[i]), codes[i]) << names[i];
    // A corner belongs to both of its sides, so rightTop counts as top. A plain side is centred on
    // the other axis: bottom is centred across, and right is centred up and down.
    EXPECT_TRUE(Direction::isTop(Direction::rightTop) && !Direction::isTop(Direction::center));
    EXPECT_TRUE(Direction::isHCenter(Direction::bottom) && !Direction::isHCenter(Direction::left));
    EXPECT_TRUE(Direction::isVCenter(Direction::right) && !Direction::isVCenter(Direction::top));
    EXPECT_FALSE(Direction::isLeft(std::nullopt));

    // The list for relative holds the target's name, then the side of the target to go to, then
    // the alignment along that side.
    auto cfg = LayoutConfig::create(Table::record({{"relative", Table::list({"title", "bottom", "left"})},
                                                   {"anchor", "rightBottom"},
                                                   {"cell", "center"}}));
    ASSERT_TRUE(cfg);
    EXPECT_EQ(cfg->relativeTarget, "title");
    EXPECT_EQ(cfg->relativeDirection, Direction::bottom);
    EXPECT_EQ(cfg->relativeAlign, Direction::left);
    EXPECT_EQ(cfg->anchor, Direction::rightBottom);
    EXPECT_EQ(cfg->cell, Direction::center);
}

TEST_F(LayoutConfigTest, BadParametersFailWithTheirTexts)
{
    struct Case {
        const char* name;
        Params params;
        const char* text;
    };
    // The case with width and size also carries a bad anchor, which must not change the reported
    // text. The misspelt key has a check of its own, so it fails instead of only being logged like
    // other unknown keys.
    const Case cases[] = {
        {"an unknown size code", Table::record({{"width", "huge"}}), "wrong size value: huge"},
        {"an unknown size code in size", Table::record({{"size", Table::list({10, "tall"})}}),
         "wrong size value: tall"},
        {"an unknown anchor", Table::record({{"anchor", "middle"}}), "wrong direction value: middle"},
        {"width with size", Table::record({{"width", 10}, {"size", 20}, {"anchor", "middle"}}),
         "LayoutConfig params has mutex param! [width] and [size]."},
        {"height with size", Table::record({{"size", 20}, {"height", 10}}),
         "LayoutConfig params has mutex param! [height] and [size]."},
        {"the misspelt key", Table::record({{"reltaive", Table::list({"a"})}}),
         "Fqu! you use wrong name! it's R.E.L.A.T.I.V.E!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        EXPECT_FALSE(LayoutConfig::create(c.params));
        EXPECT_TRUE(log.contains(c.text));
    }
    log.clear();
    // Only the log is of interest here, so the result is dropped. If the setters ran before the
    // check, the bad anchor would leave its own line.
    LayoutConfig::create(Table::record({{"width", 10}, {"size", 20}, {"anchor", "middle"}}));
    EXPECT_FALSE(log.contains("wrong direction value")) << "the mutex check comes before any setter";

    log.clear();
    // The setter's name in the message is built from the key, so colour becomes setColour. The
    // width after the bad key is still applied.
    auto cfg = LayoutConfig::create(Table::record({{"colour", 1}, {"width", 5}}));
    ASSERT_TRUE(cfg) << "an unknown key only logs";
    EXPECT_TRUE(log.contains("calling invalid setter: setColour"));
    EXPECT_EQ(cfg->width, 5);

    cfg->setWidth(Value("nope"));
    EXPECT_EQ(cfg->width, 5) << "a refused size leaves the field";
}

TEST_F(LayoutConfigTest, LayoutParametersGoThroughTheirSetters)
{
    // The paddings are in the order left, top, right, bottom. The gap is the one across, then the
    // one up and down.
    auto layout = RelativeLayout::create(Table::record({{"padding", Table::list({1, 2, 3, 4})}, {"gap", 6}}));
    EXPECT_EQ(layout->getPadding(), (std::array<double, 4>{1, 2, 3, 4}));
    EXPECT_EQ(layout->getGap(), (std::pair<double, double>{6, 0})) << "a missing gap counts as 0";
    // A relative layout has no align parameter, so the key ends in the same log line as an unknown
    // key of a configuration.
    RelativeLayout::create(Table::record({{"align", Table::list({"center", "center"})}}));
    EXPECT_TRUE(log.contains("calling invalid setter: setAlign"));
    EXPECT_EQ(RelativeLayout::create()->getPadding(), (std::array<double, 4>{0, 0, 0, 0}));
}
