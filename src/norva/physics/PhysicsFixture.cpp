/*
 * A fixture object is tied to its raw library fixture here, takes its settings from parameter
 * tables and is taken apart again. The body calls create for each new shape, and copyParams may
 * run again later to override single values. Destroying goes through the body's list and the
 * world's buried list.
 */
#include "norva/physics/PhysicsFixture.h"

#include "norva/physics/PhysicsBody.h"
#include "norva/physics/PhysicsWorld.h"
#include "norva/util/Logger.h"

namespace norva {

namespace {

// An absent key is silent and a wrong type is logged; both give nothing, so copyParams leaves the
// density, friction or restitution as it was.
std::optional<double> numberKey(const Table& t, const char* key)
{
    const Value& v = t.get(key);
    if (v.isNil())
        return std::nullopt;
    if (!v.isNumber()) {
        Logger::error("PhysicsFixture:copyParams,", key, "is not a number:", toText(v));
        return std::nullopt;
    }
    return v.asNumber();
}

} // namespace

std::shared_ptr<PhysicsFixture> PhysicsFixture::create(const std::shared_ptr<PhysicsBody>& body,
                                                       b2Fixture* fixture, const Params& params)
{
    if (!body || !fixture || body->raw() != plat::PhysicsWorld::bodyOf(fixture)) {
        Logger::error("PhysicsFixture: a fixture of no body of the world");
        return nullptr;
    }
    auto f = std::make_shared<PhysicsFixture>();
    f->m_fixture = fixture;
    f->m_body = body;
    // The library keeps a bare pointer to this object, so the object has to outlive the raw
    // fixture or be unlinked first.
    plat::PhysicsWorld::setLink(fixture, f.get());
    if (params)
        f->copyParams(params);
    return f;
}

void PhysicsFixture::copyParams(const Params& params)
{
    if (!params || !m_fixture)
        return;
    const Table& t = *params;
    if (t.has("pe_fixture_id"))
        m_name = t.get("pe_fixture_id");
    // Read second, so name wins when a record has both keys.
    if (t.has("name"))
        m_name = t.get("name");
    if (auto d = numberKey(t, "density"))
        plat::PhysicsWorld::setDensity(m_fixture, *d);
    if (auto f = numberKey(t, "friction"))
        plat::PhysicsWorld::setFriction(m_fixture, *f);
    if (auto r = numberKey(t, "restitution"))
        plat::PhysicsWorld::setRestitution(m_fixture, *r);
    if (t.has("filter")) {
        auto filter = t.table("filter");
        if (!filter) {
            Logger::error("PhysicsFixture:copyParams, filter is not a record");
            return;
        }
        auto category = numberKey(*filter, "categoryBits");
        // A filter is replaced as a whole: one with only maskBits sets the category back to 1.
        plat::PhysicsWorld::setFilter(m_fixture, category.value_or(1), numberKey(*filter, "maskBits"),
                                      numberKey(*filter, "groupIndex"));
    }
}

void PhysicsFixture::destroy()
{
    if (!m_fixture)
        return;
    auto body = getBody();
    auto world = body ? body->getWorld() : nullptr;
    b2Fixture* raw = m_fixture;
    // Keeps this object alive when forgetFixture drops the body's reference.
    auto self = std::static_pointer_cast<PhysicsFixture>(shared_from_this());
    detach();
    if (body)
        body->forgetFixture(*this);
    if (!world)
        return;
    // Buried before the raw fixture goes, as Box2D can report ending contacts during destruction.
    // In a locked world the list is left uncleared.
    world->bury(self);
    world->platformWorld().destroyFixture(raw);
    if (!world->isLocked())
        world->m_buried.clear();
}

} // namespace norva
