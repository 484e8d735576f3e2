#pragma once

#include "norva/event/EventDispatcher.h"
#include "norva/physics/PhysicsBody.h"
#include "platform/Physics.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class b2World;

namespace norva {

// A physics world with the framework's conventions. Lengths are world units (view pixels)
// outside and metres inside (× unitsToMeters); gravity is metres per second squared. The owner
// steps it (step(dt): 8 velocity and 3 position iterations). Inside a step the world cannot
// change: a "collision" listener that destroys a fixture or a body has it queued and done right
// after the step, and making a body or fixture then is refused with a log.
class PhysicsWorld : public EventDispatcher {
public:
    // unitsToMeters 0.06, gravity {0, 10}.
    static Params DEFUALT_PARAMS();
    // "dynamic", "static", "kinematic"; nothing for any other name.
    static std::optional<plat::PhysicsBodyType> BODY_TYPES(std::string_view name);
    // The platform's scale when a record gives none.
    static constexpr double PLATFORM_UNITS_TO_METERS = 1;

    PhysicsWorld();
    ~PhysicsWorld() override;
    std::string className() const override { return "PhysicsWorld"; }
    // Without a record, DEFUALT_PARAMS; a given record replaces the defaults as a whole.
    static std::shared_ptr<PhysicsWorld> create(const Params& params = nullptr);

    // gravity {x, y}; unitsToMeters above 0. Absent keys keep the current values.
    void copyParams(const Params& params);
    double getUnitsToMeters() const { return m_unitsToMeters; }
    std::pair<double, double> getGravity() const { return m_world.getGravity(); }

    // Nothing for a type BODY_TYPES does not name (logged) or while the world steps.
    std::shared_ptr<PhysicsBody> addBody(std::string_view type = "dynamic");
    // A body of params.type (default "dynamic") at (x, y) with one rectangle fixture from (0, 0)
    // to (width, height), given the fixture defaults and then params.
    std::shared_ptr<PhysicsBody> createRect(double x, double y, double width, double height,
                                            const Params& params = nullptr);
    // A body fitted to a display object (centred on the body, which becomes its parent); without
    // shape records, one box of the prop's size.
    std::shared_ptr<PhysicsBody> createBodyFromProp(const std::shared_ptr<DisplayObject>& prop,
                                                    std::string_view type = "dynamic",
                                                    const std::vector<Params>& records = {});
    // The library destroys the body and its fixtures (right after the step while stepping).
    void destroyBody(const std::shared_ptr<PhysicsBody>& body);
    const std::vector<std::shared_ptr<PhysicsBody>>& getBodies() const { return m_bodies; }

    bool step(double dt);
    bool isLocked() const { return m_world.isLocked(); }

    plat::PhysicsWorld& platformWorld() { return m_world; }
    b2World& raw() { return m_world.raw(); }

    // World units to metres and back.
    double toMeters(double units) const { return units * m_unitsToMeters; }
    double toUnits(double meters) const { return meters / m_unitsToMeters; }

private:
    friend class PhysicsBody;
    friend class PhysicsFixture;
    // Keeps a destroyed wrapper alive until the library is done with it.
    void bury(std::shared_ptr<plat::Object> object) { m_buried.push_back(std::move(object)); }

    plat::PhysicsWorld m_world;
    double m_unitsToMeters = PLATFORM_UNITS_TO_METERS;
    std::vector<std::shared_ptr<PhysicsBody>> m_bodies;
    std::vector<std::shared_ptr<plat::Object>> m_buried;
};

} // namespace norva
