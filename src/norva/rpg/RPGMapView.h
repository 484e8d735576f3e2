#pragma once

#include "norva/rpg/RPGSprite.h"
#include "norva/tmx/TMXMapView.h"

#include <memory>
#include <string>
#include <vector>

namespace norva {

// A top-down map of stepping characters: every tile object becomes an RPGSprite; the tile layer
// "Collision" blocks steps (cells outside it never do), the tile layer "Event" marks event
// tiles, and the camera follows the object named "Player". The owner calls onEnterFrame once a
// frame.
class RPGMapView : public TMXMapView {
public:
    static constexpr const char* PLAYER_NAME = "Player";
    static constexpr const char* COLLISION_LAYER_NAME = "Collision";
    static constexpr const char* EVENT_LAYER_NAME = "Event";

    std::string className() const override { return "RPGMapView"; }
    static std::shared_ptr<RPGMapView> create(const std::string& resourceDirectory = "");

    void loadMap(const std::shared_ptr<TMXMap>& map) override;
    void onEnterFrame();

    bool collisionWith(const RPGSprite& sprite, long long x, long long y, long long w = 1,
                       long long h = 1) const;
    bool collisionWithMap(long long x, long long y, long long w = 1, long long h = 1) const;
    bool collisionWithObjects(const RPGSprite& sprite, long long x, long long y, long long w = 1,
                              long long h = 1) const;
    std::shared_ptr<RPGSprite> findPlayerObject() const;
    std::shared_ptr<TMXLayer> findCollisionLayer() const;
    std::shared_ptr<TMXLayer> findEventLayer() const;
    std::shared_ptr<RPGSprite> findObjectByMapPosition(long long x, long long y) const;
    std::vector<std::shared_ptr<RPGSprite>> findObjectsByMapPosition(long long x, long long y) const;
    void scrollCameraToFocusObject();

    // The RPG classes seed the shared generator once, from the device clock (simulation time in
    // headless runs, so those repeat).
    static void seedRandomOnce();

    bool cameraToFocusObjectEnabled = true;
    std::shared_ptr<RPGSprite> focusObject;
    std::shared_ptr<TMXLayer> collisionLayer;
    std::shared_ptr<TMXLayer> eventLayer;

protected:
    std::shared_ptr<ObjectSprite> createDisplayObject(const std::shared_ptr<TMXObject>& object) override;
};

} // namespace norva
