/*
 * Shows nested records as a tree of nodes that fold and unfold inside a vertical scroller.
 * TreeList owns a hidden root node and the user's callbacks; each TreeNode holds its record, its
 * child nodes and up to two containers, one for its content and one for its children. Data goes
 * down through setData, which reuses nodes by id, has the creator furnish new ones and the setter
 * fill them. Layout starts at the root alone and runs through the expanded nodes, passing widths
 * down and heights back up.
 */
#include "norva/gui/ext/TreeList.h"

#include "norva/gui/ext/EaseType.h"
#include "norva/core/Guard.h"
#include "norva/util/Logger.h"
#include "platform/Action.h"

#include <algorithm>
#include <map>

namespace norva {

namespace {

// Gives nil for a record that is no table, so callers can treat it like a record without an id.
Value idOf(const Value& record, const std::string& key)
{
    const TablePtr& t = record.asTable();
    return t ? t->get(key) : Value();
}

} // namespace

// ---- node ----

const PropertyTable& TreeNode::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Component::properties());
        using N = TreeNode;
        t.on<N>("setContentEnabled", [](N& n, const SetterArgs& a) { n.setContentEnabled(a.flag(0)); })
            .on<N>("setTreeList", [](N& n, const SetterArgs& a) { n.setTreeList(a.object<TreeList>(0)); })
            .on<N>("setParentNode", [](N& n, const SetterArgs& a) {
                if (auto p = a.object<TreeNode>(0))
                    n.setParentNode(p);
            });
        return t;
    }();
    return table;
}

void TreeNode::addNode(const TreeNodePtr& child)
{
    if (!child || child.get() == this)
        return;
    child->m_pNode = std::static_pointer_cast<TreeNode>(shared_from_this());
    // The child must be in the list before refreshComponent runs, as that makes the container for
    // children just when the list is not empty, and the next step uses it.
    nodes.push_back(child);
    refreshComponent();
    m_child->addChild(child);
}

void TreeNode::setParentNode(const TreeNodePtr& parent)
{
    if (!parent)
        return;
    parent->addNode(std::static_pointer_cast<TreeNode>(shared_from_this()));
    // The node joins the tree list of its parent, so its setter calls go to the same callbacks.
    m_treeList = parent->m_treeList;
}

void TreeNode::setContentHeight(std::optional<double> height)
{
    contentHeight = height;
    invalidateLayout();
}

void TreeNode::setContentEnabled(bool on)
{
    bNeedContent = on;
    refreshComponent();
}

// Brings the containers in line with the state: m_child exists while there are child nodes,
// m_content while content is wanted. It can be called at any time and does nothing when both
// already fit. If m_child is made after the content, the content is raised above it, so children
// slide out from behind it.
void TreeNode::refreshComponent()
{
    auto me = std::static_pointer_cast<DisplayObject>(shared_from_this());
    if (nodes.empty()) {
        if (m_child) {
            m_child->dispose();
            m_child.reset();
        }
    } else if (!m_child) {
        m_child = Component::create(Table::record({{"parent", Value(me)}}));
        m_child->setPos(0, 0);
        if (m_content)
            m_content->moveToFront();
    }
    if (!bNeedContent) {
        if (m_content) {
            m_content->dispose();
            m_content.reset();
        }
    } else if (!m_content) {
        m_content = Component::create(Table::record({{"parent", Value(me)}}));
        m_content->setPos(0, 0);
    }
}

void TreeNode::updateLayout()
{
    Component::updateLayout();
    // A node with a parent leaves the work to the root, whose pass reaches it. Starting here as
    // well would lay out the same branch twice.
    if (!m_pNode.lock())
        updateNodeLayout();
}

// Sizes the branch from the top down and then from the bottom up. In a root of width 300 without
// content, with leftPadding 0, itemGap 5 and three children 30 high, the children get width 300,
// childrenHeight becomes 100 and they go to 0, 35 and 70.
void TreeNode::updateNodeLayout()
{
    refreshComponent();
    auto parent = m_pNode.lock();
    level = parent ? parent->level + 1 : 0;
    double width = getStoredWidth();
    if (parent) {
        // The width comes from the container holding this node, which the parent has already
        // narrowed by its leftPadding. The parent must therefore set that width before it calls
        // its children.
        auto holder = getParent();
        width = holder && holder->isGroup() ? static_cast<const Group&>(*holder).getStoredWidth() : 0;
    }
    double h = contentHeight.value_or(DEFAULT_CONTENT_HEIGHT);
    if (m_content) {
        m_content->setPos(0, 0);
        m_content->setSize(width, h);
    } else {
        h = 0;
    }
    auto list = m_treeList.lock();
    if (bExpand && m_child) {
        m_child->setVisible(true);
        // The height is settled after the children: a pass that ends where it began asks for no other.
        m_child->setSize(std::max(0.0, width - leftPadding), std::nullopt);
        m_child->setPos(leftPadding, h);
        for (const auto& child : nodes)
            child->updateNodeLayout();
        // The children have their final heights now, including those of their own expanded
        // branches, so the sum is right in one pass.
        const double childrenHeight = caclChildrenHeight();
        m_child->setSize(std::max(0.0, width - leftPadding), childrenHeight);
        setSize(width, h + childrenHeight);
        double y = 0;
        const auto ease = EaseType::byName("ein");
        for (const auto& child : nodes) {
            child->slideTo(y, ease);
            y += child->getStoredHeight() + itemGap;
            // The setter runs for the children of an expanded node on every pass, so it has to
            // cope with being called repeatedly for the same data.
            if (list)
                list->callSetter(child);
        }
    } else {
        // Also reached by an expanded node that has no children. Nodes below a collapsed one are
        // not visited, so their level and size stay as the last visit left them.
        if (m_child) {
            m_child->setSize(0, 0);
            m_child->setVisible(false);
        }
        setSize(width, h);
        for (const auto& child : nodes) {
            if (child->m_seekAction)
                child->m_seekAction->stop();
            // Parks the child above its place, at -30 for a content height of 30, so the next
            // expansion slides it down from there. The slide is stopped first, or it would go on
            // moving the child.
            child->setLoc(0, -h);
        }
    }
}

void TreeNode::slideTo(double y, std::optional<plat::Ease> ease)
{
    const bool sliding = m_seekAction && m_seekAction->isBusy();
    // Returns when the child is already at y or on its way there. Layout passes can follow each
    // other closely, and without this test each would restart the slide.
    if (sliding ? m_slideTarget == y : propNode().getLoc()[1] == y && propNode().getLoc()[0] == 0)
        return;
    if (m_seekAction)
        m_seekAction->stop();
    m_slideTarget = y;
    m_seekAction = seekLoc(0, y, 0, SLIDE_SECONDS, ease);
}

double TreeNode::caclChildrenHeight() const
{
    double total = 0;
    // Gaps count between children and not after the last: three of 30 with a gap of 5 make 100.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        total += nodes[i]->getStoredHeight() + (i > 0 ? itemGap : 0);
    return total;
}

void TreeNode::expand()
{
    if (bExpand)
        return;
    // The flag changes before the setter is called, so the setter can draw the new state, such as
    // a turned arrow.
    bExpand = true;
    if (auto list = m_treeList.lock())
        list->callSetter(std::static_pointer_cast<TreeNode>(shared_from_this()));
    invalidateLayout();
}

void TreeNode::collapse()
{
    if (!bExpand)
        return;
    bExpand = false;
    if (auto list = m_treeList.lock())
        list->callSetter(std::static_pointer_cast<TreeNode>(shared_from_this()));
    invalidateLayout();
}

void TreeNode::expandByLevel(int lv)
{
    // Walks a copy, because the setter called by expand may add or dispose nodes.
    for (const auto& child : std::vector(nodes))
        child->expandByLevel(lv);
    // Level 1 expands the nodes at levels 0 and 1, which brings levels 0 to 2 into view.
    if (level <= lv)
        expand();
}

void TreeNode::collapseByLevel(int lv)
{
    for (const auto& child : std::vector(nodes))
        child->collapseByLevel(lv);
    // Unlike expanding, this touches one level: with 1, nodes at level 0 stay open and deeper ones
    // keep their state for when their parent opens again.
    if (level == lv)
        collapse();
}

// Lists parents before their children. A node that fails the filter still has its children
// searched, but a node without data ends its branch. The walk uses the live list, so the filter
// must not change the tree.
void TreeNode::getNodes(std::vector<TreeNodePtr>& list, const std::function<bool(const Value&)>& filter)
{
    if (data.isNil())
        return;
    if (!filter || filter(data))
        list.push_back(std::static_pointer_cast<TreeNode>(shared_from_this()));
    for (const auto& child : nodes)
        child->getNodes(list, filter);
}

void TreeNode::fillData(const Value& record)
{
    // The record is stored first, since callSetter hands the setter the data of the node. A node
    // without content, such as the root, gets no setter call here.
    data = record;
    refreshComponent();
    if (m_content)
        if (auto list = m_treeList.lock())
            list->callSetter(std::static_pointer_cast<TreeNode>(shared_from_this()));
}

std::string TreeNode::getText() const
{
    const TablePtr& t = data.asTable();
    return t ? toText(t->get("text")) : std::string();
}

// Makes the branch match the record. Child nodes whose id comes again are kept with their expanded
// state, the others are replaced, and the order follows the record. Children are filled before
// their parent.
void TreeNode::setData(const Value& record, const std::string& idKey, const std::string& childKey, int depth)
{
    auto keep = shared_from_this();
    TablePtr children;
    if (const TablePtr& t = record.asTable())
        children = t->get(childKey).asTable();
    // Bounds the recursion for a record that contains itself. The node at the limit is still
    // filled, but without children.
    if (children && depth >= MAX_DEPTH) {
        Logger::error("TreeList: records nested deeper than", MAX_DEPTH,
                      "levels are left out (a record inside itself?)");
        children.reset();
    }
    // Existing nodes whose id comes again stay; the rest go.
    auto wanted = Table::make();
    if (children)
        for (const Value& c : children->listPart())
            if (const Value id = idOf(c, idKey); !id.isNil() && !id.isTable())
                wanted->set(id, true);
    auto kept = Table::make();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const Value id = idOf((*it)->data, idKey);
        if (!id.isNil() && !id.isTable() && wanted->has(id) && !kept->has(id))
            kept->set(id, Value(std::static_pointer_cast<plat::Object>(*it)));
        else
            (*it)->dispose();
    }
    std::vector<TreeNodePtr> collected;
    auto seen = Table::make();
    auto list = m_treeList.lock();
    auto me = std::static_pointer_cast<TreeNode>(shared_from_this());
    if (children) {
        for (const Value& c : children->listPart()) {
            const Value id = idOf(c, idKey);
            if (!c.isTable() || id.isNil() || id.isTable()) {
                Logger::warn("TreeList: a child record without an id is left out");
                continue;
            }
            // The first record with an id wins. A later one would otherwise be given the same kept
            // node and put it in the list twice.
            if (seen->has(id)) {
                Logger::warn("TreeList: a second child with the id", toText(id), "is left out");
                continue;
            }
            seen->set(id, true);
            TreeNodePtr node = kept->get(id).asObjectOf<TreeNode>();
            if (!node) {
                node = TreeNode::create();
                node->m_treeList = m_treeList;
                node->setParentNode(me);
                // Makes the content container now, so the creator has something to put its widgets
                // in. The node has no data yet at that point, which is why the record is passed
                // along.
                node->refreshComponent();
                if (list)
                    list->callCreator(node, c);
            }
            node->setData(c, idKey, childKey, depth + 1);
            collected.push_back(node);
        }
    }
    // Raised from last to first, so the first child ends on top and those below slide out from
    // under it.
    for (auto it = collected.rbegin(); it != collected.rend(); ++it)
        (*it)->moveToFront();
    nodes = std::move(collected);
    // Has to follow the new list, because refreshComponent removes the container for children when
    // no node is left.
    fillData(record);
    invalidateLayout();
}

// Searches depth first and stops at the first match. The record replaces the old one, but the
// child nodes stay as they are, even if the record lists other children.
bool TreeNode::setSingleData(const Value& record, const std::string& idKey)
{
    const Value id = idOf(record, idKey);
    if (!id.isNil() && idOf(data, idKey) == id) {
        fillData(record);
        invalidateLayout();
        return true;
    }
    for (const auto& child : std::vector(nodes))
        if (child->setSingleData(record, idKey))
            return true;
    return false;
}

void TreeNode::setVisible(bool visible)
{
    Component::setVisible(visible);
    if (visible)
        invalidateLayout();
}

void TreeNode::dispose()
{
    if (isDisposed())
        return;
    // Leaving the parent's list may drop the last reference to this node, so one is held until the
    // end.
    auto keep = shared_from_this();
    if (m_seekAction)
        m_seekAction->stop();
    if (auto parent = m_pNode.lock())
        std::erase_if(parent->nodes, [this](const TreeNodePtr& n) { return n.get() == this; });
    // A copy is walked because each child takes itself out of this node's list while being
    // disposed.
    for (const auto& child : std::vector(nodes))
        child->dispose();
    nodes.clear();
    Component::dispose();
}

// ---- tree list ----

const PropertyTable& TreeList::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Component::properties());
        using L = TreeList;
        t.on<L>("setItemCallback",
                [](L& l, const SetterArgs& a) { l.setItemCallback(a.value(0), a.value(1), a.value(2)); });
        return t;
    }();
    return table;
}

void TreeList::initInternal()
{
    Component::initInternal();
    setThemeName("TreeList");
}

void TreeList::createChildren()
{
    Component::createChildren();
    auto me = std::static_pointer_cast<TreeList>(shared_from_this());
    m_scroller =
        Scroller::create(Table::record({{"parent", Value(std::static_pointer_cast<DisplayObject>(me))}}));
    m_scroller->setHScrollEnabled(false);
    // The root has no content and no padding, so it takes up no height of its own and first-level
    // nodes start at the left edge.
    m_nodeRoot = TreeNode::create(Table::record(
        {{"contentEnabled", false}, {"parent", Value(std::static_pointer_cast<DisplayObject>(m_scroller))}}));
    m_nodeRoot->setTreeList(me);
    m_nodeRoot->leftPadding = 0;
}

void TreeList::resizeHandler(Event& e)
{
    Component::resizeHandler(e);
    if (m_nodeRoot) {
        // The root is the one node that uses its own width, so a new width set here reaches the
        // whole tree with the next pass.
        m_nodeRoot->setSize(getStoredWidth(), std::nullopt);
        m_nodeRoot->invalidateLayout();
    }
}

void TreeList::setItemCallback(const Value& creator, const Value& setter, const Value& source)
{
    m_itemCreator = creator;
    m_itemSetter = setter;
    // Held weakly, so the tree does not keep the object behind the callbacks alive.
    m_callbackSource = WeakValue(source);
}

void TreeList::dispose()
{
    if (isDisposed())
        return;
    Component::dispose();
    // Let go so that closures which refer to this list do not hold it in memory.
    m_itemCreator = Value();
    m_itemSetter = Value();
    m_callbackSource.reset();
}

// The record becomes the root's own data, so its children form the first visible level and the
// record itself is not drawn.
void TreeList::setTreeData(const Value& record, const std::string& idKey, const std::string& childKey)
{
    m_nodeRoot->setData(record, idKey, childKey);
}

// Builds the nesting from flat records that name their parent. It works in the caller's table:
// records get a new "nodes" list, and the table ends up with the placed ones in the order of
// placing, then those given up. A missing or false parent id means the first level.
void TreeList::setArrayDatas(const TablePtr& records, const std::string& idKey, const std::string& parentKey)
{
    if (!records) {
        Logger::error("TreeList.setArrayDatas, the records must be a table");
        return;
    }
    auto root = Table::record({{"id", ROOT_ID}, {"nodes", Value(Table::make())}});
    auto byId = Table::make();
    std::vector<Value>& list = records->listPart();
    std::vector<Value> givenUp;
    std::map<const Table*, int> moves;
    std::size_t cursor = 0;
    while (cursor < list.size()) {
        // A copy, since t refers into it and the list is changed below.
        const Value rec = list[cursor];
        const TablePtr& t = rec.asTable();
        if (!t) {
            Logger::warn("TreeList.setArrayDatas, an entry that is no record is left out");
            givenUp.push_back(rec);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(cursor));
            continue;
        }
        const Value pid = t->get(parentKey);
        TablePtr parent;
        if (pid.isNil() || (pid.isBool() && !pid.asBool()))
            parent = root;
        else if (!pid.isTable())
            parent = byId->get(pid).asTable();
        if (!parent) {
            // A record whose parent is not placed yet goes to the end to be tried again: B under
            // A, then A, becomes A, B. The tenth failure gives it up, which ends the loop for
            // parents that do not exist or name each other. A chain listed deepest first thus fits
            // up to 10 records; with 11, the deepest fails 10 times.
            if (++moves[t.get()] >= 10) {
                Logger::error("TreeList.setArrayDatas, try pass to many count! id = " +
                              toText(t->get(idKey)) + ", pid = " + toText(pid));
                givenUp.push_back(rec);
            } else {
                list.push_back(rec);
            }
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(cursor));
            continue;
        }
        const Value id = t->get(idKey);
        // Covers a missing id and a table as id too, as neither can serve as a key for finding
        // parents.
        if (id.isNil() || id.isTable() || byId->has(id)) {
            Logger::error("TreeList.setArrayDatas, data already exist! id = " + toText(id));
            givenUp.push_back(rec);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(cursor));
            continue;
        }
        // Starts empty, so children from an earlier call do not come back. None of this call can
        // be lost, as children find the record just after it enters byId.
        t->set("nodes", Value(Table::make()));
        parent->table("nodes")->push(rec);
        byId->set(id, rec);
        ++cursor;
    }
    list.insert(list.end(), givenUp.begin(), givenUp.end());
    setTreeData(Value(root), idKey, "nodes");
}

bool TreeList::setSingleData(const Value& record, const std::string& idKey)
{
    if (m_nodeRoot->data.isNil()) {
        Logger::error("TreeList.setSingleData, the tree has no data yet");
        return false;
    }
    return m_nodeRoot->setSingleData(record, idKey);
}

// The root takes part too, so without a filter its record's node comes first.
std::vector<TreeNodePtr> TreeList::getNodes(const std::function<bool(const Value&)>& filter) const
{
    std::vector<TreeNodePtr> out;
    m_nodeRoot->getNodes(out, filter);
    return out;
}

std::vector<TreeNodePtr> TreeList::getNodesByField(const std::string& field, const Value& value) const
{
    return getNodes([&](const Value& record) {
        const TablePtr& t = record.asTable();
        return t && t->get(field) == value;
    });
}

void TreeList::expandByLevel(int level)
{
    m_nodeRoot->expandByLevel(level);
}

void TreeList::collapseByLevel(int level)
{
    m_nodeRoot->collapseByLevel(level);
}

// Called once for a new node, when setData makes it. The result is not used there, so the node
// stays even if no creator is set.
Value TreeList::callCreator(const TreeNodePtr& node, const Value& record)
{
    if (!m_itemCreator.isFunction()) {
        Logger::error("TreeList.callCreator, callback not found!");
        return Value();
    }
    if (m_callbackSource.expired())
        return Value();
    return guard("TreeList: creator", [&] {
        const Value n(std::static_pointer_cast<plat::Object>(node));
        // Without a source the callback gets the node and record alone; with one, the source comes
        // first. A source that was given but has gone was already caught above, so it is not
        // mistaken for none.
        return m_callbackSource.isNil() ? m_itemCreator(n, record)
                                        : m_itemCreator(m_callbackSource.lock(), n, record);
    });
}

void TreeList::callSetter(const TreeNodePtr& node)
{
    if (!m_itemSetter.isFunction()) {
        Logger::error("TreeList.callSetter, callback not found!");
        return;
    }
    if (m_callbackSource.expired())
        return;
    guard("TreeList: setter", [&] {
        const Value n(std::static_pointer_cast<plat::Object>(node));
        return m_callbackSource.isNil() ? m_itemSetter(n, node->data)
                                        : m_itemSetter(m_callbackSource.lock(), n, node->data);
    });
}

} // namespace norva
