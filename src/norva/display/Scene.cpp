/*
 * Sets up a screen-sized group and keeps the scene manager and the layers informed as it changes.
 * Visibility changes and successful additions or removals call updateRender, and getRenderTable
 * lists the child layers afresh on each call. Adding a layer also links it to this scene, and
 * removing it drops that link.
 */
#include "norva/display/Scene.h"

#include "norva/core/Application.h"
#include "norva/display/Layer.h"
#include "norva/manager/SceneManager.h"

namespace norva {

void Scene::init(const Params& params)
{
    // Group gets no record here; copyParams comes last so that given values override the size,
    // pivot and position defaults.
    Group::init(nullptr);
    const Application& app = Application::get();
    setSize(app.screenWidth, app.screenHeight);
    name = "";
    m_sceneVisible = true;
    isLoading = true;
    setCenterPiv();
    setPos(0, 0);
    copyParams(params);
}

SceneManager& Scene::sceneManager() const
{
    return SceneManager::get();
}

void Scene::setVisible(bool visible)
{
    m_sceneVisible = visible;
    SceneManager::get().updateRender();
}

bool Scene::addChild(const std::shared_ptr<DisplayObject>& child)
{
    if (!Group::addChild(child))
        return false;
    SceneManager::get().updateRender();
    if (auto layer = std::dynamic_pointer_cast<Layer>(child))
        layer->noteScene(std::static_pointer_cast<Scene>(shared_from_this()));
    return true;
}

bool Scene::removeChild(const std::shared_ptr<DisplayObject>& child)
{
    if (!Group::removeChild(child))
        return false;
    SceneManager::get().updateRender();
    // A layer that already points to another scene keeps that link.
    if (auto layer = std::dynamic_pointer_cast<Layer>(child); layer && layer->getScene().get() == this)
        layer->noteScene(nullptr);
    return true;
}

void Scene::orderToFront()
{
    SceneManager::get().orderToFront(std::static_pointer_cast<Scene>(shared_from_this()));
}

void Scene::orderToBack()
{
    SceneManager::get().orderToBack(std::static_pointer_cast<Scene>(shared_from_this()));
}

std::vector<LayerPtr> Scene::getRenderTable()
{
    std::vector<LayerPtr> out;
    // Children that are not layers are accepted by addChild but left out of this list.
    for (const auto& child : getChildren())
        if (auto layer = std::dynamic_pointer_cast<Layer>(child))
            out.push_back(layer);
    return out;
}

std::vector<std::shared_ptr<Layer>> Scene::getLayers() const
{
    std::vector<std::shared_ptr<Layer>> out;
    for (const auto& child : getChildren())
        if (auto layer = std::dynamic_pointer_cast<Layer>(child))
            out.push_back(layer);
    return out;
}

} // namespace norva
