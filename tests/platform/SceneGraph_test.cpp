/*
 * Builds small scenes of layers and props, runs DrawListBuilder over them and checks the items,
 * vertices and scissors that come out, along with hit tests and coordinate conversion, which need
 * no drawing. A prop takes its geometry from a deck, its place from its parent chain and its
 * drawing order from its layer; a render table lists the layers. The helper draw fills a fresh
 * list at each call, so a change to the scene shows up at the next one. The last test compares the
 * two forms a draw list can take.
 */
#include "platform/DrawListBuilder.h"
#include "platform/Layer.h"
#include "platform/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>
#include <vector>

using namespace plat;

namespace {

// A 960 × 640 view with the origin at the top left over a window of the given size.
std::shared_ptr<Layer> viewLayer(double windowW = 960, double windowH = 640)
{
    auto layer = Layer::create();
    auto vp = Viewport::create();
    vp->setSize(windowW, windowH);
    // The negative y scale and the offset put world (0, 0) at the top left with y growing
    // downward. The view spans 960 × 640 world units whatever the window size, so in a 1920-wide
    // window world x 100 lies at pixel 200.
    vp->setScale(960, -640);
    vp->setOffset(-1, 1);
    layer->setViewport(vp);
    return layer;
}

std::shared_ptr<Prop> quadProp(double x0, double y0, double x1, double y1)
{
    auto deck = QuadDeck::create();
    deck->setRect(x0, y0, x1, y1);
    auto p = Prop::create();
    p->setDeck(deck);
    return p;
}

RenderTable tableOf(std::initializer_list<std::shared_ptr<Layer>> layers)
{
    RenderTable t;
    for (const auto& l : layers)
        t.push_back({l, nullptr});
    return t;
}

DrawList draw(const RenderTable& t, int w = 960, int h = 640)
{
    DrawList list;
    DrawListBuilder().build(t, list, w, h);
    return list;
}

// The window position of an item's first vertex.
std::pair<float, float> firstVertex(const DrawList& l, const DrawItem& item)
{
    // Goes through indices, so it suits a list in the recording form, where they are filled in.
    const DrawVertex& v = l.vertices[l.indices[item.firstIndex]];
    return {v.x, v.y};
}

} // namespace

TEST(SceneGraph, PropsDrawByPriorityThenInsertion)
{
    auto layer = viewLayer();
    auto a = quadProp(0, 0, 1, 1), b = quadProp(0, 0, 1, 1), c = quadProp(0, 0, 1, 1), d = quadProp(0, 0, 1, 1);
    a->setPriority(5);
    b->setPriority(1);
    c->setPriority(5);
    // d has none: it counts as 0
    for (auto& p : {a, b, c, d})
        layer->insertProp(p);
    auto list = draw(tableOf({layer}));
    // Expected order: d at 0, b at 1, then a and c, which tie at 5 and keep their insertion order.
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].prop, d.get());
    EXPECT_EQ(list.items[1].prop, b.get());
    EXPECT_EQ(list.items[2].prop, a.get());
    EXPECT_EQ(list.items[3].prop, c.get());

    b->setPriority(9);
    list = draw(tableOf({layer}));
    EXPECT_EQ(list.items[3].prop, b.get()) << "a priority change re-sorts the layer";
}

TEST(SceneGraph, VectorSortFollowsWeightedPositionsEveryFrame)
{
    auto layer = viewLayer();
    // Only the weight of y is set, so a prop's vertical place decides the order, not when it was
    // inserted.
    layer->setSortMode(SortMode::Vector, {0, 1, 0, 0});
    auto low = quadProp(0, 0, 1, 1), high = quadProp(0, 0, 1, 1);
    low->setLoc(0, 300);
    high->setLoc(0, 100);
    layer->insertProp(low);
    layer->insertProp(high);
    auto list = draw(tableOf({layer}));
    EXPECT_EQ(list.items[0].prop, high.get()) << "smaller y first: further up the screen is further back";
    high->setLoc(0, 500);
    list = draw(tableOf({layer}));
    EXPECT_EQ(list.items[0].prop, low.get());
}

TEST(SceneGraph, NestedRenderTablesDrawInPlace)
{
    auto l1 = viewLayer(), l2 = viewLayer(), l3 = viewLayer();
    auto p1 = quadProp(0, 0, 1, 1), p2 = quadProp(0, 0, 1, 1), p3 = quadProp(0, 0, 1, 1);
    l1->insertProp(p1);
    l2->insertProp(p2);
    l3->insertProp(p3);
    RenderTable t;
    t.push_back({l1, nullptr});
    auto nested = std::make_shared<RenderTable>(tableOf({l2}));
    t.push_back({nullptr, nested});
    t.push_back({l3, nullptr});
    auto list = draw(t);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].prop, p1.get());
    EXPECT_EQ(list.items[1].prop, p2.get());
    EXPECT_EQ(list.items[2].prop, p3.get());
}

TEST(SceneGraph, ColoursMultiplyDownTheParentChainAndArePremultiplied)
{
    auto layer = viewLayer();
    auto parent = Prop::create();
    parent->setColor(0.5, 1, 1, 1);
    auto child = quadProp(0, 0, 10, 10);
    child->setColor(1, 1, 1, 0.5);
    // The parent is in no layer and has no deck, yet its colour counts. The child's colour is
    // multiplied by the parent's and the layer's, so alpha is 0.5 × 1 × 0.5 = 0.25.
    child->setParent(parent.get());
    layer->setColor(1, 1, 1, 0.5);
    layer->insertProp(child);
    auto list = draw(tableOf({layer}));
    ASSERT_EQ(list.items.size(), 1u);
    // straight (0.5, 1, 1, 0.25) -> premultiplied (0.125, 0.25, 0.25, 0.25)
    EXPECT_FLOAT_EQ(list.items[0].color[0], 0.125f);
    EXPECT_FLOAT_EQ(list.items[0].color[1], 0.25f);
    EXPECT_FLOAT_EQ(list.items[0].color[3], 0.25f);
    const DrawVertex& v = list.vertices[0];
    // Vertex colours are bytes: 0.125 × 255 is 31.9 and rounds to 32, 0.25 × 255 is 63.75 and
    // rounds to 64.
    EXPECT_EQ(v.r, 32);
    EXPECT_EQ(v.g, 64);
    EXPECT_EQ(v.a, 64);
}

TEST(SceneGraph, HiddenOrClearPropsAndHiddenAncestorsDrawNothing)
{
    auto layer = viewLayer();
    auto parent = Prop::create();
    auto child = quadProp(0, 0, 1, 1);
    child->setParent(parent.get());
    layer->insertProp(child);
    parent->setVisible(false);
    EXPECT_TRUE(draw(tableOf({layer})).items.empty());
    // Each cause is undone before the next is tried, so an empty list has just one possible
    // reason.
    parent->setVisible(true);
    child->setColor(1, 1, 1, 0);
    EXPECT_TRUE(draw(tableOf({layer})).items.empty());
    child->setColor(1, 1, 1, 1);
    layer->setVisible(false);
    EXPECT_TRUE(draw(tableOf({layer})).items.empty());
}

TEST(SceneGraph, DeckIndexRules)
{
    auto layer = viewLayer();
    auto list = QuadListDeck::create();
    list->reserveUVRects(2);
    list->reserveQuads(2);
    list->setRect(1, 0, 0, 10, 10);
    list->setRect(2, 0, 0, 20, 20);
    list->reservePairs(2);
    // Pairs, regions and quads are numbered from 1. Pair i uses quad i here, so the width of the
    // bounds tells which pair was picked.
    list->setPair(1, 1, 1);
    list->setPair(2, 2, 2);
    auto p = Prop::create();
    p->setDeck(list);
    layer->insertProp(p);
    struct Case {
        int index;
        bool draws;
        double xMax;
    };
    // Indices outside 1..2 neither wrap nor clamp: the prop then draws nothing and has no bounds.
    for (Case c : {Case{1, true, 10}, Case{2, true, 20}, Case{3, false, 0}, Case{0, false, 0}, Case{-1, false, 0}}) {
        p->setIndex(c.index);
        auto d = draw(tableOf({layer}));
        EXPECT_EQ(d.items.size(), c.draws ? 1u : 0u) << c.index;
        auto b = p->getBounds();
        EXPECT_EQ(b.has_value(), c.draws) << c.index;
        if (b) {
            EXPECT_EQ(b->xMax, c.xMax);
        }
    }
    auto bare = Prop::create();
    EXPECT_FALSE(bare->getBounds().has_value()) << "no deck, no bounds";
    EXPECT_FALSE(bare->inside(0, 0));
}

TEST(SceneGraph, QuadListListsDrawSeveralPairsAndSkipBrokenOnes)
{
    auto deck = QuadListDeck::create();
    deck->reserveUVRects(1);
    deck->reserveQuads(3);
    for (int i = 1; i <= 3; ++i)
        deck->setRect(i, 0, 0, i * 10, i * 10);
    deck->reservePairs(4);
    deck->setPair(1, 1, 1);
    deck->setPair(2, 1, 2);
    deck->setPair(3, 1, 3);
    deck->setPair(4, 7, 9); // names a region and a quad that do not exist
    deck->reserveLists(2);
    // The arguments are the list, its first pair and the number of pairs. List 2 below asks for
    // pairs 3 to 7 of the 4 there are.
    deck->setList(1, 1, 2);
    deck->setList(2, 3, 5); // runs past the pairs
    auto layer = viewLayer();
    auto p = Prop::create();
    p->setDeck(deck);
    layer->insertProp(p);
    auto d = draw(tableOf({layer}));
    // The prop's index was not set and stands at 1. In a deck with lists it selects a list, not a
    // pair: list 1 is pairs 1 and 2, at six indices each.
    EXPECT_EQ(d.items[0].indexCount, 12u) << "two quads";
    p->setIndex(2);
    d = draw(tableOf({layer}));
    EXPECT_EQ(d.items[0].indexCount, 6u) << "pair 3 only; the broken pair and the overrun draw nothing";
}

TEST(SceneGraph, RotationTurnsClockwiseOnTheScreen)
{
    auto layer = viewLayer();
    auto p = quadProp(0, 0, 100, 0);
    p->setLoc(100, 100);
    p->setRot(90);
    layer->insertProp(p);
    auto list = draw(tableOf({layer}));
    // The quad's corner (100, 0) of its own space: a quarter turn clockwise sends +x to +y (down).
    const DrawVertex& v = list.vertices[list.indices[list.items[0].firstIndex + 1]];
    // The turned corner (0, 100) plus the location (100, 100) is (100, 200); a turn the other way
    // would give y = 0.
    EXPECT_NEAR(v.x, 100, 1e-4);
    EXPECT_NEAR(v.y, 200, 1e-4);
}

TEST(SceneGraph, LinearMatrixStandsInForRotationAndScale)
{
    auto p = Prop::create();
    p->setLoc(10, 20);
    // The pivot must not be zero: with (1, 1), tx and ty contain the off-diagonal terms, so the
    // loop below checks b and c through them although it does not compare them directly.
    p->setPiv(1, 1);
    p->setScl(2, 3);
    p->setRot(30);
    Affine viaRotScale = p->localMatrix();
    auto q = Prop::create();
    q->setLoc(10, 20);
    q->setPiv(1, 1);
    q->setLinear(viaRotScale.a, viaRotScale.b, viaRotScale.c, viaRotScale.d);
    Affine viaLinear = q->localMatrix();
    for (double v : {viaRotScale.a - viaLinear.a, viaRotScale.d - viaLinear.d, viaRotScale.tx - viaLinear.tx,
                     viaRotScale.ty - viaLinear.ty})
        EXPECT_NEAR(v, 0, 1e-12);
    double x, y;
    viaLinear.apply(1, 1, x, y);
    EXPECT_NEAR(x, 10, 1e-12) << "the pivot lands on the location";
    EXPECT_NEAR(y, 20, 1e-12);
}

TEST(SceneGraph, HitTestsGoThroughRotatedAndScaledParents)
{
    auto parent = Prop::create();
    parent->setLoc(200, 200);
    parent->setRot(90);
    parent->setScl(2, 2);
    auto child = quadProp(0, 0, 10, 5);
    child->setParent(parent.get());
    // Child (0..10, 0..5) scaled by 2 and turned a quarter: x spans 190..200, y spans 200..220.
    struct Case {
        double x, y;
        bool in;
    };
    // Without the turn the box would span x 200..220 and y 200..210 and would hold (205, 210) and
    // (201, 201), so those two cases catch a lost rotation.
    for (Case c : {Case{195, 210, true}, Case{199, 219, true}, Case{205, 210, false}, Case{195, 225, false},
                   Case{201, 201, false}}) {
        EXPECT_EQ(child->inside(c.x, c.y), c.in) << c.x << "," << c.y;
    }
    EXPECT_TRUE(child->inside(201, 201, 0, 2)) << "a pad grows the bounds";
}

TEST(SceneGraph, PointQueriesTakeTheHighestPriorityThenTheNewest)
{
    auto layer = viewLayer();
    auto a = quadProp(0, 0, 100, 100), b = quadProp(0, 0, 100, 100), c = quadProp(0, 0, 100, 100);
    a->setPriority(3);
    b->setPriority(7);
    c->setPriority(3);
    layer->setSortMode(SortMode::PriorityDescending);
    for (auto& p : {a, b, c})
        layer->insertProp(p);
    // b leads with 7; a and c tie at 3 and the later insertion goes first, so c precedes a.
    auto hits = layer->propListForPoint(50, 50);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], b);
    EXPECT_EQ(hits[1], c);
    EXPECT_EQ(hits[2], a);
    EXPECT_TRUE(layer->propListForPoint(150, 50).empty());
}

TEST(SceneGraph, WndToWorldThroughStretchedViewports)
{
    struct Case {
        double winW, winH, wx, wy, x, y;
    };
    const Case cases[] = {
        {960, 640, 480, 320, 480, 320},
        {1920, 1280, 1920, 1280, 960, 640},
        {1920, 1280, 100, 50, 50, 25},
        {1280, 640, 1280, 320, 960, 320}, // non-uniform: x is stretched, y is not
        {1280, 640, 640, 0, 480, 0},
    };
    for (const Case& c : cases) {
        // In the 1280 × 640 window x is divided by 1280 / 960 and y by 1, so window (1280, 320) is
        // world (960, 320). Converting back has to return the starting point, which shows that the
        // two methods are inverses.
        auto layer = viewLayer(c.winW, c.winH);
        double x, y;
        ASSERT_TRUE(layer->wndToWorld(c.wx, c.wy, x, y));
        EXPECT_NEAR(x, c.x, 1e-9) << c.winW << "x" << c.winH;
        EXPECT_NEAR(y, c.y, 1e-9);
        double bx, by;
        layer->worldToWnd(x, y, bx, by);
        EXPECT_NEAR(bx, c.wx, 1e-9);
        EXPECT_NEAR(by, c.wy, 1e-9);
    }
}

TEST(SceneGraph, LayerTransformMovesEverythingItDraws)
{
    auto scene = Node::create();
    auto layer = viewLayer();
    layer->setParent(scene.get());
    auto p = quadProp(0, 0, 10, 10);
    layer->insertProp(p);
    scene->setLoc(100, 0);
    auto list = draw(tableOf({layer}));
    EXPECT_EQ(firstVertex(list, list.items[0]), (std::pair<float, float>{100, 0}));
    double x, y;
    // The conversion undoes the layer's transform as well: 105 less the scene's 100 is 5. A prop's
    // inside works in that same space, so the result can go straight into a hit test.
    layer->wndToWorld(105, 5, x, y);
    EXPECT_NEAR(x, 5, 1e-9);
    EXPECT_TRUE(p->inside(x, y));
}

TEST(SceneGraph, CameraShiftsTheView)
{
    auto layer = viewLayer();
    auto cam = Camera::create();
    cam->setLoc(50, 0);
    layer->setCamera(cam);
    auto p = quadProp(50, 0, 60, 10);
    layer->insertProp(p);
    auto list = draw(tableOf({layer}));
    // The camera's location is taken off world positions: 50 - 50 puts the quad's left edge at
    // window x 0.
    EXPECT_EQ(firstVertex(list, list.items[0]), (std::pair<float, float>{0, 0}));
}

TEST(SceneGraph, ScissorFollowsItsNodeAndClipsToTheScreenBox)
{
    auto layer = viewLayer(1920, 1280);
    auto owner = Prop::create();
    owner->setLoc(100, 100);
    auto rect = ScissorRect::create();
    rect->setRect(0, 0, 50, 20);
    rect->setParent(owner.get());
    auto p = quadProp(0, 0, 500, 500);
    p->setScissorRect(rect);
    layer->insertProp(p);
    auto list = draw(tableOf({layer}), 1920, 1280);
    ASSERT_TRUE(list.items[0].scissor.has_value());
    // The window has two pixels per world unit, so x 100..150 and y 100..120 become 200..300 and
    // 200..240.
    EXPECT_EQ(*list.items[0].scissor, (PixelRect{200, 200, 300, 240}));
    owner->setRot(90);
    list = draw(tableOf({layer}), 1920, 1280);
    // Turned a quarter about (100, 100), the rectangle covers x 80..100 and y 100..150, which
    // doubles to 160..200 and 200..300.
    EXPECT_EQ(*list.items[0].scissor, (PixelRect{160, 200, 200, 300})) << "the box of the turned rectangle";
}

TEST(SceneGraph, TextureOfThePropOverridesTheDeckAndBlendDefaultsToPremultiplied)
{
    auto layer = viewLayer();
    auto deckTex = Texture::create();
    auto propTex = Texture::create();
    auto p = quadProp(0, 0, 1, 1);
    p->getDeck()->setTexture(deckTex);
    layer->insertProp(p);
    auto list = draw(tableOf({layer}));
    EXPECT_EQ(list.items[0].texture, deckTex.get());
    EXPECT_EQ(list.items[0].blend, Blend{});
    p->setTexture(propTex);
    p->setBlendMode(BlendFactor::One, BlendFactor::One);
    list = draw(tableOf({layer}));
    EXPECT_EQ(list.items[0].texture, propTex.get());
    EXPECT_EQ(list.items[0].blend.dst, BlendFactor::One);
}

TEST(SceneGraph, ShaderAttributesTravelOnEveryVertex)
{
    auto layer = viewLayer();
    auto p = quadProp(0, 0, 1, 1);
    p->reserveAttrs(4);
    // Attributes are numbered from 1, so 1 and 4 land in attr[0] and attr[3]. Number 5 is past the
    // four reserved and is refused.
    p->setShaderAttr(1, 0.25);
    p->setShaderAttr(4, -1);
    EXPECT_FALSE(p->setShaderAttr(5, 1));
    layer->insertProp(p);
    auto list = draw(tableOf({layer}));
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(list.vertices[i].attr[0], 0.25f);
        EXPECT_FLOAT_EQ(list.vertices[i].attr[3], -1.0f);
    }
}

TEST(SceneGraph, StretchPatchKeepsBordersAtTheirSizeUnderScale)
{
    // A 30 × 30 skin sized to 300 × 60: scale (10, 2); the borders stay 14.85 points wide.
    auto deck = StretchPatchDeck::create();
    deck->setRect(-15, -15, 15, 15);
    auto p = Prop::create();
    p->setDeck(deck);
    p->setScl(10, 2);
    // Puts the scaled patch's top left at window (0, 0), as -15 × 10 + 150 and -15 × 2 + 30 are
    // both 0, so the vertex positions below read directly as sizes.
    p->setLoc(150, 30);
    auto layer = viewLayer();
    layer->insertProp(p);
    auto list = draw(tableOf({layer}));
    ASSERT_EQ(list.items[0].indexCount, 9u * 6);
    // First column's right edge: x of vertex 1 of the first quad.
    const DrawVertex& leftRight = list.vertices[1];
    // Plain scaling by 10 would make this border 148.5 wide. The middle column takes up the
    // stretch instead: 300 - 2 × 14.85 = 270.3.
    EXPECT_NEAR(leftRight.x, 14.85, 1e-3);
    const DrawVertex& topBottom = list.vertices[2];
    EXPECT_NEAR(topBottom.y, 14.85, 1e-3);
    // The last quad's far corner is the patch's corner.
    const DrawVertex& corner = list.vertices[list.vertices.size() - 2];
    EXPECT_NEAR(corner.x, 300, 1e-3);
    EXPECT_NEAR(corner.y, 60, 1e-3);
}

TEST(SceneGraph, RepeatingGridFillsTheView)
{
    auto deck = GridDeck::create();
    deck->reserveTiles(1);
    // The grid is a single cell; with repeat on, the view and not the grid's size limits how many
    // quads come out.
    deck->setSize(1, 1, 100, 100);
    deck->setTile(1, 1, 1);
    deck->setRepeat(true, true);
    auto p = Prop::create();
    p->setDeck(deck);
    auto layer = viewLayer();
    layer->insertProp(p);
    auto list = draw(tableOf({layer}));
    // 960 / 100 → columns 0..9, 640 / 100 → rows 0..6
    EXPECT_EQ(list.items[0].indexCount, 10u * 7 * 6);
}

TEST(SceneGraph, AGridLargerThanTheViewDrawsOnlyTheCellsUnderIt)
{
    struct Case {
        double x, y;         // the prop's location (a scrolled map)
        unsigned cols, rows; // cells drawn: those under the 960 × 640 view, and one to spare
    };
    // 32-px cells: the view spans 30 × 20 of them, plus the cell at its far edge.
    const Case cases[] = {
        {0, 0, 32, 22},                     // from the grid's first cell: nothing before it
        {-320, -160, 33, 23},               // inside: a spare cell on each side
        {-6400 + 960, -6400 + 640, 31, 21}, // at the last cells: nothing after them
        {-16, -16, 32, 22},                 // half cells at the edges
        {-10000, 0, 0, 0},                  // the grid left of the view
    };
    // At (-320, -160) the view starts at column 10 and ends at 40; a spare on each side gives
    // 9..41, which is 33, and rows 4..26 make 23. At the grid's ends there is no cell to spare:
    // from (0, 0) the columns are 0..31, which is 32.
    for (const Case& c : cases) {
        auto deck = GridDeck::create();
        deck->reserveTiles(1);
        deck->setSize(200, 200, 32, 32);
        for (int r = 1; r <= 200; ++r)
            deck->setRow(r, std::vector<int>(200, 1));
        auto p = Prop::create();
        p->setDeck(deck);
        p->setLoc(c.x, c.y);
        auto layer = viewLayer();
        layer->insertProp(p);
        auto list = draw(tableOf({layer}));
        // A grid wholly outside the view leaves no item, so the list has to be tested before its
        // first item is read.
        const unsigned cells = list.items.empty() ? 0u : list.items[0].indexCount / 6;
        EXPECT_EQ(cells, c.cols * c.rows) << c.x << "," << c.y;
    }
}

TEST(SceneGraph, MeshRefusesMismatchedCountsAndDrawsAFan)
{
    auto mesh = MeshDeck::create();
    // Four numbers make two vertices, but only one colour comes with them.
    EXPECT_FALSE(mesh->setVertices({0, 0, 10, 0}, {{1, 0, 0, 1}}));
    EXPECT_TRUE(mesh->setVertices({0, 0, 10, 0, 10, 10, 0, 10},
                                  {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}}));
    auto p = Prop::create();
    p->setDeck(mesh);
    auto layer = viewLayer();
    layer->insertProp(p);
    auto list = draw(tableOf({layer}));
    // Four vertices fan out into two triangles that share the first vertex.
    EXPECT_EQ(list.items[0].indexCount, 6u);
    EXPECT_EQ(list.items[0].texture, nullptr);
    EXPECT_EQ(list.vertices[0].r, 255);
    auto b = p->getBounds();
    EXPECT_EQ(*b, (Bounds{0, 0, 0, 10, 10, 0}));
}

TEST(SceneGraph, ScriptDeckDrawsWideLinesAsTrianglesAndKeepsBoundsWhenOff)
{
    auto deck = ScriptDeck::create();
    deck->setRect(0, 0, 40, 40);
    deck->setDrawCallback([](DrawContext& dc, int) {
        dc.setPenWidth(4);
        dc.drawLine({0, 10, 40, 10});
        dc.fillRect(0, 0, 5, 5);
    });
    auto p = Prop::create();
    p->setDeck(deck);
    auto layer = viewLayer();
    layer->insertProp(p);
    auto list = draw(tableOf({layer}));
    // Six indices for the line and six for the filled rectangle. The line is drawn first, so
    // vertices 0 to 2 are its own, and they already touch both long edges: y 10 less and plus half
    // the pen width of 4.
    ASSERT_EQ(list.items[0].indexCount, 12u);
    float ys[3] = {list.vertices[0].y, list.vertices[1].y, list.vertices[2].y};
    EXPECT_FLOAT_EQ(*std::min_element(ys, ys + 3), 8);
    EXPECT_FLOAT_EQ(*std::max_element(ys, ys + 3), 12);
    // The bounds come from setRect and not from what the callback draws, so the prop can still be
    // hit while it draws nothing.
    deck->setDrawEnabled(false);
    EXPECT_TRUE(draw(tableOf({layer})).items.empty());
    EXPECT_TRUE(p->inside(20, 20));
}

namespace {

// Whether a window point lies inside one of the drawn triangles.
bool covered(const DrawList& list, double x, double y)
{
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const DrawVertex& a = list.vertices[list.indices[i]];
        const DrawVertex& b = list.vertices[list.indices[i + 1]];
        const DrawVertex& c = list.vertices[list.indices[i + 2]];
        // A cross product that tells on which side of the edge from p to q the point lies. Three
        // results of one sign mean inside, and either sign will do, so the triangle's winding does
        // not matter. Zero fits both, which makes the edges count as covered.
        auto side = [&](const DrawVertex& p, const DrawVertex& q) {
            return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
        };
        const double d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0))
            return true;
    }
    return false;
}

} // namespace

TEST(SceneGraph, WideLinesMeetInMitredCornersAndSharpOnesAreBevelled)
{
    auto deck = ScriptDeck::create();
    deck->setRect(0, 0, 100, 100);
    std::vector<double> path;
    // The path is captured by reference, so assigning it and drawing again is enough to change the
    // line.
    deck->setDrawCallback([&](DrawContext& dc, int) {
        dc.setPenWidth(4);
        dc.drawLine(path);
    });
    auto p = Prop::create();
    p->setDeck(deck);
    p->setLoc(20, 20);
    auto layer = viewLayer();
    layer->insertProp(p);

    path = {0, 0, 10, 0, 10, 10};
    auto list = draw(tableOf({layer}));
    // The bend lies at window (30, 20) and the pen reaches 2 to each side, so the mitre ends at
    // (32, 18). Without a join the square from (30, 18) to (32, 20) would stay empty.
    EXPECT_TRUE(covered(list, 31.5, 18.5)) << "the outer corner of a right angle is filled";
    EXPECT_FALSE(covered(list, 32.5, 17.5)) << "and not beyond it";

    // The two segments are about 5.7 degrees apart. A full mitre would reach 2 / sin(2.85°), some
    // 40 units, past the bend at x = 30; the check allows 8.
    path = {0, 0, 10, 0, 0, 1};
    list = draw(tableOf({layer}));
    float maxX = 0;
    for (const auto& v : list.vertices)
        maxX = std::max(maxX, v.x);
    EXPECT_LE(maxX, 30 + 2 * 4) << "a hairpin turn gets a bevel, not a long spike";

    deck->setDrawCallback([](DrawContext& dc, int) {
        dc.setPenWidth(4);
        // The outline is closed, so the corner where it begins and ends needs a join like the
        // other three.
        dc.drawRect(0, 0, 10, 10);
    });
    list = draw(tableOf({layer}));
    for (auto [x, y] : {std::pair{18.5, 18.5}, {31.5, 18.5}, {31.5, 31.5}, {18.5, 31.5}})
        EXPECT_TRUE(covered(list, x, y)) << "rectangle corner " << x << ", " << y;
}

TEST(SceneGraph, AParentThatGoesAwayUnlinksItsChildren)
{
    auto child = quadProp(0, 0, 10, 10);
    {
        auto parent = Prop::create();
        parent->setLoc(100, 100);
        // The child gets a plain pointer and does not keep the parent alive. The parent goes at
        // the end of this block, and its link in the child has to go with it or the next hit test
        // would follow a dangling pointer.
        child->setParent(parent.get());
        EXPECT_TRUE(child->inside(105, 105));
    }
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_TRUE(child->inside(5, 5));
    auto a = Prop::create();
    auto b = Prop::create();
    b->setParent(a.get());
    // a is already above b, so putting it under b would leave the parent chain without an end.
    EXPECT_FALSE(a->setParent(b.get())) << "no cycles";
}

TEST(SceneGraph, APropIsInOneLayerAtATime)
{
    auto l1 = viewLayer(), l2 = viewLayer();
    auto p = quadProp(0, 0, 1, 1);
    l1->insertProp(p);
    l2->insertProp(p);
    EXPECT_EQ(l1->propCount(), 0u);
    EXPECT_EQ(p->layer(), l2.get());
    l2->removeProp(p.get());
    EXPECT_EQ(p->layer(), nullptr);
}

namespace {

// One corner of a drawn triangle, whichever stream holds it.
struct Corner {
    float x, y, u, v;
    int r, g, b, a;
    float slot;
};

// The triangles an item draws, in order, with the ones of no area (a triangle's quad in the
// GPU form) left out.
std::vector<std::array<Corner, 3>> trianglesOf(const DrawList& l, const DrawItem& item)
{
    auto corner = [&](std::uint32_t index) {
        if (l.gpuForm && item.lean) {
            // Lean quads store four vertices and their six indices are implied. Index 8, for
            // example, belongs to quad 1: its vertices start at 4, and QUAD_INDEX[2] selects one
            // of them. A lean vertex has no slot, so 0 stands in for it.
            const LeanVertex& v = l.leanVertices[index / 6 * 4 + QUAD_INDEX[index % 6]];
            return Corner{v.x, v.y, v.u, v.v, v.r, v.g, v.b, v.a, 0};
        }
        const DrawVertex& v = *l.vertexAt(index);
        return Corner{v.x, v.y, v.u, v.v, v.r, v.g, v.b, v.a, v.slot};
    };
    std::vector<std::array<Corner, 3>> out;
    for (std::uint32_t i = item.firstIndex; i + 2 < item.firstIndex + item.indexCount; i += 3) {
        std::array<Corner, 3> t{corner(i), corner(i + 1), corner(i + 2)};
        // Twice the signed area. Only zero is tested, because the y flip of clip space reverses
        // the sign; a triangle with a repeated corner gives 0.
        const double area = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
        if (area != 0)
            out.push_back(t);
    }
    return out;
}

} // namespace

// The GPU form of a frame is its recording form with positions in clip space: the renderer's own
// one-texture draws in the lean stream, everything else in the full one, every triangle a quad.
TEST(SceneGraph, GpuFormDrawsTheRecordedTrianglesInClipSpace)
{
    auto layer = viewLayer();
    auto tex = Texture::create();
    auto plain = quadProp(10, 20, 74, 52);
    plain->setTexture(tex);
    plain->setRot(30);
    plain->setColor(1, 0.5, 0.25, 0.5);
    layer->insertProp(plain);

    auto slots = TextureList::create();
    slots->reserve(2);
    slots->setTexture(1, tex);
    // Both slots hold the same texture: having a texture list is enough to send a draw to the full
    // stream, however few textures are in it.
    slots->setTexture(2, tex);
    auto listed = quadProp(100, 100, 200, 150);
    listed->setTextureList(slots);
    layer->insertProp(listed);

    auto mesh = MeshDeck::create();
    ASSERT_TRUE(mesh->setVertices({0, 0, 10, 0, 10, 10, 0, 10},
                                  {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}}));
    auto fan = Prop::create();
    fan->setDeck(mesh);
    fan->setLoc(300, 200);
    layer->insertProp(fan);

    auto script = ScriptDeck::create();
    script->setRect(0, 0, 40, 40);
    script->setDrawCallback([](DrawContext& dc, int) {
        dc.setPenWidth(4);
        dc.drawLine({0, 10, 40, 30});
    });
    auto lines = Prop::create();
    lines->setDeck(script);
    lines->setLoc(500, 400);
    layer->insertProp(lines);

    const RenderTable table = tableOf({layer});
    // The second size shows that clip positions follow the size passed to build and not a fixed
    // 960 × 640.
    for (auto [w, h] : {std::pair{960, 640}, std::pair{1920, 1280}}) {
        SCOPED_TRACE(w);
        DrawList recorded;
        DrawListBuilder().build(table, recorded, w, h);
        DrawList gpu;
        // Has to be set before build, which takes the form to produce from the list it fills.
        gpu.gpuForm = true;
        DrawListBuilder().build(table, gpu, w, h);
        EXPECT_TRUE(gpu.indices.empty()) << "the GPU form's indices are implied";
        ASSERT_EQ(recorded.items.size(), 4u);
        ASSERT_EQ(gpu.items.size(), recorded.items.size());
        for (std::size_t i = 0; i < recorded.items.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(gpu.items[i].lean, gpu.items[i].textureList == nullptr);
            // Whole quads only, so a lone triangle is padded. Raw index counts may therefore
            // differ from the recorded ones, and the comparison goes through trianglesOf, which
            // drops the padding.
            EXPECT_EQ(gpu.items[i].indexCount % 6, 0u);
            const auto want = trianglesOf(recorded, recorded.items[i]);
            const auto got = trianglesOf(gpu, gpu.items[i]);
            ASSERT_EQ(got.size(), want.size());
            // Two empty lists would match each other, so this makes sure that something is
            // compared.
            ASSERT_FALSE(want.empty());
            for (std::size_t t = 0; t < want.size(); ++t)
                for (int k = 0; k < 3; ++k) {
                    const Corner& a = want[t][k];
                    const Corner& b = got[t][k];
                    // Pixels to clip space: at w = 960, x 0, 480 and 960 become -1, 0 and 1. The y
                    // axis is flipped, so pixel row 0 becomes 1.
                    EXPECT_NEAR(b.x, a.x * 2 / w - 1, 1e-5);
                    EXPECT_NEAR(b.y, 1 - a.y * 2 / h, 1e-5);
                    // Apart from the position nothing may change between the forms, so these are
                    // compared exactly, without a tolerance.
                    EXPECT_EQ(std::tie(b.u, b.v, b.r, b.g, b.b, b.a, b.slot),
                              std::tie(a.u, a.v, a.r, a.g, a.b, a.a, a.slot));
                }
        }
    }
}
