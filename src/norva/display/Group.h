#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/display/Resizable.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace norva {

// The container node of the display tree: ordered children, a size of its own that does not
// follow them, and the render layer, visibility and shader handed down to them. A group is never
// drawn and never put into a layer itself; its own space starts at its top-left corner (bounds
// 0, 0 to its size).
class Group : public DisplayObject, public Resizable {
public:
    std::string className() const override { return "Group"; }
    static std::shared_ptr<Group> create(const Params& params = nullptr) { return make<Group>(params); }

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    std::optional<plat::Bounds> getBounds() const override;
    // Stores the size; nothing else moves or changes.
    void setSize(std::optional<double> width, std::optional<double> height) override;
    double getStoredWidth() const { return m_width; }
    double getStoredHeight() const { return m_height; }

    // Its own flag, then every child's: showing a group shows all of its children.
    void setVisible(bool visible) override;
    // The pivot at the centre of the size; the top-left corner stays where it was.
    void setCenterPiv();
    // The size becomes the largest right and bottom edges of the children, each at least 0.
    void resizeForChildren();

    const std::vector<std::shared_ptr<DisplayObject>>& getChildren() const { return m_children; }
    const std::vector<std::shared_ptr<DisplayObject>>* childList() const override { return &m_children; }
    std::size_t getNumChildren() const { return m_children.size(); }
    // From 1; nothing out of range.
    std::shared_ptr<DisplayObject> getChildAt(std::size_t index) const;
    void setChildren(const std::vector<std::shared_ptr<DisplayObject>>& children);
    // The first object of the subtree with that name, depth first.
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    // False when the object is a child already (or would become its own ancestor).
    virtual bool addChild(const std::shared_ptr<DisplayObject>& child);
    void addChildren(const std::vector<std::shared_ptr<DisplayObject>>& children);
    // False when the object is not a child.
    virtual bool removeChild(const std::shared_ptr<DisplayObject>& child);
    void removeChildAt(std::size_t index);
    // Every child, the last first.
    void removeChildren();
    bool hasChild(const DisplayObject& child) const;

    // Stores the layer and hands it to every child; the group itself is not inserted.
    void setLayer(const std::shared_ptr<Layer>& layer) override;
    void setShader(const ObjectPtr& shader, bool reserveAttributes = false,
                   bool backgroundOnly = false) override;
    void setShaderAttr(std::size_t index, double value, bool backgroundOnly = false) override;

    // The base disposal, then the children from the last to the first.
    void dispose() override;
    bool isGroup() const override { return true; }
    // True when a child is hit; the group's own size, visibility and touch flag do not enter.
    bool hitTestScreen(double x, double y, double z = 0) const override;
    bool hitTestWorld(double x, double y, double z = 0) const override;

protected:
    void init(const Params& params) override;
    DisplayObject& resizableObject() override { return *this; }
    void storeSize(double width, double height);

private:
    std::vector<std::shared_ptr<DisplayObject>> m_children;
    double m_width = 0;
    double m_height = 0;
};

} // namespace norva
