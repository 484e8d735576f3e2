#pragma once

#include "norva/rpg/move/RPGMoveFactory.h"
#include "norva/tmx/TMXMapView.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace norva {

class RPGMapView;

// A character of an RPG map: a tile object that steps from cell to cell at moveSpeed pixels a
// frame with four-direction walk animations. A step of a cell size that is not a multiple of the
// speed takes ceil(size / speed) frames, the last moving the rest, so it always ends on its cell.
class RPGSprite : public TMXMapView::ObjectSprite {
public:
    struct AnimDef {
        const char* name;
        std::array<double, 5> indexes;
    };
    static constexpr std::array<AnimDef, 4> SHEET_ANIMS{{{"walkDown", {2, 1, 2, 3, 2}},
                                                         {"walkLeft", {5, 4, 5, 6, 5}},
                                                         {"walkRight", {8, 7, 8, 9, 8}},
                                                         {"walkUp", {11, 10, 11, 12, 11}}}};
    static constexpr double SHEET_ANIM_SEC = 0.25;
    static constexpr const char* DIR_NONE = "none";
    static constexpr const char* DIR_LEFT = "left";
    static constexpr const char* DIR_UP = "up";
    static constexpr const char* DIR_RIGHT = "right";
    static constexpr const char* DIR_DOWN = "down";
    static constexpr double MOVE_SPEED = 2;
    static constexpr const char* MOVE_NONE = "noneMove";
    static constexpr const char* MOVE_RANDOM = "randomMove";
    static constexpr const char* EVENT_MOVE_ON_TILE = "moveOnTile";

    // The cell offset of a direction name; nothing for a name that is none of the five.
    static std::optional<std::pair<int, int>> DIR_NEXT(std::string_view direction);
    // The walk animation of a direction; nothing for "none" and unknown names.
    static std::optional<std::string_view> DIR_ANIMS(std::string_view direction);

    std::string className() const override { return "RPGSprite"; }
    // Nothing without a map view (logged).
    static std::shared_ptr<RPGSprite> create(const std::shared_ptr<RPGMapView>& mapView,
                                             const Params& params = nullptr);

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    void onEnterFrame() override;
    void moveStep();
    bool moveMapLoc(std::string_view direction);
    bool moveMap(std::string_view direction) { return moveMapLoc(direction); }
    bool moveMapLeft() { return moveMapLoc(DIR_LEFT); }
    bool moveMapUp() { return moveMapLoc(DIR_UP); }
    bool moveMapRight() { return moveMapLoc(DIR_RIGHT); }
    bool moveMapDown() { return moveMapLoc(DIR_DOWN); }
    void setDirection(std::string_view direction);
    bool isMoving() const { return currentMoveCount > 0; }
    void setMoveType(const std::string& type);

    std::pair<long long, long long> getMapLoc() const { return {getMapX(), getMapY()}; }
    void setMapLoc(long long x, long long y)
    {
        setMapX(x);
        setMapY(y);
    }
    long long getMapX() const;
    void setMapX(long long x);
    long long getMapY() const;
    void setMapY(long long y);
    std::pair<long long, long long> getMapSize() const { return {getMapWidth(), getMapHeight()}; }
    long long getMapWidth() const;
    long long getMapHeight() const;
    std::pair<long long, long long> getNextMapLoc() const;
    bool isCollisionByMapPosition(long long x, long long y, long long w = 1, long long h = 1) const;
    bool isCollisionByMapObject(const RPGSprite& other) const;

    std::shared_ptr<RPGMapView> getMapView() const { return m_mapView.lock(); }

    double mapTileWidth = 0, mapTileHeight = 0;
    RPGMoveFactory moveLogicFactory;
    double moveSpeed = MOVE_SPEED;
    std::string currentDirection = DIR_NONE;
    double currentMoveX = 0, currentMoveY = 0;
    int currentMoveCount = 0;
    std::string moveType;
    std::shared_ptr<RPGMove> moveLogic;
    Value mapType;

protected:
    void init(const Params& params) override;
    // The operation named after the move type, run first in every frame; none by default.
    virtual void onMoveTypeStep(const std::string& type) { (void)type; }
    virtual void onMoveStarted() {}
    virtual void onMoveFinished();
    virtual void onMoveCollision() {}

private:
    std::weak_ptr<RPGMapView> m_mapView;
    // The pixels the running step still has to go, for its last frame.
    double m_restX = 0, m_restY = 0;
};

} // namespace norva
