/*
 * Keeps a list of body wrappers in step with the bodies of the platform's physics world. Bodies
 * enter through addBody, which createRect and createBodyFromProp build on, and leave through
 * destroyBody. During a step the library reports contacts through links, which are turned back
 * into fixture wrappers here. Wrappers destroyed in mid-step wait in m_buried until the step is
 * over. A bad gravity or scale is logged and the current value stays.
 */
#include "norva/physics/PhysicsWorld.h"

#include "norva/util/Logger.h"

#include <cmath>

namespace norva {

Params PhysicsWorld::DEFUALT_PARAMS()
{
    return Table::record({{"unitsToMeters", 0.06}, {"gravity", Table::list({0, 10})}});
}

std::optional<plat::PhysicsBodyType> PhysicsWorld::BODY_TYPES(std::string_view name)
{
    if (name == "dynamic")
        return plat::PhysicsBodyType::Dynamic;
    if (name == "static")
        return plat::PhysicsBodyType::Static;
    if (name == "kinematic")
        return plat::PhysicsBodyType::Kinematic;
    return std::nullopt;
}

PhysicsWorld::PhysicsWorld()
{
    m_world.setContactHandler(
        [](plat::ContactPhase phase, plat::PhysicsLink& a, plat::PhysicsLink& b, b2Contact* contact) {
            // The links arrive as the base type. A link that is not a fixture wrapper casts to
            // null, and its contact is dropped.
            auto* fa = dynamic_cast<PhysicsFixture*>(&a);
            auto* fb = dynamic_cast<PhysicsFixture*>(&b);
            if (fa && fb)
                PhysicsBody::fixtureCollisionHandler(phase, *fa, *fb, contact);
        });
}

PhysicsWorld::~PhysicsWorld()
{
    // The library's objects go with its world; wrappers that outlive it hold none.
    for (const auto& b : m_bodies)
        b->detach();
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::create(const Params& params)
{
    auto w = std::make_shared<PhysicsWorld>();
    // A record with gravity alone leaves the scale at PLATFORM_UNITS_TO_METERS, 1, and not at the
    // default record's 0.06.
    w->copyParams(params ? params : DEFUALT_PARAMS());
    return w;
}

void PhysicsWorld::copyParams(const Params& params)
{
    if (!params)
        return;
    if (params->has("gravity")) {
        auto g = params->table("gravity");
        // Each axis is looked up by name first and then by position, so {x = 0, y = 10} and {0,
        // 10} give the same pull. A value that is no table leaves both empty and ends in the log.
        Value x = g ? (g->has("x") ? g->get("x") : g->at(1)) : Value();
        Value y = g ? (g->has("y") ? g->get("y") : g->at(2)) : Value();
        if (x.isNumber() && y.isNumber())
            m_world.setGravity(x.asNumber(), y.asNumber());
        else
            Logger::error("PhysicsWorld:copyParams, gravity is not a pair of numbers");
    }
    if (params->has("unitsToMeters")) {
        const Value& u = params->get("unitsToMeters");
        // The scale must stay above 0 because toUnits divides by it. At 0.06, 100 units are 6
        // metres.
        double n = u.asNumber(NAN);
        if (u.isNumber() && std::isfinite(n) && n > 0)
            m_unitsToMeters = n;
        else
            Logger::error("PhysicsWorld:copyParams, unitsToMeters must be a number above 0:", toText(u));
    }
}

std::shared_ptr<PhysicsBody> PhysicsWorld::addBody(std::string_view type)
{
    auto kind = BODY_TYPES(type);
    if (!kind) {
        Logger::error("PhysicsWorld:addBody, an unknown body type:", std::string(type));
        return nullptr;
    }
    auto body = DisplayObject::make<PhysicsBody>();
    // The library is given the address of this link, so the wrapper has to live for as long as the
    // library may use it.
    body->m_link.body = body.get();
    b2Body* raw = m_world.createBody(*kind, &body->m_link);
    if (!raw)
        return nullptr;
    body->m_body = raw;
    body->m_world = std::static_pointer_cast<PhysicsWorld>(shared_from_this());
    m_bodies.push_back(body);
    return body;
}

std::shared_ptr<PhysicsBody> PhysicsWorld::createRect(double x, double y, double width, double height,
                                                      const Params& params)
{
    const std::string type = params ? params->string("type", "dynamic") : "dynamic";
    auto body = addBody(type);
    if (!body)
        return nullptr;
    // The box starts at the body's origin, so (x, y) is its corner here, while createBodyFromProp
    // centres its default box.
    auto f = body->addRect(0, 0, width, height);
    if (!f || !body->setPos(x, y)) {
        // addBody has already listed the body, so a failure has to take it out again.
        destroyBody(body);
        return nullptr;
    }
    f->copyParams(params);
    // The parameters may have changed the density, which counts in the body's mass only after this
    // call.
    body->resetMassData();
    return body;
}

std::shared_ptr<PhysicsBody> PhysicsWorld::createBodyFromProp(const std::shared_ptr<DisplayObject>& prop,
                                                              std::string_view type,
                                                              const std::vector<Params>& records)
{
    if (!prop) {
        Logger::error("PhysicsWorld:createBodyFromProp, no prop");
        return nullptr;
    }
    auto [w, h] = prop->getSize();
    // The negated comparisons also turn away NaN.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
        Logger::error("PhysicsWorld:createBodyFromProp, a prop without a size:", w, h);
        return nullptr;
    }
    auto body = addBody(type);
    if (!body)
        return nullptr;
    std::vector<Params> shapes = records;
    if (shapes.empty())
        shapes.push_back(Table::make());
    for (Params& s : shapes) {
        // Defaults are filled into copies, so the caller's records stay unchanged.
        s = s ? s->copy() : Table::make();
        if (!s->has("shape"))
            s->set("shape", "rectangle");
        const Value shape = s->get("shape");
        if (shape == Value("rectangle")) {
            // Only missing edges are filled in: a 40 by 20 prop gets x from -20 to 20 and y from
            // -10 to 10.
            for (auto [key, value] :
                 {std::pair{"xMin", -w / 2}, {"yMin", -h / 2}, {"xMax", w / 2}, {"yMax", h / 2}})
                if (!s->has(key))
                    s->set(key, value);
        } else if (shape == Value("circle")) {
            // The default radius looks at the width only: a 40 by 20 prop gets 20, which reaches
            // 10 past its top and bottom.
            if (!s->has("radius"))
                s->set("radius", w / 2);
            if (!s->has("center"))
                s->set("center", Table::record({{"x", 0}, {"y", 0}}));
        }
    }
    body->addPhysicsData(shapes);
    prop->setPos(-w / 2, -h / 2);
    prop->setParent(body);
    body->prop = prop;
    body->resetMassData();
    body->syncNode();
    return body;
}

void PhysicsWorld::destroyBody(const std::shared_ptr<PhysicsBody>& body)
{
    // A second call for the same body ends here, as does a body of another world.
    if (!body || body->isDestroyed() || body->getWorld().get() != this)
        return;
    std::erase(m_bodies, body);
    bury(body);
    for (const auto& f : body->m_fixtures)
        bury(f);
    // The raw pointer is taken before detach, because the library still needs it to destroy the
    // body.
    b2Body* raw = body->m_body;
    body->detach();
    m_world.destroyBody(raw);
    if (!isLocked())
        m_buried.clear();
}

bool PhysicsWorld::step(double dt)
{
    if (!m_world.step(dt))
        return false;
    // Only bodies that carry something need their node moved.
    for (const auto& b : m_bodies)
        if (!b->node()->linkedChildren().empty())
            b->syncNode();
    // Clearing here relies on the queued destructions having been carried out by the time the
    // platform's step returns.
    m_buried.clear();
    return true;
}

} // namespace norva
