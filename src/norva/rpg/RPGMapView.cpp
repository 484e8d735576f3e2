/*
 * Runs a tile map whose objects are RPGSprite characters. Loading finds the focus object and the
 * two special layers by name, and each frame steps the objects before the camera follows. Sprites
 * call back into collisionWith ahead of a step, which asks the collision layer first and then the
 * other sprites. Cells are counted from 1, and areas are given as a first cell and a size in
 * cells.
 */
#include "norva/rpg/RPGMapView.h"

#include "platform/Clock.h"
#include "platform/Random.h"

#include <cmath>

namespace norva {

void RPGMapView::seedRandomOnce()
{
    // The flag is shared by the whole process, so further views and sprites leave the random
    // sequence running.
    static bool seeded = false;
    if (seeded)
        return;
    seeded = true;
    const double t = plat::deviceTime();
    // Seconds become milliseconds, so 2.5 gives the seed 2500. A negative or non-finite time gives
    // 0, since converting it to an unsigned integer would be undefined.
    plat::random::seed(std::isfinite(t) && t >= 0 ? static_cast<std::uint64_t>(t * 1000.0) : 0);
}

std::shared_ptr<RPGMapView> RPGMapView::create(const std::string& resourceDirectory)
{
    seedRandomOnce();
    auto v = std::make_shared<RPGMapView>();
    v->resourceDirectory = resourceDirectory;
    return v;
}

void RPGMapView::loadMap(const std::shared_ptr<TMXMap>& map)
{
    TMXMapView::loadMap(map);
    if (!map)
        return;
    // These lookups read the sprites and layers of the loaded map, so they follow the base call. A
    // name that is not found gives null, which the code using these fields checks for.
    focusObject = findPlayerObject();
    collisionLayer = findCollisionLayer();
    eventLayer = findEventLayer();
    scrollCameraToFocusObject();
}

void RPGMapView::onEnterFrame()
{
    // Keeps the view alive if an object's step drops the last outside reference to it.
    auto self = shared_from_this();
    for (std::size_t i = 0; i < objectLayers.size(); ++i) {
        // A character may add or remove objects while it steps: walk the list of this moment.
        const auto objects = objectLayers[i]->objects;
        for (const auto& o : objects)
            o->onEnterFrame();
    }
    // The camera moves last so that it shows the positions of this frame, not those of the one
    // before.
    scrollCameraToFocusObject();
}

bool RPGMapView::collisionWith(const RPGSprite& sprite, long long x, long long y, long long w,
                               long long h) const
{
    return collisionWithMap(x, y, w, h) || collisionWithObjects(sprite, x, y, w, h);
}

bool RPGMapView::collisionWithMap(long long x, long long y, long long w, long long h) const
{
    if (!collisionLayer)
        return false;
    // Only the cells inside the layer can block.
    const long long x0 = std::max(x, 1LL), y0 = std::max(y, 1LL);
    // The area is clipped to the layer: x = 0 and w = 3 cover cells 0 to 2, of which 1 and 2 are
    // read. An area wholly outside leaves the start above the end, and the loops do not run.
    const long long x1 = std::min(x + w - 1, static_cast<long long>(collisionLayer->width));
    const long long y1 = std::min(y + h - 1, static_cast<long long>(collisionLayer->height));
    for (long long cy = y0; cy <= y1; ++cy)
        for (long long cx = x0; cx <= x1; ++cx)
            if (collisionLayer->getGid(cx, cy).value_or(0) > 0)
                return true;
    return false;
}

bool RPGMapView::collisionWithObjects(const RPGSprite& sprite, long long x, long long y, long long w,
                                      long long h) const
{
    // The asking sprite is skipped, or its own cells would block it. Objects that are not
    // RPGSprites never block.
    for (const auto& l : objectLayers)
        for (const auto& o : l->objects)
            if (o.get() != &sprite)
                if (auto* other = dynamic_cast<const RPGSprite*>(o.get()))
                    if (other->isCollisionByMapPosition(x, y, w, h))
                        return true;
    return false;
}

std::shared_ptr<RPGSprite> RPGMapView::findPlayerObject() const
{
    return std::dynamic_pointer_cast<RPGSprite>(findObjectByName(PLAYER_NAME));
}

std::shared_ptr<TMXLayer> RPGMapView::findCollisionLayer() const
{
    return tmxMap ? tmxMap->findLayerByName(COLLISION_LAYER_NAME) : nullptr;
}

std::shared_ptr<TMXLayer> RPGMapView::findEventLayer() const
{
    return tmxMap ? tmxMap->findLayerByName(EVENT_LAYER_NAME) : nullptr;
}

std::shared_ptr<RPGSprite> RPGMapView::findObjectByMapPosition(long long x, long long y) const
{
    // With several sprites on the cell, the first in layer order wins; findObjectsByMapPosition
    // returns them all.
    for (const auto& l : objectLayers)
        for (const auto& o : l->objects)
            if (auto s = std::dynamic_pointer_cast<RPGSprite>(o); s && s->isCollisionByMapPosition(x, y))
                return s;
    return nullptr;
}

std::vector<std::shared_ptr<RPGSprite>> RPGMapView::findObjectsByMapPosition(long long x, long long y) const
{
    std::vector<std::shared_ptr<RPGSprite>> out;
    for (const auto& l : objectLayers)
        for (const auto& o : l->objects)
            if (auto s = std::dynamic_pointer_cast<RPGSprite>(o); s && s->isCollisionByMapPosition(x, y))
                out.push_back(s);
    return out;
}

void RPGMapView::scrollCameraToFocusObject()
{
    if (!cameraToFocusObjectEnabled || !focusObject)
        return;
    auto [cx, cy] = focusObject->getCenterPos();
    scrollCameraToCenter(cx, cy);
}

std::shared_ptr<TMXMapView::ObjectSprite>
RPGMapView::createDisplayObject(const std::shared_ptr<TMXObject>& object)
{
    // The sprite copies the tile size from tmxMap while it is being made, so the map has to be set
    // by then.
    auto sprite = RPGSprite::create(std::static_pointer_cast<RPGMapView>(shared_from_this()));
    if (!sprite || !setUpObjectSprite(*sprite, *object))
        return nullptr;
    sprite->mapObject = object;
    sprite->mapType = object->type;
    applyPlayAnim(*sprite, *object);
    // Without this property the sprite gets no move logic here and keeps an empty move type.
    if (auto type = object->getProperty("moveType"))
        sprite->setMoveType(*type);
    applyVisible(*sprite, *object);
    return sprite;
}

} // namespace norva
