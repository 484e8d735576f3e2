/*
 * Checks how a Group passes state down to its children: visibility, shaders, layer membership and
 * disposal all travel from the parent through the tree. Size is the exception, as it belongs to
 * the group itself and neither moves children nor makes the group hittable. Child positions count
 * from 1, and lookups that find nothing give null.
 */
#include "norva/display/Group.h"
#include "norva/display/Layer.h"
#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

class GroupTest : public testing_support::DisplayFixture {
protected:
    // The deck is centred on the origin, so setLoc places the middle of the box and setPos its top
    // left corner.
    static std::shared_ptr<DisplayObject> box(double w, double h)
    {
        auto o = DisplayObject::create();
        auto deck = plat::QuadDeck::create();
        deck->setRect(-w / 2, -h / 2, w / 2, h / 2);
        o->prop()->setDeck(deck);
        return o;
    }
    static std::shared_ptr<DisplayObject> named(const std::string& n)
    {
        return DisplayObject::create(Table::record({{"name", n}}));
    }
};

// Records its disposal into a shared list.
class Tracked : public Group {
public:
    // The log is borrowed, not owned: the vector has to outlive every Tracked that may still be
    // disposed.
    static std::shared_ptr<Tracked> create(std::string tag, std::vector<std::string>* log)
    {
        auto t = make<Tracked>();
        t->tag = std::move(tag);
        t->log = log;
        return t;
    }
    void dispose() override
    {
        // Logged before the base class disposes the children, so a parent's tag comes ahead of
        // those of its subtree.
        log->push_back(tag);
        Group::dispose();
    }
    std::string tag;
    std::vector<std::string>* log = nullptr;
};

} // namespace

TEST_F(GroupTest, ChildrenJoinOnceAndLeaveOnlyWhenPresent)
{
    auto g = Group::create();
    auto a = box(1, 1), b = box(1, 1);
    EXPECT_TRUE(g->addChild(a));
    EXPECT_TRUE(g->addChild(b));
    // A second add of the same child is refused and leaves the order as it was.
    EXPECT_FALSE(g->addChild(a));
    EXPECT_EQ(g->getChildAt(1), a);
    EXPECT_EQ(g->getChildAt(2), b);
    EXPECT_EQ(g->getChildAt(3), nullptr);
    EXPECT_FALSE(g->removeChild(box(1, 1)));
    EXPECT_EQ(g->getNumChildren(), 2u);
    g->removeChildAt(1);
    EXPECT_EQ(g->getChildAt(1), b);
    EXPECT_EQ(a->getParent(), nullptr);
    // b is still a child at this point, yet a comes out first: the given list replaces the old one
    // instead of being appended to it.
    g->setChildren({a, b});
    EXPECT_EQ(g->getChildAt(1), a);
    g->removeChildren();
    EXPECT_EQ(g->getNumChildren(), 0u);
}

TEST_F(GroupTest, ShowingAGroupShowsEveryChild)
{
    auto g = Group::create();
    auto a = box(1, 1), b = box(1, 1), c = box(1, 1);
    g->addChildren({a, b, c});
    b->setVisible(false);
    // The group writes its flag into each child, so b's own hidden state is overwritten and not
    // restored later.
    g->setVisible(true);
    EXPECT_TRUE(a->getVisible() && b->getVisible() && c->getVisible());
    g->setVisible(false);
    EXPECT_FALSE(a->getVisible() || b->getVisible() || c->getVisible());
}

TEST_F(GroupTest, GetChildByNameSearchesDepthFirst)
{
    auto g = Group::create();
    auto first = Group::create();
    auto second = named("a");
    auto grandchild = named("a");
    first->addChild(grandchild);
    g->addChildren({first, second});
    // The search goes down into first before it looks at second, so the deeper match wins over the
    // direct child of the same name.
    EXPECT_EQ(g->getChildByName("a"), grandchild);
    EXPECT_EQ(g->getChildByName("zzz"), nullptr);
}

TEST_F(GroupTest, SizeBoundsAndResizeForChildren)
{
    auto g = Group::create();
    auto child = box(50, 30);
    child->setPos(10, 20);
    g->addChild(child);
    g->setSize(200, 100);
    EXPECT_EQ(*g->getBounds(), (plat::Bounds{0, 0, 0, 200, 100, 0}));
    EXPECT_EQ(child->getPos(), (std::pair<double, double>{10, 20})) << "no child moves";
    g->resizeForChildren();
    // Measured from the group's origin to the child's far edges: 10 + 50 = 60 and 20 + 30 = 50.
    EXPECT_EQ(g->getSize(), (std::pair<double, double>{60, 50}));
    child->setPos(-100, -100);
    g->resizeForChildren();
    // The child now ends at −50, −70, left of and above the origin, so the size stops at 0 instead
    // of going negative.
    EXPECT_EQ(g->getSize(), (std::pair<double, double>{0, 0}));
    EXPECT_EQ(Group::create()->getSize(), (std::pair<double, double>{0, 0}));

    g->setSize(100, 40);
    g->setPos(30, 30);
    g->setCenterPiv();
    EXPECT_EQ(g->getPiv(), (std::array<double, 3>{50, 20, 0}));
    EXPECT_EQ(g->getPos(), (std::pair<double, double>{30, 30})) << "the corner stays";
}

TEST_F(GroupTest, HitTestsAskTheChildrenOnly)
{
    auto g = Group::create();
    g->setSize(500, 500);
    EXPECT_FALSE(g->hitTestWorld(10, 10)) << "an empty group is never hit";
    auto child = box(20, 20);
    child->setLoc(100, 100);
    g->addChild(child);
    g->setLoc(50, 0);
    // The child's centre is at 50 + 100 = 150, 100, so it covers 140 to 160 by 90 to 110. The next
    // point, 105, 105, would hit only if the group's own move were ignored.
    EXPECT_TRUE(g->hitTestWorld(155, 105)) << "the child moves with the group";
    EXPECT_FALSE(g->hitTestWorld(105, 105));
    // Without a layer there is nothing to turn screen coordinates into world ones, so the answer
    // is false until setLayer is called below.
    EXPECT_FALSE(g->hitTestScreen(155, 105));
    auto layer = Layer::create();
    g->setLayer(layer);
    EXPECT_TRUE(g->hitTestScreen(155, 105));
}

TEST_F(GroupTest, DisposalDisposesTheChildrenLastFirst)
{
    std::vector<std::string> order;
    auto g = Tracked::create("G", &order);
    auto a = Tracked::create("A", &order), b = Tracked::create("B", &order), c = Tracked::create("C", &order);
    g->addChildren({a, b, c});
    auto layer = Layer::create();
    auto leaf = box(1, 1);
    c->addChild(leaf);
    g->setLayer(layer);
    // Four groups and one leaf give a count of 1: groups add no prop of their own to the layer.
    EXPECT_EQ(layer->platLayer().propCount(), 1u);
    g->dispose();
    EXPECT_EQ(order, (std::vector<std::string>{"G", "C", "B", "A"}));
    EXPECT_TRUE(g->getChildren().empty());
    EXPECT_EQ(layer->platLayer().propCount(), 0u) << "the subtree left the layer";
    EXPECT_TRUE(leaf->isDisposed());
}

TEST_F(GroupTest, ShadersReachTheBackgroundAndTheChildren)
{
    auto g = Group::create();
    auto bg = box(1, 1), child = box(1, 1);
    g->addChildren({bg, child});
    g->setBackground(bg);
    auto shader = std::make_shared<plat::Object>();
    // The second argument covers the children and the third the background. bg is reached as the
    // background although it is a child too, and its sibling is left alone.
    g->setShader(shader, false, true);
    EXPECT_EQ(bg->prop()->getShader(), shader);
    EXPECT_EQ(child->prop()->getShader(), nullptr);
    g->setShader(shader, true);
    EXPECT_EQ(child->prop()->getShader(), shader);
    EXPECT_GT(child->prop()->shaderAttrCount(), 0u);
    g->setShaderAttr(1, 0.5);
    EXPECT_EQ(child->prop()->getShaderAttr(1), 0.5);
    // With the flags left out the call still reaches the children, so passing null clears the
    // whole group.
    g->setShader(nullptr);
    EXPECT_EQ(child->prop()->getShader(), nullptr);
}
