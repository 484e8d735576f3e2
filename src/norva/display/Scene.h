#pragma once

#include "norva/display/Group.h"
#include "norva/manager/SceneContract.h"

#include <memory>
#include <string>
#include <vector>

namespace norva {

class Layer;
class SceneManager;

// The root of one screen: a group whose children are layers. The scene manager drives its
// state and hands it input: every touch is first an event on the scene, where the touch
// processors of its touch-enabled layers listen (the front-most first), and then, unless one
// of them stopped it, the scene's own hook. Its layers are linked to its node, so moving,
// scaling or fading the scene moves, scales or fades everything it draws.
class Scene : public Group, public SceneContract {
public:
    static constexpr const char* EVENT_ON_LOADING = "loading";
    static constexpr const char* EVENT_ENTER_FRAME = "enterFrame";
    static constexpr const char* EVENT_TOUCH_DOWN = "touchDown";
    static constexpr const char* EVENT_TOUCH_UP = "touchUp";
    static constexpr const char* EVENT_TOUCH_MOVE = "touchMove";
    static constexpr const char* EVENT_TOUCH_CANCEL = "touchCancel";
    static constexpr const char* EVENT_KEY_DOWN = "keyDown";
    static constexpr const char* EVENT_KEY_UP = "keyUp";

    std::string className() const override { return "Scene"; }
    static std::shared_ptr<Scene> create(const Params& params = nullptr) { return make<Scene>(params); }

    EventDispatcher& sceneDispatcher() override { return *this; }

    // The scene's name is the one the scene manager opens it under.
    void setName(std::optional<std::string> n) override { name = n.value_or(""); }
    std::optional<std::string> getName() const override { return name; }

    // Stores the flag and marks the render table; layers and props keep their own visibility.
    void setVisible(bool visible) override;
    bool getVisible() const override { return m_sceneVisible; }
    bool isVisible() const override { return m_sceneVisible; }

    bool addChild(const std::shared_ptr<DisplayObject>& child) override;
    bool removeChild(const std::shared_ptr<DisplayObject>& child) override;
    void orderToFront();
    void orderToBack();
    // The child layers in child order.
    std::vector<LayerPtr> getRenderTable() override;
    std::vector<std::shared_ptr<Layer>> getLayers() const;

    void dispose() override { Group::dispose(); }

    void setLeft(double x) override { PropUtil::setLeft(x); }
    void setTop(double y) override { PropUtil::setTop(y); }
    void setColor(double r, double g, double b, double a) override { PropUtil::setColor(r, g, b, a); }
    void setScl(double x, double y, double z) override { DisplayObject::setScl(x, y, z); }
    void setRot(double x, double y, double z) override { DisplayObject::setRot(x, y, z); }

    SceneManager& sceneManager() const;
    // Replaced by the scene factory when it builds the scene.
    TablePtr sceneHandler = Table::make();

protected:
    void init(const Params& params) override;

private:
    bool m_sceneVisible = true;
};

using SceneObjectPtr = std::shared_ptr<Scene>;

} // namespace norva
