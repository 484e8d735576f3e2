#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "platform/Object.h"
#include "platform/Physics.h"

#include <memory>
#include <optional>
#include <string>

class b2Fixture;

namespace norva {

class PhysicsBody;

// One fixture of a body, with a name and the framework's parameter record. The library's
// fixture points back to it through its user data; a destroyed fixture keeps no library object.
class PhysicsFixture : public plat::Object, public plat::PhysicsLink {
public:
    std::string className() const override { return "PhysicsFixture"; }
    // Wraps a fixture the library made for the body, applying the parameters when given.
    static std::shared_ptr<PhysicsFixture> create(const std::shared_ptr<PhysicsBody>& body,
                                                  b2Fixture* fixture, const Params& params = nullptr);

    // pe_fixture_id, then name (which wins), density, friction, restitution and filter
    // {categoryBits, maskBits, groupIndex}; an absent key leaves that setting as it is.
    void copyParams(const Params& params);
    // The library destroys the fixture (right after the step when the world is stepping) and
    // it leaves its body's fixtures.
    void destroy();
    void setName(const Value& name) { m_name = name; }
    const Value& getName() const { return m_name; }
    std::shared_ptr<PhysicsBody> getBody() const { return m_body.lock(); }
    bool isDestroyed() const { return m_fixture == nullptr; }

    b2Fixture* raw() const { return m_fixture; }

private:
    friend class PhysicsBody;
    void detach()
    {
        m_fixture = nullptr;
        contactPhases = 0;
    }

    b2Fixture* m_fixture = nullptr;
    std::weak_ptr<PhysicsBody> m_body;
    Value m_name;
};

} // namespace norva
