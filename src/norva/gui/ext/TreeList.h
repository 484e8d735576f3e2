#pragma once

#include "norva/core/WeakValue.h"
#include "norva/gui/Scroller.h"
#include "platform/Ease.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

class TreeList;

// One node of a tree list: a content component (the owner fills it with the widgets of one
// row) and below it a child container holding the child nodes, indented by the left padding. A
// node is expanded or collapsed; on every layout pass of the root the child nodes slide to their
// places over 0.3 s.
class TreeNode : public Component {
public:
    static constexpr double DEFAULT_CONTENT_HEIGHT = 50;
    static constexpr double SLIDE_SECONDS = 0.3;
    // Nested records deeper than this are left out (a record that contains itself would
    // otherwise nest without end).
    static constexpr int MAX_DEPTH = 64;

    std::string className() const override { return "TreeNode"; }
    static std::shared_ptr<TreeNode> create(const Params& params = nullptr) { return make<TreeNode>(params); }

    // Keys: those of every widget and "contentEnabled", "treeList", "parentNode".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    void addNode(const std::shared_ptr<TreeNode>& child);
    void setParentNode(const std::shared_ptr<TreeNode>& parent);
    void setTreeList(const std::shared_ptr<TreeList>& list) { m_treeList = list; }
    std::shared_ptr<TreeList> getTreeList() const { return m_treeList.lock(); }
    void setContentHeight(std::optional<double> height);
    void setContentEnabled(bool on);
    void refreshComponent();
    void updateLayout() override;
    // Lays out this node and its subtree.
    void updateNodeLayout();
    double caclChildrenHeight() const;
    void expand();
    void collapse();
    void expandByLevel(int level);
    void collapseByLevel(int level);
    bool hasChild() const { return !nodes.empty(); }
    void getNodes(std::vector<std::shared_ptr<TreeNode>>& list,
                  const std::function<bool(const Value&)>& filter);
    void fillData(const Value& record);
    std::string getText() const;
    // Builds or updates the subtree from a nested record, keeping the nodes whose ids remain.
    void setData(const Value& record, const std::string& idKey = "id", const std::string& childKey = "nodes",
                 int depth = 0);
    bool setSingleData(const Value& record, const std::string& idKey = "id");
    void setVisible(bool visible) override;
    void dispose() override;

    std::shared_ptr<TreeNode> getParentNode() const { return m_pNode.lock(); }
    const ComponentPtr& getContent() const { return m_content; }
    const ComponentPtr& getChildContainer() const { return m_child; }

    double itemGap = 0;
    double leftPadding = 0;
    int level = 1;
    bool bExpand = true;
    bool bNeedContent = true;
    std::vector<std::shared_ptr<TreeNode>> nodes;
    std::optional<double> contentHeight;
    Value data;

private:
    // A slide already heading there, or a node already there, is left alone.
    void slideTo(double y, std::optional<plat::Ease> ease);

    std::weak_ptr<TreeList> m_treeList;
    std::weak_ptr<TreeNode> m_pNode;
    ComponentPtr m_content;
    ComponentPtr m_child;
    std::shared_ptr<plat::Action> m_seekAction;
    double m_slideTarget = 0;
};

using TreeNodePtr = std::shared_ptr<TreeNode>;

// A tree of records shown as nested nodes in a vertical scroller. It is built from nested records
// (setTreeData) or from a flat array with parent ids (setArrayDatas); setting the data again keeps
// the nodes whose ids are still there, so the owner's widgets and the expanded state survive.
class TreeList : public Component {
public:
    static constexpr double ROOT_ID = -998;

    std::string className() const override { return "TreeList"; }
    static std::shared_ptr<TreeList> create(const Params& params = nullptr) { return make<TreeList>(params); }

    // Keys: those of every widget and "itemCallback" {creator, setter, source}: creator(source?,
    // node, record) fills the node's content, setter(source?, node, record) shows the record.
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    void setItemCallback(const Value& creator, const Value& setter, const Value& source = Value());
    void dispose() override;
    void setTreeData(const Value& record, const std::string& idKey = "id",
                     const std::string& childKey = "nodes");
    // Links a flat array (reordered in place; every placed record gets a "nodes" list) under a root
    // record {id = -998}. A repeated id and a record whose parent never comes are logged and left
    // out.
    void setArrayDatas(const TablePtr& records, const std::string& idKey = "id",
                       const std::string& parentKey = "pid");
    bool setSingleData(const Value& record, const std::string& idKey = "id");
    std::vector<TreeNodePtr> getNodes(const std::function<bool(const Value&)>& filter = nullptr) const;
    std::vector<TreeNodePtr> getNodesByField(const std::string& field, const Value& value) const;
    void expandByLevel(int level);
    void collapseByLevel(int level);
    Value callCreator(const TreeNodePtr& node, const Value& record);
    void callSetter(const TreeNodePtr& node);

    const ScrollerPtr& getScroller() const { return m_scroller; }
    const TreeNodePtr& getNodeRoot() const { return m_nodeRoot; }

    void resizeHandler(Event& e) override;

protected:
    void createChildren() override;
    void initInternal() override;

private:
    ScrollerPtr m_scroller;
    TreeNodePtr m_nodeRoot;
    Value m_itemCreator;
    Value m_itemSetter;
    // Weak: the owner that passes itself usually owns the tree.
    WeakValue m_callbackSource;
};

using TreeListPtr = std::shared_ptr<TreeList>;

} // namespace norva
