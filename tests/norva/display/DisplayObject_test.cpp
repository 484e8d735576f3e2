/*
 * Checks how display objects place, colour, parent, layer, clip and hit-test themselves. Tests
 * build their objects with box() and group(), which measure differently: a box is centred on its
 * location, while a group extends right and down from it, so the same location gives different
 * edges. Expectations read the object's own getters and, in places, the platform prop, node or
 * layer beneath, to show that both levels agree. Bad input is expected to leave a line in the
 * fixture's log while the object stays usable.
 */
#include "norva/display/DisplayObject.h"
#include "norva/display/Group.h"
#include "norva/display/Layer.h"
#include "support/DisplayFixture.h"
#include "support/Services.h"

#include "norva/util/MsgHandler.h"
#include "norva/util/MsgManager.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

class DisplayObjectTest : public testing_support::DisplayFixture {
protected:
    // A display object drawing a w × h quad centred on its location.
    static std::shared_ptr<DisplayObject> box(double w, double h, const Params& params = nullptr)
    {
        auto o = DisplayObject::create(params);
        auto deck = plat::QuadDeck::create();
        // The quad runs from minus half to plus half the size, so a 100 × 40 box gets -50, -20,
        // 50, 20. At location (50, 20) its left and top edges are therefore 0.
        deck->setRect(-w / 2, -h / 2, w / 2, h / 2);
        o->prop()->setDeck(deck);
        return o;
    }
    static std::shared_ptr<Group> group(double w, double h)
    {
        auto g = Group::create();
        g->setSize(w, h);
        return g;
    }
};

} // namespace

TEST_F(DisplayObjectTest, EdgesFollowLocationPivotAndBoundsButNotScale)
{
    auto o = box(100, 40);
    o->setLoc(50, 20);
    EXPECT_EQ(o->getLeft(), 0);
    EXPECT_EQ(o->getTop(), 0);
    EXPECT_EQ(o->getRight(), 100);
    EXPECT_EQ(o->getBottom(), 40);
    // The position is the top-left corner, so the location lands half a box further on: 10 + 50 =
    // 60 and 10 + 20 = 30.
    o->setPos(10, 10);
    EXPECT_EQ(o->getLoc()[0], 60);
    EXPECT_EQ(o->getLoc()[1], 30);

    // The left edge is location minus pivot minus half the width, 60 - 10 - 50 = 0, and the top is
    // 30 - 5 - 20 = 5. The scale of 3 enters neither sum.
    o->setPiv(10, 5);
    o->setScl(3, 3);
    EXPECT_EQ(o->getLeft(), 0) << "the pivot moves the corner; the scale does not";
    EXPECT_EQ(o->getTop(), 5);
    // Setting an edge moves the object and keeps its width of 100, which is why the left edge
    // follows to 100.
    o->setRight(200);
    EXPECT_EQ(o->getLeft(), 100);
    o->setCenterPos(0, 0);
    EXPECT_EQ(o->getPos(), (std::pair<double, double>{-50, -20}));

    auto bare = DisplayObject::create();
    bare->setLoc(7, 9);
    EXPECT_EQ(bare->getSize(), (std::pair<double, double>{0, 0})) << "no bounds: size 0 × 0";
    EXPECT_EQ(bare->getLeft(), 7);
}

TEST_F(DisplayObjectTest, ColourChannels)
{
    auto o = DisplayObject::create();
    // Colour channels go in as 0 to 255 and come out as 0 to 1, so 128 reads back as 128 / 255 =
    // 0.502. Alpha is 0 to 1 on both sides.
    o->setRGBA(255, 128, 0, 1);
    EXPECT_NEAR(o->getGreen(), 0.502, 0.001);
    EXPECT_EQ(o->getRed(), 1);
    o->setAlpha(0.25);
    o->setRGB(0, 0, 255);
    EXPECT_EQ(o->getColor(), (std::array<double, 4>{0, 0, 1, 0.25})) << "setRGB keeps the alpha";
    o->setRGBA(255, 255, 255);
    EXPECT_EQ(o->getAlpha(), 0.25) << "no alpha keeps the current one";
}

TEST_F(DisplayObjectTest, ParametersAreSpreadAppliedTextureFirstAndLeaveTheTableAsItWas)
{
    auto params = Table::record({{"name", "thing"},
                                 {"color", Table::list({0, 0, 0, 0})},
                                 {"loc", Table::list({5, 6})},
                                 {"touchEnabled", false},
                                 {"bogus", 1},
                                 {"visible", false}});
    // The copy must be taken before create(), because it is the yardstick for whether applying the
    // keys changed the caller's table.
    auto before = params->copy();
    auto colour = params->table("color");
    auto o = DisplayObject::create(params);
    EXPECT_EQ(o->getName(), std::optional<std::string>("thing"));
    EXPECT_EQ(o->getColor(), (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(o->getLoc(), (std::array<double, 3>{5, 6, 0}));
    EXPECT_FALSE(o->isTouchEnabled());
    EXPECT_FALSE(o->getVisible());
    // The setter's name is formed from the key, bogus giving setBogus. An unknown key is logged
    // and the other keys still apply.
    EXPECT_TRUE(log.contains("calling invalid setter: setBogus"));
    EXPECT_TRUE(log.contains("calling invalid setter: setTexture") == false);

    // The caller's table holds the same keys and values, in the same order.
    EXPECT_EQ(params->keys(), before->keys());
    for (const Value& k : before->keys())
        EXPECT_EQ(params->get(k), before->get(k)) << toText(k);
    EXPECT_EQ(colour->length(), 4u);
}

TEST_F(DisplayObjectTest, BadParameterValuesLogAndCarryOn)
{
    auto o = DisplayObject::create(Table::record({{"loc", "here"},
                                                  {"parent", 5},
                                                  {"color", Table::list({"red"})},
                                                  {"layoutConfig", Table::list({1})},
                                                  {"name", "ok"}}));
    EXPECT_EQ(o->getName(), std::optional<std::string>("ok"));
    EXPECT_EQ(o->getLoc(), (std::array<double, 3>{0, 0, 0}));
    EXPECT_TRUE(log.contains("setLoc failed"));
    EXPECT_TRUE(log.contains("setParent failed"));
    EXPECT_TRUE(log.contains("setColor failed"));
    // The list is spread into arguments, so the setter is handed its single element. That is why
    // the message shows the number 1 and not a list.
    EXPECT_TRUE(log.contains(
        "DisplayObject:setLayoutConfig, value must a LayoutConfig instance!    value: 1 number"));
}

TEST_F(DisplayObjectTest, SetParentIsIdempotentAndMovesBetweenGroups)
{
    auto g1 = group(10, 10), g2 = group(10, 10);
    auto a = box(1, 1), b = box(1, 1);
    a->setParent(g1);
    b->setParent(g1);
    // Child indices count from 1. Taking a out and appending it again would put b at index 1,
    // which the next check would catch.
    a->setParent(g1);
    ASSERT_EQ(g1->getChildren().size(), 2u);
    EXPECT_EQ(g1->getChildAt(1), a) << "the same parent again does not re-insert";
    a->setParent(g2);
    EXPECT_EQ(g1->getChildren().size(), 1u);
    EXPECT_EQ(g2->getChildAt(1), a);
    EXPECT_EQ(a->getParent(), g2);
    EXPECT_EQ(a->node()->getParent(), g2->node().get()) << "linked in the scene graph";

    // A plain display object as a parent only links.
    auto plain = DisplayObject::create();
    b->setParent(plain);
    EXPECT_EQ(g1->getNumChildren(), 0u);
    EXPECT_EQ(b->getParent(), plain);
    EXPECT_EQ(b->getNestLevel(), 2);

    // Nothing becomes its own ancestor.
    g1->setParent(g2);
    // g2 is already the parent of g1, so accepting this call would close a ring of parents. It is
    // refused with a log line and g2 stays a root.
    g2->setParent(g1);
    EXPECT_EQ(g2->getParent(), nullptr);
    EXPECT_TRUE(log.contains("own ancestor"));
}

TEST_F(DisplayObjectTest, LayersFollowGroupsOnlyWhenTheGroupHasOne)
{
    auto layer = Layer::create(), other = Layer::create();
    auto withLayer = group(10, 10), without = group(10, 10);
    withLayer->setLayer(layer);
    auto s = box(1, 1);
    s->setLayer(other);
    without->addChild(s);
    EXPECT_EQ(s->getLayer(), other) << "a group without a layer leaves the child's layer alone";
    withLayer->addChild(s);
    EXPECT_EQ(s->getLayer(), layer);
    EXPECT_EQ(s->prop()->layer(), &layer->platLayer());
    // The count on the platform layer shows that the prop really left its old layer; the object's
    // own getter could not tell.
    EXPECT_EQ(other->platLayer().propCount(), 0u);
    EXPECT_EQ(withLayer->prop()->layer(), nullptr) << "a group is never inserted itself";
    // Leaving the group clears the layer altogether. The layer that s had before joining is not
    // restored.
    withLayer->removeChild(s);
    EXPECT_EQ(s->getLayer(), nullptr);
    EXPECT_EQ(layer->platLayer().propCount(), 0u);
}

TEST_F(DisplayObjectTest, ClipPaddingClipsEachSideAndAnOwnClipIsKept)
{
    // Paddings come in the order left, top, right, bottom, and one left out takes the first value.
    // In the 200 × 100 group, {20, 15} gives a right edge of 200 - 20 = 180 and a bottom of 100 -
    // 20 = 80.
    struct Case {
        std::vector<double> padding;
        std::array<double, 4> rect; // x0, y0, x1, y1 in the group's space
    };
    const Case cases[] = {
        {{10}, {10, 10, 190, 90}},
        {{20, 15}, {20, 15, 180, 80}},
        {{1, 2, 3, 4}, {1, 2, 197, 96}},
    };
    for (const Case& c : cases) {
        auto g = group(200, 100);
        auto child = box(10, 10);
        g->addChild(child);
        // Past the end of the list this yields nullopt, so the setter sees a value left out and
        // not a padding of 0.
        auto at = [&](std::size_t i) {
            return i < c.padding.size() ? std::optional<double>(c.padding[i]) : std::nullopt;
        };
        g->setClipPadding(at(0), at(1), at(2), at(3));
        ASSERT_TRUE(g->getClipRect());
        EXPECT_EQ(g->getClipRect()->getRect(), c.rect);
        EXPECT_EQ(child->getClipRect(), g->getClipRect()) << "children share the clip";
        EXPECT_EQ(child->prop()->getScissorRect(), g->getClipRect());
    }

    auto outer = group(200, 100), inner = group(50, 50);
    outer->setLoc(100, 100);
    outer->addChild(inner);
    inner->setClip(0, 0, 20, 20);
    auto own = inner->getClipRect();
    // Without arguments the clip covers the whole group. It is set after inner has its own, so
    // handing it down has to stop at inner.
    outer->setClip();
    EXPECT_EQ(inner->getClipRect(), own) << "the nearest own clip wins";
    auto elsewhere = group(10, 10);
    elsewhere->addChild(inner);
    EXPECT_EQ(inner->getClipRect(), own);

    // The touch test of a clip: inside means inside the clipping object's rectangle.
    auto leaf = box(4, 4);
    // leaf joins after the clip was set and still receives it. outer covers x 100 to 300 and y 100
    // to 200 in the world, with the edges counted as inside.
    outer->addChild(leaf);
    EXPECT_TRUE(leaf->isInClipRect(100, 100));
    EXPECT_TRUE(leaf->isInClipRect(300, 200));
    EXPECT_FALSE(leaf->isInClipRect(301, 150));
    EXPECT_TRUE(DisplayObject::create()->isInClipRect(-1e9, 1e9)) << "no clip: everywhere";
}

TEST_F(DisplayObjectTest, TheBackgroundIsDrawnUnclipped)
{
    auto g = group(100, 100);
    auto bg = box(100, 100), content = box(10, 10);
    g->addChild(bg);
    g->setBackground(bg);
    g->addChild(content);
    // The clip is set last, when both boxes are already children, so the background role alone
    // explains why they differ.
    g->setClipPadding(5);
    EXPECT_EQ(bg->getClipRect(), nullptr);
    EXPECT_NE(content->getClipRect(), nullptr);
}

TEST_F(DisplayObjectTest, AClipOnACentredDrawableCoversItsOwnRectangle)
{
    auto o = box(100, 40);
    o->setLoc(50, 20);
    o->setPiv(10, 0);
    // The left edge is 50 - 10 - 50 = -10, so this clip spans -10 to 20 in the world: 30 past the
    // edge is inside, 31 is not.
    o->setClip(0, 0, 30, 40);
    // The clip starts at the drawable's top-left corner whatever its pivot.
    auto world = o->modelToWorld(o->getClipRect()->getRect()[0], o->getClipRect()->getRect()[1]);
    EXPECT_EQ(world.first, o->getLeft());
    EXPECT_EQ(world.second, o->getTop());
    EXPECT_TRUE(o->isInClipRect(o->getLeft() + 30, 10));
    EXPECT_FALSE(o->isInClipRect(o->getLeft() + 31, 10));
}

TEST_F(DisplayObjectTest, RegisterMsgKeepsOneBindingPerEventType)
{
    // A fresh message service keeps bindings of other tests out of this one; renewing it again at
    // the end keeps this handler out of later ones.
    testing_support::renewService("MsgManager");
    std::vector<std::string> got;
    auto handler = MsgHandler::newAssembledHandler();
    // Builds a listener that records its id and the second argument, the registered value. got is
    // captured by reference, so it must outlive the handler's use.
    auto note = [&got](const char* id) {
        return Function([&got, id](Args a) {
            got.push_back(std::string(id) + ":" + toText(a.size() > 1 ? a[1] : Value()));
            return Value(true);
        });
    };
    handler->addListeners({{"first", note("first")}, {"second", note("second")}, {"other", note("other")}});
    handler->startProcMsg();
    auto o = DisplayObject::create();
    o->registerMsg("first", "click", 1);
    // The same event type again replaces the first binding. The last argument turns on isSend, so
    // dispatchEvent() reaches the listener without a frame in between.
    o->registerMsg("second", "click", 2, {}, true);
    o->registerMsg("other", "touchDown", 3);
    ASSERT_TRUE(o->msgRegistration("click"));
    EXPECT_TRUE(o->msgRegistration("click")->isSend);
    o->dispatchEvent("click");
    EXPECT_EQ(got, std::vector<std::string>{"second:2"}) << "sent at once, the later registration only";
    o->dispose();
    o->dispatchEvent("click");
    EXPECT_EQ(got.size(), 1u) << "disposal drops every listener";
    handler->stopProcMsg();
    testing_support::renewService("MsgManager");
}

TEST_F(DisplayObjectTest, HitTests)
{
    auto layer = Layer::create();
    auto small = box(10, 10), big = box(100, 100);
    small->setLoc(100, 100);
    big->setLoc(100, 100);
    small->setLayer(layer);
    // small covers 95 to 105 on both axes, so (104, 96) hits and x = 106 misses.
    EXPECT_TRUE(small->hitTestWorld(104, 96));
    EXPECT_FALSE(small->hitTestWorld(106, 100));
    EXPECT_TRUE(small->hitTestScreen(100, 100));
    EXPECT_FALSE(big->hitTestScreen(100, 100)) << "not in a layer";
    EXPECT_TRUE(log.contains("not in a layer"));
    // The corners of big lie at 50 and 150, outside small, while those of small lie inside big.
    // The test is therefore not symmetric.
    EXPECT_FALSE(small->hitTestObject(*big)) << "only the other's corners are tested";
    EXPECT_TRUE(big->hitTestObject(*small));
}

TEST_F(DisplayObjectTest, FullPositionSumsTheAncestorsCorners)
{
    auto outer = group(100, 100), inner = group(50, 50);
    outer->setPos(10, 20);
    inner->setPos(5, 5);
    outer->addChild(inner);
    auto leaf = box(4, 6);
    leaf->setPos(1, 2);
    inner->addChild(leaf);
    // The corners add up to 10 + 5 + 1 = 16 and 20 + 5 + 2 = 27. The full location adds half of
    // the 4 × 6 box, giving (18, 30).
    EXPECT_EQ(leaf->getFullPos(), (std::pair<double, double>{16, 27}));
    EXPECT_EQ(leaf->getFullLoc(), (std::pair<double, double>{18, 30}));
}
