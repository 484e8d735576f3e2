/*
 * Places children in containers with the relative, box and board layouts and compares exact
 * positions and sizes. Most tests build a container and its children with the two helpers, run a
 * layout's update by hand and read the children back, so no frame has to pass; only the last test
 * lets frames run. A pass that fails logs its reason and stops, but keeps what it has done so far,
 * and several tests rely on that order. Children often start at an odd position, so that one left
 * alone can be told from one placed at the corner.
 */
#include "norva/display/Graphics.h"
#include "norva/gui/Component.h"
#include "norva/gui/LayoutManager.h"
#include "norva/layout/BoardLayout.h"
#include "norva/layout/BoxLayout.h"
#include "norva/layout/HBoxLayout.h"
#include "norva/layout/RelativeLayout.h"
#include "norva/layout/VBoxLayout.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace norva;

namespace {

using Pos = std::pair<double, double>;
using Size = std::pair<double, double>;

// The helpers are public because RelativeFailuresEndThePass calls child through a reference to
// this class. Each test is a derived class, and C++ does not let it reach a protected member
// through a reference to its base.
class LayoutsTest : public testing_support::DisplayFixture {
public:
    std::shared_ptr<Component> container(double w, double h)
    {
        auto c = Component::create();
        c->setSize(w, h);
        return c;
    }
    // A w × h child, named, with a configuration made from the parameters (none: no
    // configuration), at the top-left corner (x, y).
    std::shared_ptr<Graphics> child(const std::shared_ptr<Component>& parent, const std::string& name,
                                    double w, double h, const Params& config = nullptr, double x = 0,
                                    double y = 0)
    {
        auto g = Graphics::create(Table::record({{"size", Table::list({w, h})}, {"name", Value(name)}}));
        g->setPos(x, y);
        // No parameters and an empty table are different: the first leaves the child without a
        // configuration, so the layouts read its size but may leave it where it is, while the
        // second gives it one with the start values.
        if (config) {
            auto cfg = LayoutConfig::create(config);
            // A null configuration would pass quietly as a child without one, so a mistake in a
            // test's parameters is caught here under the child's name.
            EXPECT_TRUE(cfg) << name;
            g->setLayoutConfig(Value(cfg));
        }
        parent->addChild(g);
        return g;
    }
};

} // namespace

// ---- relative layout ----

TEST_F(LayoutsTest, RelativePlacementNextToATarget)
{
    struct Case {
        const char* direction;
        const char* align;
        Pos want;
    };
    // The target is 100 × 40 at (10, 5); the child 20 × 20; gaps 10 across, 4 up and down.
    const Case cases[] = {
        {"right", "center", {120, 15}}, {"right", "top", {120, 5}},       {"right", "bottom", {120, 25}},
        {"left", "center", {-20, 15}},  {"left", "leftTop", {-20, 15}},   {"top", "left", {10, -19}},
        {"top", "right", {90, -19}},    {"top", "center", {50, -19}},     {"bottom", "left", {10, 49}},
        {"center", "left", {50, 15}},   {"rightBottom", "top", {50, 15}},
    };
    // To the right, x is 10 + 100 + 10 = 120, and centred along that side y is 5 + (40 - 20) / 2 =
    // 15. Above, y is 5 - 20 - 4 = -19, so a child may land outside the container. The gap applies
    // only in the direction of the placement. A corner given as the direction, or as the
    // alignment, acts as the centre, and a child placed at the centre ignores its alignment.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + c.align);
        auto box = container(300, 200);
        child(box, "target", 100, 40, nullptr, 10, 5);
        auto g = child(box, "c", 20, 20,
                       Table::record({{"relative", Table::list({"target", c.direction, c.align})}}));
        RelativeLayout::create(Table::record({{"gap", Table::list({10, 4})}}))->update(*box);
        EXPECT_EQ(g->getPos(), c.want);
    }
}

TEST_F(LayoutsTest, RelativeAnchorsSizesAndOffsets)
{
    struct Case {
        const char* name;
        Params layout;
        Params config;
        Size size;
        Pos want;
        Size wantSize;
        // Only the weight case sets this. Half of 301 is 150.5, and a rounded result would show.
        double width = 300;
    };
    // At the right bottom with paddings of 5, x is 300 - 5 - 50 = 245 and y is 200 - 5 - 30 = 165,
    // and pos is added after that. Centred, x is (300 - 100) / 2 = 100, whatever the left padding
    // is. Filling the parent inside the paddings gives 300 - 10 - 30 = 260 by 200 - 20 - 40 = 140.
    const Case cases[] = {
        {"right bottom with paddings 5",
         Table::record({{"padding", Table::list({5, 5, 5, 5})}}),
         Table::record({{"anchor", "rightBottom"}}),
         {50, 30},
         {245, 165},
         {50, 30}},
        {"and an offset",
         Table::record({{"padding", Table::list({5, 5, 5, 5})}}),
         Table::record({{"anchor", "rightBottom"}, {"pos", Table::list({-10, 0})}}),
         {50, 30},
         {235, 165},
         {50, 30}},
        {"a centred anchor ignores the paddings",
         Table::record({{"padding", Table::list({20, 0, 0, 0})}}),
         Table::record({{"anchor", "center"}}),
         {100, 50},
         {100, 75},
         {100, 50}},
        {"no anchor is the top-left corner",
         Table::record({{"padding", Table::list({7, 3})}}),
         Table::make(),
         {10, 10},
         {7, 3},
         {10, 10}},
        {"fill-parent by a weight is not rounded",
         Table::make(),
         Table::record({{"widthWeight", 0.5}}),
         {10, 10},
         {0, 0},
         {150.5, 200},
         301},
        {"fill-parent within the paddings",
         Table::record({{"padding", Table::list({10, 20, 30, 40})}}),
         Table::record({{"size", "fill-parent"}}),
         {10, 10},
         {10, 20},
         {260, 140}},
        {"a fixed size with its delta",
         Table::make(),
         Table::record({{"size", 50}, {"sizeDelta", 5}}),
         {10, 10},
         {0, 0},
         {55, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = container(c.width, 200);
        auto g = child(box, "c", c.size.first, c.size.second, c.config);
        RelativeLayout::create(c.layout)->update(*box);
        EXPECT_EQ(g->getPos(), c.want);
        EXPECT_EQ(g->getSize(), c.wantSize);
    }
}

TEST_F(LayoutsTest, RelativeReferencesForwardChainsAndNames)
{
    // A child that names a later sibling is placed after it.
    auto box = container(300, 200);
    // The target is added after this child, so its position is not known at the first visit and
    // the child has to be put off until second is placed.
    auto first = child(box, "first", 20, 20, Table::record({{"relative", Table::list({"second", "right"})}}));
    auto second = child(box, "second", 30, 30, Table::record({{"anchor", "center"}}));
    auto sized =
        child(box, "sized", 5, 5,
              Table::record({{"size", "relative"}, {"relative", Table::list({"second", "bottom"})}}));
    RelativeLayout::create()->update(*box);
    EXPECT_EQ(second->getPos(), (Pos{135, 85}));
    // second is centred at 135, 85. To its right x is 135 + 30 = 165, and centred along that side
    // y is 85 + (30 - 20) / 2 = 90.
    EXPECT_EQ(first->getPos(), (Pos{165, 90}));
    EXPECT_EQ(sized->getSize(), (Size{30, 30})) << "a relative size copies the target's";
    // The size has to be copied before the placing. With its own 5 by 5 the child would be centred
    // at x 147.5 rather than 135.
    EXPECT_EQ(sized->getPos(), (Pos{135, 115}));

    // Chains where each child names the next: eleven work, twelve need an eleventh deferral.
    for (int n : {11, 12}) {
        SCOPED_TRACE(n);
        log.clear();
        auto chain = container(500, 500);
        std::vector<std::shared_ptr<Graphics>> kids;
        // c1 names c2, c2 names c3 and so on, and only the last child has an anchor. This is the
        // worst order for a layout that visits the children from first to last.
        for (int i = 1; i <= n; ++i) {
            Params cfg =
                i < n ? Table::record({{"relative", Table::list({"c" + std::to_string(i + 1), "right"})}})
                      : Table::record({{"anchor", "leftTop"}});
            // A start at 400, 400 lies far from where the chain ends up, so a child that was not
            // placed is easy to tell.
            kids.push_back(child(chain, "c" + std::to_string(i), 10, 10, cfg, 400, 400));
        }
        RelativeLayout::create()->update(*chain);
        if (n == 11) {
            EXPECT_FALSE(log.contains("dead loop"));
            // c11 sits at 0 and each child before it is 10 further right, so c1 is ten steps away
            // at 100.
            EXPECT_EQ(kids[0]->getPos(), (Pos{100, 0}));
        } else {
            EXPECT_TRUE(
                log.contains("RelativeLayout: try to many count! it's a dead loop! child:c1, target: c2"));
            EXPECT_EQ(kids[11]->getPos(), (Pos{0, 0})) << "placed before the failure, kept";
            EXPECT_EQ(kids[0]->getPos(), (Pos{400, 400})) << "not placed";
        }
    }

    // The first child of a name is the target; children without a configuration serve at once.
    auto twins = container(300, 200);
    child(twins, "t", 10, 10, nullptr, 50, 50);
    child(twins, "t", 10, 10, nullptr, 100, 100);
    // The second t would give x 110. The position of 60 shows that the first one is used.
    auto next = child(twins, "n", 10, 10, Table::record({{"relative", Table::list({"t", "right"})}}));
    RelativeLayout::create()->update(*twins);
    EXPECT_EQ(next->getPos(), (Pos{60, 50}));
}

TEST_F(LayoutsTest, RelativeFailuresEndThePass)
{
    struct Case {
        const char* name;
        std::function<void(LayoutsTest&, const std::shared_ptr<Component>&)> build;
        const char* text;
    };
    // A child that names itself, or two that name each other, cannot be placed and is put off
    // until the limit on tries is reached. A target left out of the layout ends the same way and
    // not as a missing one, because its name is found but it is never placed. A relative size
    // needs a target too, and without one the message shows nil.
    const Case cases[] = {
        {"a missing target",
         [](LayoutsTest& t, const std::shared_ptr<Component>& b) {
             t.child(b, "a", 10, 10, Table::record({{"relative", Table::list({"ghost", "right"})}}));
         },
         "RelativeLayout: relative target not found! target = ghost"},
        {"itself",
         [](LayoutsTest& t, const std::shared_ptr<Component>& b) {
             t.child(b, "me", 10, 10, Table::record({{"relative", Table::list({"me", "right"})}}));
         },
         "RelativeLayout: try to many count! it's a dead loop! child:me, target: me"},
        {"two that name each other",
         [](LayoutsTest& t, const std::shared_ptr<Component>& b) {
             t.child(b, "a", 10, 10, Table::record({{"relative", Table::list({"b", "right"})}}));
             t.child(b, "b", 10, 10, Table::record({{"relative", Table::list({"a", "right"})}}));
         },
         "it's a dead loop!"},
        {"a target left out of the layout",
         [](LayoutsTest& t, const std::shared_ptr<Component>& b) {
             auto out = t.child(b, "out", 10, 10, nullptr);
             out->setIncludeLayout(false);
             t.child(b, "a", 10, 10, Table::record({{"relative", Table::list({"out", "right"})}}));
         },
         "child:a, target: out"},
        {"a relative size without a target",
         [](LayoutsTest& t, const std::shared_ptr<Component>& b) {
             t.child(b, "a", 10, 10, Table::record({{"size", "relative"}}));
         },
         "RelativeLayout: relative target not found! target = nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto box = container(300, 200);
        // This child comes first and has a valid size, so it shows that sizes set before the
        // failure are not undone.
        auto sized = child(box, "sized", 10, 10, Table::record({{"size", 40}}), 5, 5);
        c.build(*this, box);
        RelativeLayout::create()->update(*box);
        EXPECT_TRUE(log.contains(c.text));
        EXPECT_EQ(sized->getSize(), (Size{40, 40})) << "sized before the failure";
    }
}

TEST_F(LayoutsTest, RelativePaddingGapAndKeptSizes)
{
    auto layout = RelativeLayout::create();
    layout->setPadding(1, 2, 3, 4);
    layout->setPadding(std::nullopt, 7, 8, 9);
    EXPECT_EQ(layout->getPadding(), (std::array<double, 4>{2, 7, 8, 9}))
        << "a missing left takes the old top";
    // Values left out at the end keep what was there, so only the left padding changes.
    layout->setPadding(5);
    EXPECT_EQ(layout->getPadding(), (std::array<double, 4>{5, 7, 8, 9}));

    // A delta on a size the layout keeps does not grow it on every pass.
    auto box = container(300, 200);
    // No size is given, so the layout keeps the child's current one. If the delta were added to
    // that size, three passes would bring the width from 30 to 45.
    auto kept = child(box, "kept", 30, 20, Table::record({{"sizeDelta", 5}}));
    auto ignored = child(box, "ignored", 30, 20, Table::record({{"size", "ignore"}, {"sizeDelta", 5}}));
    auto loose = child(box, "loose", 30, 20, nullptr, 9, 9);
    // Its configuration asks for 100, so the unchanged size below shows that the configuration is
    // not applied to a child left out of the layout.
    auto out = child(box, "out", 30, 20, Table::record({{"size", 100}}), 9, 9);
    out->setIncludeLayout(false);
    for (int pass = 0; pass < 3; ++pass)
        RelativeLayout::create()->update(*box);
    EXPECT_EQ(kept->getSize(), (Size{30, 20}));
    EXPECT_EQ(ignored->getSize(), (Size{30, 20}));
    EXPECT_EQ(loose->getPos(), (Pos{9, 9})) << "no configuration: left where it is";
    EXPECT_EQ(out->getSize(), (Size{30, 20})) << "left out of the layout";
    EXPECT_EQ(box->getSize(), (Size{300, 200})) << "the container's size never changes";
}

// ---- box layouts ----

TEST_F(LayoutsTest, BoxRowsAndColumns)
{
    struct Case {
        const char* name;
        Params layout;
        Size container;
        std::vector<Size> children;
        std::vector<Pos> want;
        Size wantContainer;
    };
    // Adds the direction to the given parameters, since a plain BoxLayout stacks a column. The
    // word has to be spelt as the layout reads it, because an unknown direction leaves the
    // children unplaced.
    auto row = [](std::initializer_list<std::pair<std::string_view, Value>> extra) {
        auto p = Table::record(extra);
        p->set("direction", Value("horizotal"));
        return p;
    };
    const auto centred = Table::list({"center", "center"});
    // The first row is 40 + 10 + 60 = 110 long, so it starts at (200 - 110) / 2 = 45, and the
    // second child at 45 + 40 + 10 = 95. In the container of 80 by 20 the row needs 110 by 30, and
    // the children are placed as if there were that much room even when the container may not
    // grow. From the bottom, the column of 20 + 5 + 30 = 55 starts at 45 and keeps the children's
    // order.
    const Case cases[] = {
        {"a centred row",
         row({{"gap", 10}, {"align", centred}}),
         {200, 50},
         {{40, 20}, {60, 30}},
         {{45, 15}, {95, 10}},
         {200, 50}},
        {"a row that grows its container",
         row({{"gap", 10}, {"align", centred}}),
         {80, 20},
         {{40, 20}, {60, 30}},
         {{0, 5}, {50, 0}},
         {110, 30}},
        {"a container that may not grow",
         row({{"gap", 10}, {"align", centred}, {"parentResizable", false}}),
         {80, 20},
         {{40, 20}, {60, 30}},
         {{0, 5}, {50, 0}},
         {80, 20}},
        {"a centred row with a left padding",
         row({{"gap", 10}, {"align", centred}, {"padding", Table::list({10, 0, 0, 0})}}),
         {200, 50},
         {{40, 10}, {40, 10}},
         {{65, 20}, {115, 20}},
         {200, 50}},
        {"a right-aligned row",
         row({{"align", Table::list({"right", "bottom"})}, {"padding", Table::list({1, 2, 3, 4})}}),
         {200, 50},
         {{40, 10}},
         {{157, 36}},
         {200, 50}},
        {"a column centred across",
         Table::record({{"align", Table::list({"center", "top"})}, {"padding", Table::list({10, 0, 30, 0})}}),
         {200, 100},
         {{60, 10}},
         {{60, 0}},
         {200, 100}},
        {"a column stacked from the bottom",
         Table::record({{"align", Table::list({"left", "bottom"})}, {"gap", Table::list({0, 5})}}),
         {100, 100},
         {{10, 20}, {10, 30}},
         {{0, 45}, {0, 70}},
         {100, 100}},
        {"a column centred up and down",
         Table::record({{"align", Table::list({"left", "center"})}, {"padding", Table::list({0, 10, 0, 0})}}),
         {100, 100},
         {{10, 20}},
         {{0, 50}},
         {100, 100}},
        {"nothing to place still grows to the paddings",
         Table::record({{"padding", Table::list({0, 30, 0, 40})}}),
         {50, 50},
         {},
         {},
         {50, 70}},
        {"an empty row grows across",
         row({{"padding", Table::list({30, 0, 40, 0})}}),
         {50, 50},
         {},
         {},
         {70, 50}},
    };
    // Padding acts differently on the two axes of a centred box. Along the row it shifts the whole
    // result: (200 - 90) / 2 = 55, plus the left padding of 10, gives 65. Across a column the
    // child is centred in the room between the paddings: 10 + (200 - 10 - 30 - 60) / 2 = 60.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = container(c.container.first, c.container.second);
        std::vector<std::shared_ptr<Graphics>> kids;
        for (const Size& s : c.children)
            kids.push_back(child(box, "k", s.first, s.second));
        BoxLayout::create(c.layout)->update(*box);
        for (std::size_t i = 0; i < kids.size(); ++i)
            EXPECT_EQ(kids[i]->getPos(), c.want[i]) << "child " << i + 1;
        EXPECT_EQ(box->getSize(), c.wantContainer);
    }
}

TEST_F(LayoutsTest, BoxSizesByWeightAndItsFailures)
{
    auto box = container(210, 50);
    auto a = child(box, "a", 10, 10, Table::record({{"widthWeight", 0.5}, {"height", 20}}));
    auto b = child(box, "b", 10, 10, Table::record({{"widthWeight", 0.5}, {"height", 20}}));
    // The gap is taken off before the weights are applied: 210 - 10 = 200, and half of that is 100
    // for each child. The second child then starts at 100 + 10 = 110.
    HBoxLayout::create(Table::record({{"gap", 10}}))->update(*box);
    EXPECT_EQ(a->getSize(), (Size{100, 20}));
    EXPECT_EQ(b->getSize(), (Size{100, 20}));
    EXPECT_EQ(b->getPos(), (Pos{110, 0}));

    // The odd width and the two extra rows would show at once if the width were shared among the
    // children or lost the gaps between them.
    auto column = container(101, 300);
    auto wide = child(column, "w", 10, 10, Table::record({{"width", "fill-parent"}, {"height", 10}}));
    child(column, "x", 10, 10);
    child(column, "y", 10, 10);
    VBoxLayout::create(Table::record({{"gap", Table::list({0, 7})}}))->update(*column);
    EXPECT_EQ(wide->getSize(), (Size{101, 10})) << "a column's width ignores the number of rows";

    log.clear();
    // Children are sized in order, so the first one has its 30 by 30 by the time the second one's
    // relative size is refused.
    auto failing = container(200, 50);
    auto first = child(failing, "first", 10, 10, Table::record({{"size", 30}}));
    child(failing, "rel", 10, 10, Table::record({{"size", "relative"}}));
    HBoxLayout::create()->update(*failing);
    EXPECT_TRUE(log.contains("BoxLayout do not support relative size!"));
    EXPECT_EQ(first->getSize(), (Size{30, 30})) << "sized before the failure";
    EXPECT_EQ(first->getPos(), (Pos{0, 0}));

    log.clear();
    auto badAlign = HBoxLayout::create();
    // The setter does not check the name. The error comes only when update needs the direction,
    // and the child then stays at 3, 3.
    badAlign->setAlign("middle", "top");
    EXPECT_EQ(badAlign->getAlign().first, "middle") << "stored as given";
    auto placed = container(200, 50);
    auto k = child(placed, "k", 10, 10, nullptr, 3, 3);
    badAlign->update(*placed);
    EXPECT_TRUE(log.contains("Not found direction!"));
    EXPECT_EQ(k->getPos(), (Pos{3, 3}));

    // An unknown direction affects only the placing, which comes after the sizing. The child
    // therefore gets its 20 by 20 but does not move.
    auto sideways = BoxLayout::create(Table::record({{"direction", "diagonal"}}));
    auto s = child(placed, "s", 10, 10, Table::record({{"size", 20}}), 7, 7);
    sideways->update(*placed);
    EXPECT_EQ(s->getSize(), (Size{20, 20})) << "sized";
    EXPECT_EQ(s->getPos(), (Pos{7, 7})) << "but not placed";
}

TEST_F(LayoutsTest, BoxDefaultsAndTheContentSize)
{
    EXPECT_EQ(HBoxLayout::create()->getDirection(), BoxLayout::DIRECTION_HORIZOTAL);
    EXPECT_EQ(VBoxLayout::create()->getDirection(), BoxLayout::DIRECTION_VERTICAL);
    EXPECT_EQ(BoxLayout::create()->getDirection(), BoxLayout::DIRECTION_VERTICAL);
    EXPECT_EQ(HBoxLayout::create(Table::record({{"direction", "vertical"}}))->getDirection(), "vertical")
        << "parameters come after the class's own default";

    auto box = container(10, 10);
    auto a = child(box, "a", 40, 20);
    auto b = child(box, "b", 60, 30);
    auto out = child(box, "out", 500, 500);
    out->setIncludeLayout(false);
    auto layout = HBoxLayout::create(Table::record({{"gap", 10}, {"padding", Table::list({1, 2, 3, 4})}}));
    // Across, 40 + 10 + 60 plus the paddings 1 and 3 gives 114; up and down, the tallest child's
    // 30 plus 2 and 4 gives 36. The child of 500 by 500 is left out and does not count.
    EXPECT_EQ(layout->getLayoutSize(box->getChildren()), (Size{114, 36}));
    layout->setDirection("vertical");
    // Turned into a column, the width is the widest child's 60 plus 4. The height is 20 + 30 + 6 =
    // 56 with no gap, because the single gap value applies only across.
    EXPECT_EQ(layout->getLayoutSize(box->getChildren()), (Size{64, 56}));
    layout->update(*box);
    EXPECT_EQ(out->getPos(), (Pos{0, 0})) << "a child left out is not placed";
}

// ---- board layout ----

TEST_F(LayoutsTest, BoardCells)
{
    struct Cell {
        const char* cell;
        Params config;
        Pos pos;
        Size size;
    };
    struct Case {
        const char* name;
        Params layout;
        Size container;
        std::vector<Cell> cells;
    };
    // Puts the cell into the parameters, so that a case lists only what sets it apart.
    auto cfg = [](const char* cell, std::initializer_list<std::pair<std::string_view, Value>> extra) {
        auto p = Table::record(extra);
        p->set("cell", Value(cell));
        return p;
    };
    // The mode decides which pair spans the container: top and bottom take the full width in the
    // cases here, and the others share the height between them. In the first case the center
    // starts at 10 + 60 + 10 = 80 and ends one gap above the bottom cell at 240, so it is 150
    // high. In the last one it runs from 15 + 4 = 19 to 75 - 4 = 71, a width of 52.
    const Case cases[] = {
        {"horizon mode with paddings and gaps",
         Table::record({{"mode", "horizon"},
                        {"padding", Table::list({20, 10, 20, 10})},
                        {"gap", Table::list({10, 10})}}),
         {400, 300},
         {{"top", cfg("top", {{"height", 60}}), {20, 10}, {360, 60}},
          {"bottom", cfg("bottom", {{"height", 50}}), {20, 240}, {360, 50}},
          {"center", cfg("center", {}), {20, 80}, {360, 150}}}},
        {"vertical mode with a weighted left cell",
         Table::make(),
         {300, 200},
         {{"top", cfg("top", {{"height", 40}}), {0, 0}, {300, 40}},
          {"left", cfg("left", {{"widthWeight", 0.25}}), {0, 40}, {75, 160}},
          {"center", cfg("center", {}), {75, 40}, {225, 160}}}},
        {"horizon mode with two weighted sides",
         Table::record({{"mode", "horizon"}, {"gap", 10}}),
         {210, 100},
         {{"left", cfg("left", {{"widthWeight", 0.5}}), {0, 0}, {100, 100}},
          {"right", cfg("right", {{"widthWeight", 0.5}}), {110, 0}, {100, 100}}}},
        {"a top cell with only a height spans the width less the paddings",
         Table::record({{"padding", 5}}),
         {200, 100},
         {{"top", cfg("top", {{"height", 50}}), {5, 5}, {190, 50}}}},
        {"vertical mode with every cell",
         Table::record({{"gap", 4}}),
         {100, 100},
         {{"top", cfg("top", {{"height", 10}}), {0, 0}, {100, 10}},
          {"bottom", cfg("bottom", {{"height", 20}}), {0, 80}, {100, 20}},
          {"left", cfg("left", {{"width", 15}}), {0, 14}, {15, 62}},
          {"right", cfg("right", {{"width", 25}}), {75, 14}, {25, 62}},
          {"center", cfg("center", {}), {19, 14}, {52, 62}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = container(c.container.first, c.container.second);
        std::vector<std::shared_ptr<Graphics>> kids;
        // Each child starts as 1 by 1 at 333, 333, a place that no case expects, so a cell the
        // layout skipped fails both checks.
        for (const Cell& cell : c.cells)
            kids.push_back(child(box, cell.cell, 1, 1, cell.config, 333, 333));
        BoardLayout::create(c.layout)->update(*box);
        for (std::size_t i = 0; i < kids.size(); ++i) {
            SCOPED_TRACE(c.cells[i].cell);
            EXPECT_EQ(kids[i]->getPos(), c.cells[i].pos);
            EXPECT_EQ(kids[i]->getSize(), c.cells[i].size);
        }
    }
}

TEST_F(LayoutsTest, BoardSettersAndFailures)
{
    auto board = BoardLayout::create();
    EXPECT_EQ(board->getMode(), BoardLayout::MODE_VERTICAL);
    // One value gives all four paddings here, and one gap value gives both gaps. In a relative
    // layout a single value sets only the left padding, and a lone gap leaves the other at 0.
    board->setPadding(5);
    EXPECT_EQ(board->getPadding(), (std::array<double, 4>{5, 5, 5, 5}));
    board->setGap(8);
    EXPECT_EQ(board->getGap(), (std::pair<double, double>{8, 8}));
    EXPECT_TRUE(board->setMode(Value("horizon")));
    EXPECT_EQ(board->getMode(), BoardLayout::MODE_HORIZON);
    // A mode can also be given by its number. This puts the board back to vertical, and the
    // refused name in the next call must leave it so.
    EXPECT_TRUE(board->setMode(Value(2)));
    EXPECT_FALSE(board->setMode(Value("diagonal")));
    EXPECT_TRUE(log.contains("BoardLayout: wrong mode: diagonal"));
    EXPECT_EQ(board->getMode(), BoardLayout::MODE_VERTICAL);

    struct Case {
        const char* side;
        Params config;
        const char* text;
    };
    // The outer cells need a real number on the axis that takes room from the center: a width for
    // left and right, a height for top and bottom. Fill-parent, relative and an absent size all
    // fail, and so does a weight on a top cell's height, although a weight is accepted for the
    // width of a side cell.
    const Case cases[] = {
        {"left", Table::record({{"cell", "left"}, {"width", "fill-parent"}}),
         "BoardLayout-left need fixed width!"},
        {"right", Table::record({{"cell", "right"}}), "BoardLayout-right need fixed width!"},
        {"top", Table::record({{"cell", "top"}, {"heightWeight", 1}}), "BoardLayout-top need fixed height!"},
        {"bottom", Table::record({{"cell", "bottom"}, {"height", "relative"}}),
         "BoardLayout-bottom need fixed height!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        log.clear();
        auto box = container(100, 100);
        // Added before the top cell on purpose. The top cell is still laid out when this one
        // fails, so the board goes by cell and not by the order of the children.
        auto bad = child(box, "bad", 1, 1, c.config, 50, 50);
        // The top cell when the failing one is not a top cell itself.
        auto top = child(box, "t", 1, 1, Table::record({{"cell", "top"}, {"height", 10}}), 50, 50);
        auto center = child(box, "c", 1, 1, Table::record({{"cell", "center"}}), 50, 50);
        BoardLayout::create()->update(*box);
        EXPECT_TRUE(log.contains(c.text));
        // In the top case the failing child is itself the first top cell, so there is nothing
        // handled before it to check.
        if (std::string(c.side) != "top") {
            EXPECT_EQ(top->getSize(), (Size{100, 10})) << "handled before the failure, kept";
        }
        EXPECT_EQ(center->getPos(), (Pos{50, 50})) << "the pass ended";
    }

    // Two center children: the first is laid out, the second left alone.
    auto box = container(100, 100);
    auto first = child(box, "a", 1, 1, Table::record({{"cell", "center"}}));
    auto second = child(box, "b", 1, 1, Table::record({{"cell", "center"}}), 7, 7);
    // A child without a configuration belongs to no cell, so it keeps its position.
    auto plain = child(box, "p", 1, 1, nullptr, 7, 7);
    BoardLayout::create()->update(*box);
    EXPECT_EQ(first->getSize(), (Size{100, 100}));
    EXPECT_EQ(second->getSize(), (Size{1, 1}));
    EXPECT_EQ(second->getPos(), (Pos{7, 7}));
    EXPECT_EQ(plain->getPos(), (Pos{7, 7}));
}

namespace {

// A child that, as a text label does, asks its container for a new layout on every setSize,
// changed or not.
class LabelLike : public Graphics {
public:
    void setSize(std::optional<double> w, std::optional<double> h) override
    {
        Graphics::setSize(w, h);
        // There is no parent until the label is added, so a size set before that asks for nothing.
        if (auto parent = getParent())
            parent->invalidateLayout();
    }
};

// Counts its updates.
class CountingBoard : public BoardLayout {
public:
    // Counts first and then runs the real layout, so a pass that fails part of the way is counted
    // as well.
    void update(Component& container) override
    {
        ++updates;
        BoardLayout::update(container);
    }
    int updates = 0;
};

} // namespace

TEST_F(LayoutsTest, ALabelInABoardCellIsNotLaidOutEveryFrame)
{
    auto box = container(200, 100);
    // Built through make with the subclass as its argument, so that the overridden setSize is the
    // one the layout calls.
    auto label = DisplayObject::make<LabelLike>();
    label->setLayoutConfig(Value(LayoutConfig::create(Table::record({{"cell", "center"}}))));
    box->addChild(label);
    auto board = BaseLayout::make<CountingBoard>();
    box->setLayout(board);
    // If the board set the label's size on each pass even when it had not changed, the label would
    // ask for another pass each time, and ten frames would give about ten updates.
    frames(10);
    EXPECT_EQ(label->getSize(), (Size{200, 100}));
    EXPECT_LE(board->updates, 2) << "one pass, and at most one more for the label's own request";
    // The count may be one or two at this point. What matters is that ten more frames add nothing
    // to it, which shows that the layout has come to rest and is not merely running less often.
    const int settled = board->updates;
    frames(10);
    EXPECT_EQ(board->updates, settled);
}
