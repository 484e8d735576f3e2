/*
 * Writes widget trees as JSON by descending from a root through its children. The ordered JSON
 * type keeps keys in the order they are set, so dumps of equal trees compare line by line. A
 * single tree is written compactly, a list of windows with an indent of one space.
 */
#include "games/ui/window/WindowTree.h"

#include "games/manager/mgrUI.h"
#include "norva/core/Json.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Button.h"
#include "norva/gui/Component.h"

#include <nlohmann/json.hpp>

namespace velkin {

namespace {

using Json = nlohmann::ordered_json;

Json textOf(const norva::Value& v)
{
    if (v.isString())
        return v.asString();
    if (v.isNil())
        return nullptr;
    return norva::toText(v);
}

Json tree(const norva::DisplayObject& o)
{
    Json node;
    node["class"] = o.className();
    if (auto name = o.getName())
        node["name"] = *name;
    // Theme and enabled state exist only on components, so the cast is kept and tested again for
    // the second of them.
    const auto* component = o.isComponent() ? dynamic_cast<const norva::Component*>(&o) : nullptr;
    if (component)
        node["theme"] = component->getThemeName();
    // The full position already includes the parents, so a reader need not add up the rects on the
    // way down.
    const auto [x, y] = o.getFullPos();
    node["rect"] = {x, y, o.getWidth(), o.getHeight()};
    node["visible"] = o.getVisible();
    if (component)
        node["enabled"] = component->isEnabled();
    // A nil button text leaves the key out instead of writing null.
    if (const auto* button = dynamic_cast<const norva::Button*>(&o); button && !button->getText().isNil())
        node["text"] = textOf(button->getText());
    else if (const auto* label = dynamic_cast<const norva::TextLabel*>(&o))
        node["text"] = label->getText();
    // Made an array explicitly: a default value would be null, and a node without children should
    // give [].
    Json children = Json::array();
    if (const auto* list = o.childList())
        for (const auto& child : *list)
            if (child && !child->isDisposed())
                children.push_back(tree(*child));
    node["children"] = std::move(children);
    return node;
}

} // namespace

std::string windowTreeJson(const norva::DisplayObject& root)
{
    return tree(root).dump();
}

std::string windowTreesJson(const std::vector<std::shared_ptr<GameWindow>>& windows)
{
    Json list = Json::array();
    // The cast also drops null entries and windows that are no display objects.
    for (const auto& w : windows)
        if (auto o = std::dynamic_pointer_cast<norva::DisplayObject>(w); o && !o->isDisposed())
            list.push_back(tree(*o));
    return list.dump(1);
}

std::string openWindowsJson()
{
    // Without a UI manager the list is empty and the result is "[]".
    return windowTreesJson(gMgrUI() ? gMgrUI()->openWindows() : std::vector<std::shared_ptr<GameWindow>>{});
}

} // namespace velkin
