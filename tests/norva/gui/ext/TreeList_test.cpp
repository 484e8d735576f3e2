/*
 * Feeds a TreeList small trees of id/text records and checks the nodes, callbacks, layout and log
 * lines that follow. The fixture's item creator notes the id of each record it is called for, so a
 * test can tell a reused node from a new one. Data goes in as a nested tree or as a flat array
 * linked by pid, and nodes are then looked up by id. Sizes and positions are read after settle()
 * or frames(), structure and callbacks right after the data is set.
 */
#include "norva/gui/ext/TreeList.h"
#include "support/LogCapture.h"
#include "support/WidgetFixtures.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

using Pair = std::pair<double, double>;

TablePtr rec(double id, std::optional<double> pid = std::nullopt)
{
    auto t = Table::record({{"id", id}, {"text", "node " + toText(id)}});
    if (pid)
        t->set("pid", *pid);
    return t;
}

class TreeListTest : public testing_support::WidgetFixture {
protected:
    TreeListTest()
    {
        tree = TreeList::create(Table::record({{"layer", Value(layer)}}));
        tree->setSize(300, 400);
        tree->setItemCallback(Value(makeFunction([this](Args a) -> Value {
                                  created.push_back(toText(a[1].asTable()->get("id")));
                                  return Value();
                              })),
                              Value(makeFunction([this](Args) -> Value {
                                  ++setterCalls;
                                  return Value();
                              })));
    }
    void settle(int n = 3)
    {
        // Alternates a pass with a single frame. One round is few enough to catch a node in
        // mid-slide, as the expand test does with settle(1).
        for (int i = 0; i < n; ++i) {
            pass();
            frames(1);
        }
    }
    TreeNodePtr node(double id) const
    {
        // Ids are unique in the trees this is used on, so the first match is the only one. Null
        // tells a test that the node is gone.
        auto found = tree->getNodesByField("id", Value(id));
        return found.empty() ? nullptr : found.front();
    }
    // 1 { 2 { 4, 5 }, 3 }
    static TablePtr nested()
    {
        // The records are fresh at each call: two nested() trees share ids but no record, so a
        // node that survives a second setTreeData was matched by id.
        auto r4 = rec(4), r5 = rec(5), r2 = rec(2), r3 = rec(3), r1 = rec(1);
        r2->set("nodes", Value(Table::list({Value(r4), Value(r5)})));
        r1->set("nodes", Value(Table::list({Value(r2), Value(r3)})));
        return Table::record({{"id", 0}, {"nodes", Value(Table::list({Value(r1)}))}});
    }

    TreeListPtr tree;
    std::vector<std::string> created;
    int setterCalls = 0;
};

} // namespace

TEST_F(TreeListTest, AFlatArrayIsLinkedEvenWhenAChildComesBeforeItsParent)
{
    // Record 3 comes before its parent 1. Moving a record whose parent is not yet placed to the
    // end turns 3, 1, 2, 4 into 1, 2, 4, 3 and then 1, 2, 3, 4, the order expected below.
    auto data = Table::list({Value(rec(3, 1)), Value(rec(1)), Value(rec(2, 1)), Value(rec(4, 3))});
    tree->setArrayDatas(data);
    std::vector<double> order;
    for (const Value& v : data->listPart())
        order.push_back(v.asTable()->number("id"));
    EXPECT_EQ(order, (std::vector<double>{1, 2, 3, 4})) << "the child moved behind its parent";
    EXPECT_EQ(created, (std::vector<std::string>{"1", "2", "3", "4"}));
    auto roots = tree->getNodesByField("id", Value(TreeList::ROOT_ID));
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots.front(), tree->getNodeRoot());
    EXPECT_EQ(node(1)->nodes.size(), 2u);
    EXPECT_EQ(node(4)->getParentNode(), node(3));
    EXPECT_EQ(node(3)->getText(), "node 3");
    EXPECT_TRUE(data->at(1).asTable()->get("nodes").isTable()) << "every placed record gets a nodes list";
}

TEST_F(TreeListTest, SettingTheTreeAgainKeepsNodesAndCreatesOnlyNewOnes)
{
    auto data = nested();
    tree->setTreeData(Value(data));
    EXPECT_EQ(created.size(), 5u);
    auto two = node(2);
    created.clear();
    tree->setTreeData(Value(nested()));
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(node(2), two) << "the same node, so the owner's widgets stay";

    auto more = nested();
    // at() counts from 1, so this reaches record 1 and adds 6 beside 2 and 3.
    more->table("nodes")->at(1).asTable()->table("nodes")->push(Value(rec(6)));
    tree->setTreeData(Value(more));
    EXPECT_EQ(created, (std::vector<std::string>{"6"}));

    auto fewer = nested();
    // Drops record 2, which takes 4 and 5 along and leaves 3 as the one child of 1.
    fewer->table("nodes")->at(1).asTable()->table("nodes")->removeAt(1);
    std::weak_ptr<TreeNode> four = node(4);
    tree->setTreeData(Value(fewer));
    EXPECT_FALSE(node(2));
    EXPECT_TRUE(four.expired() || four.lock()->isDisposed()) << "the removed node's subtree goes with it";
    EXPECT_EQ(node(1)->nodes.size(), 1u);
}

TEST_F(TreeListTest, CollapsedNodesAreAsHighAsTheirContentAndExpandWithASlide)
{
    tree->setTreeData(Value(nested()));
    settle();
    auto one = node(1), two = node(2), four = node(4);
    EXPECT_EQ(one->getSize(), (Pair{300, 250})) << "five rows of 50";
    EXPECT_EQ(four->level, 3);
    frames(20);
    // Positions are relative to the parent's child container: 4 is the first row under 2, and 5 is
    // the second.
    EXPECT_EQ(four->getPos(), (Pair{0, 0}));
    EXPECT_EQ(node(5)->getPos(), (Pair{0, 50}));

    two->collapse();
    settle();
    EXPECT_EQ(two->getSize(), (Pair{300, 50}));
    EXPECT_FALSE(two->getChildContainer()->getVisible());
    EXPECT_EQ(four->getPos(), (Pair{0, -50})) << "waiting above, hidden";
    // Rows 1, 2 and 3 remain: 3 * 50 = 150.
    EXPECT_EQ(one->getSize(), (Pair{300, 150}));

    two->expand();
    settle(1);
    const double halfway = node(5)->getPos().second;
    EXPECT_LT(halfway, 50);
    frames(20);
    EXPECT_EQ(node(5)->getPos(), (Pair{0, 50})) << "slid down into place";
}

TEST_F(TreeListTest, ExpandAndCollapseByLevel)
{
    tree->setTreeData(Value(nested()));
    settle();
    // Collapsing hits the given depth alone, while expandByLevel(1) below also opens the root
    // above it.
    tree->collapseByLevel(1);
    EXPECT_FALSE(node(1)->bExpand);
    EXPECT_TRUE(node(2)->bExpand) << "only depth 1";
    EXPECT_TRUE(tree->getNodeRoot()->bExpand);
    node(2)->collapse();
    tree->getNodeRoot()->collapse();
    // The root, 1 and 2 are all collapsed at this point, so the nodes that open show how far the
    // call reaches.
    tree->expandByLevel(1);
    EXPECT_TRUE(tree->getNodeRoot()->bExpand);
    EXPECT_TRUE(node(1)->bExpand);
    EXPECT_FALSE(node(2)->bExpand) << "depth 2 stays collapsed";
}

TEST_F(TreeListTest, SetSingleDataReplacesOneRecord)
{
    testing_support::LogCapture logs;
    EXPECT_FALSE(tree->setSingleData(Value(rec(2))));
    EXPECT_TRUE(logs.contains("no data yet"));
    tree->setTreeData(Value(nested()));
    // The replacement has no nodes field, yet node 2 must keep its children 4 and 5.
    auto replacement = rec(2);
    replacement->set("text", "renamed");
    EXPECT_TRUE(tree->setSingleData(Value(replacement)));
    EXPECT_EQ(node(2)->getText(), "renamed");
    EXPECT_EQ(node(2)->nodes.size(), 2u) << "its children are not rebuilt";
    EXPECT_FALSE(tree->setSingleData(Value(rec(99))));
}

TEST_F(TreeListTest, BadTreesAreLoggedAndSkipped)
{
    testing_support::LogCapture logs;
    // A record that holds itself.
    auto loop = rec(1);
    loop->set("nodes", Value(Table::list({Value(loop)})));
    // Building has to stop at a depth limit, since following nodes here would never end.
    tree->setTreeData(Value(Table::record({{"id", 0}, {"nodes", Value(Table::list({Value(loop)}))}})));
    EXPECT_TRUE(logs.contains("nested deeper than"));
    settle();

    // Two siblings with one id.
    created.clear();
    tree->setTreeData(
        Value(Table::record({{"id", 0}, {"nodes", Value(Table::list({Value(rec(7)), Value(rec(7))}))}})));
    EXPECT_EQ(created, (std::vector<std::string>{"7"}));
    EXPECT_TRUE(logs.contains("second child with the id 7"));
    // Cuts the record's hold on itself, which would otherwise outlive the test. The second tree
    // has replaced it by now.
    loop->set("nodes", Value());

    logs.clear();
    // The second 1 is refused as a duplicate and 5 waits for a parent 99 that never comes, so the
    // root ends with one child.
    tree->setArrayDatas(Table::list({Value(rec(1)), Value(rec(1)), Value(rec(5, 99))}));
    EXPECT_TRUE(logs.contains("TreeList.setArrayDatas, data already exist! id = 1"));
    EXPECT_TRUE(logs.contains("TreeList.setArrayDatas, try pass to many count! id = 5, pid = 99"));
    EXPECT_EQ(tree->getNodeRoot()->nodes.size(), 1u);

    auto bare = TreeList::create(Table::record({{"layer", Value(layer)}}));
    bare->setTreeData(Value(nested()));
    EXPECT_TRUE(logs.contains("TreeList.callCreator, callback not found!"));
    EXPECT_TRUE(logs.contains("TreeList.callSetter, callback not found!"));
}
