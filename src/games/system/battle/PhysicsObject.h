#pragma once

#include "games/globals/GameConst.h"
#include "games/model/FSMObject.h"
#include "norva/core/Value.h"
#include "platform/Object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {
class Layer;
class Sprite;
} // namespace norva

namespace velkin {

class ViewHandler;
class World;

// The battle's render layers by index, -2 (background) to 2 (overlay), shared by the world and
// its objects (an object, so the view handlers' pool can be handed them).
class BattleLayers : public plat::Object {
public:
    std::string className() const override { return "BattleLayers"; }
    std::shared_ptr<norva::Layer> at(int index) const
    {
        auto it = byIndex.find(index);
        return it == byIndex.end() ? nullptr : it->second;
    }
    std::map<int, std::shared_ptr<norva::Layer>> byIndex;
};
using BattleLayersPtr = std::shared_ptr<BattleLayers>;

// The map bounds every battle object moves within (the world sets the view's rectangle).
struct MapBounds {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    double ratio = 0; // VIEW_H / VIEW_W
};

// Every battle object: position, radius, facing and flight angle, its views, sounds and shadow,
// the collision query and the map bounds. A pooled object lives many lives; the world numbers
// each with objID, and every delayed call on the object checks it (onThisLife), so a call made
// in one life never acts on the next.
class PhysicsObject : public plat::Object, public FSMObject {
public:
    std::string className() const override { return "PhysicsObject"; }

    // The root's update: arguments (world time, step).
    void update(norva::Args args = {}) override;
    virtual void updateWorld(double worldTime, double step);

    // Fresh fields (every take from the pool).
    virtual void init();
    void recycle() override;
    void dispose() override {}
    // Layers, world and the row's centre offset, view and sound set.
    virtual void load(const BattleLayersPtr& layers, World* world, const norva::Value& row);

    virtual void tryCollision();
    virtual void onCollision(const std::vector<std::shared_ptr<PhysicsObject>>& /*objects*/) {}
    void playSound(const std::string& name);
    void stopSound(const std::string& name);
    void addShadow();
    void setAnimSpeed(double speed);
    void setType(std::string type) { m_type = std::move(type); }
    void setDir(int dir) { m_dir = dir; }
    void checkDir(double x, double y, double z = 0);
    virtual void onDirChange() {}
    void checkDegree(double x, double y, double z = 0);
    virtual void onDegreeChange();
    virtual void setLoc(double x, double y, double z = 0);
    std::array<double, 3> getLoc() const { return {m_x, m_y, 0}; }
    void setCenterLoc(double x, double y, double z = 0);
    std::array<double, 3> getCenterLoc() const { return {m_x + m_xModify, m_y + m_yModify, m_z}; }
    void setVBase(double v) { m_vBase = v; }
    void setSpeed(double vx, double vy, double vz, std::optional<double> degree = std::nullopt);
    void setParent(const std::shared_ptr<PhysicsObject>& parent) { m_parent = parent; }
    std::shared_ptr<PhysicsObject> parent() const { return m_parent.lock(); }
    bool checkID(std::optional<std::int64_t> id) const { return m_objID && id && *m_objID == *id; }
    bool collisionWith(const PhysicsObject& other) const;
    // True while the position is inside the bounds (bounds included); the name reads the other
    // way, as callers have always used it.
    bool isOutOfMap() const;
    bool hitTestWorld(double x, double y, double z = 0) const;
    void removeFromWorld();

    static void setBounds(double xMin, double xMax, double yMin, double yMax, double zMin = 0,
                          double zMax = 0);
    static const MapBounds& bounds();
    static std::array<double, 3> getBoundsLoc(double x1, double y1, double z1, double x2, double y2,
                                              double z2);

    // fn, made to run only while this object lives the life it has now.
    std::function<void()> onThisLife(std::function<void()> fn);

    // Fields.
    long long id() const { return m_id; }
    void setId(long long id) { m_id = id; }
    std::optional<std::int64_t> objID() const { return m_objID; }
    void setObjID(std::optional<std::int64_t> id) { m_objID = id; }
    const std::string& type() const { return m_type; }
    double radius() const { return m_radius; }
    void setRadius(double r);
    double h() const { return m_h; }
    void setH(double h) { m_h = h; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    double vBase() const { return m_vBase; }
    double aBase() const { return m_aBase; }
    void setABase(double a) { m_aBase = a; }
    std::array<double, 3> velocity() const { return {m_vx, m_vy, m_vz}; }
    int dir() const { return m_dir; }
    std::optional<double> degree() const { return m_degree; }
    const std::shared_ptr<ViewHandler>& viewHandler() const { return m_viewHandler; }
    void setViewHandler(std::shared_ptr<ViewHandler> vh) { m_viewHandler = std::move(vh); }
    const norva::Value& sounds() const { return m_sounds; }
    void setSounds(norva::Value sounds) { m_sounds = std::move(sounds); }
    const std::shared_ptr<norva::Sprite>& shadowSprite() const { return m_shadowSprite; }
    World* world() const { return m_world; }
    const BattleLayersPtr& layers() const { return m_layers; }
    std::shared_ptr<norva::Layer> layer(int index) const;
    bool collision() const { return m_collision; }
    void setCollision(bool on) { m_collision = on; }
    bool rotatable() const { return m_rotatable; }
    void setRotatable(bool on) { m_rotatable = on; }
    bool hasRecycle() const { return m_hasRecycle; }
    bool insertToDistribution() const { return m_insertToDistribution; }
    void setInsertToDistribution(bool on) { m_insertToDistribution = on; }
    double xModify() const { return m_xModify; }
    double yModify() const { return m_yModify; }
    // The fighters' target type; "" for objects that search nothing.
    const std::string& targetType() const { return m_targetType; }
    void setTargetType(std::string t) { m_targetType = std::move(t); }
    // The units' `dead` (the grid skips dead objects).
    bool dead() const { return m_dead; }
    // Read by the pick functions; the fighters override them.
    virtual double hpValue() const { return 0; }

    // Kept by the grid.
    std::optional<int> distributionIndex() const { return m_distributionIndex; }
    void setDistributionIndex(std::optional<int> i) { m_distributionIndex = i; }
    std::optional<double> privateCompareParam() const { return m_privateCompareParam; }
    void setPrivateCompareParam(std::optional<double> d) { m_privateCompareParam = d; }

protected:
    // Logs bad input once per row id and kind, so a bad row does not flood the log.
    static bool firstReport(const char* kind, long long rowId);
    // Logs, once per row and class, the columns of the list the row lacks; they keep their
    // start values.
    void reportMissingColumns(const norva::Value& row, std::initializer_list<const char*> columns) const;

    long long m_id = 0;
    std::string m_name, m_desc;
    std::optional<std::int64_t> m_objID;
    std::string m_type;
    double m_radius = 0;
    double m_h = 0;
    double m_x = 0, m_y = 0, m_z = 0;
    double m_vBase = 0;
    double m_vx = 0, m_vy = 0, m_vz = 0;
    double m_aBase = 0;
    int m_dir = DIR_F;
    std::optional<double> m_degree;
    norva::Value m_viewID;
    std::shared_ptr<ViewHandler> m_viewHandler;
    norva::Value m_sounds;
    std::shared_ptr<norva::Sprite> m_shadowSprite;
    World* m_world = nullptr;
    BattleLayersPtr m_layers;
    std::weak_ptr<PhysicsObject> m_parent;
    bool m_collision = false;
    bool m_rotatable = false;
    bool m_hasRecycle = false;
    bool m_insertToDistribution = false;
    double m_xModify = 0, m_yModify = 0;
    std::string m_targetType;
    bool m_dead = false;
    std::optional<int> m_distributionIndex;
    std::optional<double> m_privateCompareParam;
};

using PhysicsObjectPtr = std::shared_ptr<PhysicsObject>;

} // namespace velkin
