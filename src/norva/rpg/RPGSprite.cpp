/*
 * Moves a character over the grid one cell at a time. moveMapLoc picks the target cell, asks the
 * map view whether it is free and stores the pixels per frame, the frame count and the distance
 * left. moveStep spends these once a frame and, at the end, reports the finished move and lets
 * onMoveFinished look for an event tile. A currentMoveCount above 0 marks a running move, during
 * which turns and new moves are refused. Only pixel positions are stored; cell numbers are worked
 * out from them.
 */
#include "norva/rpg/RPGSprite.h"

#include "norva/rpg/RPGMapView.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <cmath>

namespace norva {

namespace {

// Cell numbers stay far inside what a long long holds, whatever the pixels.
constexpr double MAX_CELL = 1e15;

long long cellOf(double edge, double cell)
{
    // A tile size of 0, as before a map is known, answers cell 1 and avoids a division by zero.
    if (!(cell > 0) || !std::isfinite(edge))
        return 1;
    // Cells count from 1: with 32-pixel cells an edge at 64 lies in cell 3, and one at -1 in cell
    // 0, left of the map.
    return static_cast<long long>(std::clamp(std::floor(edge / cell), -MAX_CELL, MAX_CELL)) + 1;
}

long long cellsOf(double extent, double cell)
{
    if (!(cell > 0) || !std::isfinite(extent))
        return 1;
    // A part of a cell counts as a whole one: 33 pixels over 32-pixel cells take 2.
    return static_cast<long long>(std::clamp(std::ceil(extent / cell), 0.0, MAX_CELL));
}

} // namespace

std::optional<std::pair<int, int>> RPGSprite::DIR_NEXT(std::string_view direction)
{
    // "none" is a valid direction with no offset, unlike an unknown name: setDirection accepts it,
    // but moveMapLoc starts no step for it.
    if (direction == DIR_NONE)
        return std::pair{0, 0};
    if (direction == DIR_LEFT)
        return std::pair{-1, 0};
    if (direction == DIR_UP)
        return std::pair{0, -1};
    if (direction == DIR_RIGHT)
        return std::pair{1, 0};
    if (direction == DIR_DOWN)
        return std::pair{0, 1};
    return std::nullopt;
}

std::optional<std::string_view> RPGSprite::DIR_ANIMS(std::string_view direction)
{
    if (direction == DIR_LEFT)
        return "walkLeft";
    if (direction == DIR_UP)
        return "walkUp";
    if (direction == DIR_RIGHT)
        return "walkRight";
    if (direction == DIR_DOWN)
        return "walkDown";
    return std::nullopt;
}

std::shared_ptr<RPGSprite> RPGSprite::create(const std::shared_ptr<RPGMapView>& mapView, const Params& params)
{
    if (!mapView) {
        Logger::error("RPGSprite: a character needs its map view");
        return nullptr;
    }
    // The copy keeps the added mapView key out of the caller's record.
    Params p = params ? params->copy() : Table::make();
    p->set("mapView", Value(mapView));
    return make<RPGSprite>(p);
}

const PropertyTable& RPGSprite::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&SpriteSheet::properties());
        t.on<RPGSprite>("setMapView", [](RPGSprite& s, const SetterArgs& a) {
            auto view = a.object<RPGMapView>(0);
            // Held weakly, because the view's layers own their sprites and a strong pointer back
            // would keep both alive.
            s.m_mapView = view;
            if (view && view->tmxMap) {
                // The tile size is copied once, so a map loaded into the view later does not
                // change it here.
                s.mapTileWidth = view->tmxMap->tilewidth;
                s.mapTileHeight = view->tmxMap->tileheight;
            }
        });
        return t;
    }();
    return table;
}

void RPGSprite::init(const Params& params)
{
    RPGMapView::seedRandomOnce();
    ObjectSprite::init(params);
    for (const AnimDef& a : SHEET_ANIMS)
        setSheetAnim(a.name, std::vector<double>(a.indexes.begin(), a.indexes.end()), SHEET_ANIM_SEC);
}

void RPGSprite::onEnterFrame()
{
    // Both the type's operation and the move logic run ahead of the movement, so a step they start
    // covers its first pixels in the same frame.
    onMoveTypeStep(moveType);
    moveStep();
}

void RPGSprite::moveStep()
{
    // The logic may end in its target's disposal; keep the sprite for the rest of the frame.
    auto self = std::static_pointer_cast<RPGSprite>(shared_from_this());
    if (moveLogic)
        moveLogic->onStep();
    if (!isMoving())
        return;
    // The last frame moves what is left and not the full speed: 32 pixels at speed 5 take six
    // frames of 5 and one of 2.
    if (currentMoveCount == 1)
        addLoc(m_restX, m_restY);
    else
        addLoc(currentMoveX, currentMoveY);
    m_restX -= currentMoveX;
    m_restY -= currentMoveY;
    // The count reaches 0 before the event goes out, so a listener can start the next step at
    // once.
    if (--currentMoveCount > 0)
        return;
    if (hasEventListener(Event::MOVE_FINISHED))
        dispatchEvent(Event::MOVE_FINISHED);
    onMoveFinished();
}

bool RPGSprite::moveMapLoc(std::string_view direction)
{
    if (isMoving())
        return false;
    auto offset = DIR_NEXT(direction);
    if (!offset)
        return false;
    // The turn comes before the collision test, so a blocked character still faces the way it
    // tried to go.
    setDirection(direction);
    if (offset->first == 0 && offset->second == 0)
        return false;
    auto view = getMapView();
    const long long tx = getMapX() + offset->first, ty = getMapY() + offset->second;
    // The whole footprint is tested at its new place: a sprite 2 cells wide at cell 3 going right
    // asks for cells 4 and 5. Without a view nothing blocks.
    if (view && view->collisionWith(*this, tx, ty, getMapWidth(), getMapHeight())) {
        auto e = Event::create(Event::MOVE_COLLISION);
        e->setField("collisionMapX", static_cast<double>(tx));
        e->setField("collisionMapY", static_cast<double>(ty));
        dispatchEvent(e);
        onMoveCollision();
        return false;
    }
    // A sideways step crosses a tile's width, the others its height. The limit below also keeps
    // the frame count small enough for an int; at 32 pixels it refuses speeds under about 0.0089.
    const double size = offset->first != 0 ? mapTileWidth : mapTileHeight;
    // A step takes at most a minute of frames.
    if (!(moveSpeed > 0) || !std::isfinite(moveSpeed) || !(size > 0) || size / moveSpeed > 3600) {
        Logger::error("RPGSprite:moveMapLoc, no step with speed", moveSpeed, "over cells of", size);
        return false;
    }
    currentMoveX = offset->first * moveSpeed;
    currentMoveY = offset->second * moveSpeed;
    currentMoveCount = static_cast<int>(std::ceil(size / moveSpeed));
    m_restX = offset->first * size;
    m_restY = offset->second * size;
    // The move is fully set up before anyone is told, so listeners already see isMoving() as true.
    if (hasEventListener(Event::MOVE_STARTED))
        dispatchEvent(Event::MOVE_STARTED);
    onMoveStarted();
    return true;
}

void RPGSprite::setDirection(std::string_view direction)
{
    // Leaving early for the same direction keeps the walk animation from being started over on
    // every step.
    if (isMoving() || direction == currentDirection || !DIR_NEXT(direction))
        return;
    currentDirection = std::string(direction);
    if (auto anim = DIR_ANIMS(direction))
        playAnim(std::string(*anim));
}

void RPGSprite::setMoveType(const std::string& type)
{
    // The name is kept even if the factory returns no logic, so onMoveTypeStep can still act on
    // it.
    moveType = type;
    auto self = std::static_pointer_cast<RPGSprite>(shared_from_this());
    moveLogic = moveLogicFactory.createMove(type, Table::record({{"target", Value(self)}}));
}

long long RPGSprite::getMapX() const
{
    // The left edge decides. In a step right from cell 3 to 4 this stays 3 until the last frame,
    // while a step left to 2 gives 2 from the first frame on.
    return cellOf(getLeft(), mapTileWidth);
}

void RPGSprite::setMapX(long long x)
{
    // The reverse of getMapX: cell 3 with 32-pixel tiles puts the left edge at 64.
    setLeft(static_cast<double>(x - 1) * mapTileWidth);
}

long long RPGSprite::getMapY() const
{
    return cellOf(getTop(), mapTileHeight);
}

void RPGSprite::setMapY(long long y)
{
    setTop(static_cast<double>(y - 1) * mapTileHeight);
}

long long RPGSprite::getMapWidth() const
{
    return cellsOf(getWidth(), mapTileWidth);
}

long long RPGSprite::getMapHeight() const
{
    return cellsOf(getHeight(), mapTileHeight);
}

std::pair<long long, long long> RPGSprite::getNextMapLoc() const
{
    // currentDirection is a public field, so an unknown name in it is treated like "none" and
    // gives the sprite's own cell.
    auto offset = DIR_NEXT(currentDirection).value_or(std::pair{0, 0});
    return {getMapX() + offset.first, getMapY() + offset.second};
}

bool RPGSprite::isCollisionByMapPosition(long long x, long long y, long long w, long long h) const
{
    const long long mx = getMapX(), my = getMapY();
    const long long mw = getMapWidth(), mh = getMapHeight();
    // Both ranges include their last cell: a sprite at cell 3 and 2 wide covers 3 and 4, so it
    // meets a query for 4 but not one for 5.
    return x <= mx + mw - 1 && mx <= x + w - 1 && y <= my + mh - 1 && my <= y + h - 1;
}

bool RPGSprite::isCollisionByMapObject(const RPGSprite& other) const
{
    return isCollisionByMapPosition(other.getMapX(), other.getMapY(), other.getMapWidth(),
                                    other.getMapHeight());
}

void RPGSprite::onMoveFinished()
{
    auto view = getMapView();
    if (!view || !view->eventLayer || !hasEventListener(EVENT_MOVE_ON_TILE))
        return;
    // Only the top left cell is looked up, even for a sprite that covers several.
    auto gid = view->eventLayer->getGid(getMapX(), getMapY());
    if (!gid || *gid == 0)
        return;
    auto e = Event::create(EVENT_MOVE_ON_TILE);
    e->setField("gid", static_cast<double>(*gid));
    // tileNo is set only when a tileset holds the gid, so a listener has to allow for its absence.
    if (auto map = view->tmxMap)
        if (auto tileset = map->findTilesetByGid(*gid))
            e->setField("tileNo", static_cast<double>(tileset->getTileIndexByGid(*gid)));
    dispatchEvent(e);
}

} // namespace norva
