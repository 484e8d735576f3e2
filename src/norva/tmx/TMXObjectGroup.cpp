/*
 * Builds object groups that hold their map weakly, and adds or removes objects by pointer
 * identity, refusing null and duplicates on adding.
 */
#include "norva/tmx/TMXObjectGroup.h"

#include <algorithm>

namespace norva {

std::shared_ptr<TMXObjectGroup> TMXObjectGroup::create(const std::shared_ptr<TMXMap>& map)
{
    auto g = std::make_shared<TMXObjectGroup>();
    g->tmxMap = map;
    return g;
}

bool TMXObjectGroup::addObject(const std::shared_ptr<TMXObject>& object)
{
    if (!object || std::find(objects.begin(), objects.end(), object) != objects.end())
        return false;
    objects.push_back(object);
    return true;
}

std::size_t TMXObjectGroup::removeObject(const std::shared_ptr<TMXObject>& object)
{
    auto it = std::find(objects.begin(), objects.end(), object);
    if (it == objects.end())
        return 0;
    // With objects {A, B, C}, removing B gives 1 + 1 = 2, and C moves up to position 2.
    std::size_t pos = static_cast<std::size_t>(it - objects.begin()) + 1;
    objects.erase(it);
    return pos;
}

} // namespace norva
