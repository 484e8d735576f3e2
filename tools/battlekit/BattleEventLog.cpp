/*
 * Turns battle events into one-line JSON objects kept in memory. The constructor puts the log in
 * the global observer slot, and the battle's callbacks then arrive here. A callback begins its
 * line with head, which stamps frame and world time and leaves the object open, then appends its
 * own fields and the closing brace. The world is held by plain pointer and read at every event, so
 * it must outlive them.
 */
#include "battlekit/BattleEventLog.h"

#include "games/system/battle/PhysicsObject.h"
#include "games/system/battle/World.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace battlekit {

namespace {

std::string idText(const velkin::PhysicsObject& obj)
{
    // An object without an id gives a bare null, which keeps the line valid JSON.
    return obj.objID() ? std::to_string(*obj.objID()) : "null";
}

std::string jsonText(std::string_view s)
{
    return nlohmann::json(std::string(s)).dump();
}

} // namespace

BattleEventLog::BattleEventLog(std::function<std::uint64_t()> frame, const velkin::World* world)
    : m_frame(std::move(frame)), m_world(world), m_previous(velkin::battleObserver())
{
    // The earlier observer was saved in the initializer list, before this overwrites the slot; it
    // is not passed the events logged here.
    velkin::battleObserver() = this;
}

BattleEventLog::~BattleEventLog()
{
    // The slot is given back if it still holds this log; an observer installed later stays in
    // place.
    if (velkin::battleObserver() == this)
        velkin::battleObserver() = m_previous;
}

std::string BattleEventLog::roundTrip(double v)
{
    char buf[32];
    // Without a precision to_chars picks the shortest exact form, such as 0.1, which fits the
    // buffer for any double. It writes no terminator, so r.ptr marks the end.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string BattleEventLog::head(const char* kind) const
{
    // kind goes in unescaped, so it must be plain text. Without a frame source or a world the
    // value is 0.
    return "{\"frame\":" + std::to_string(m_frame ? m_frame() : 0) +
           ",\"t\":" + roundTrip(m_world ? m_world->state().worldTime : 0) + ",\"kind\":\"" + kind + "\"";
}

std::string BattleEventLog::text() const
{
    std::string out;
    for (const auto& l : m_lines)
        out += l + "\n";
    return out;
}

void BattleEventLog::spawn(const velkin::PhysicsObject& obj)
{
    add(head("spawn") + ",\"id\":" + idText(obj) + ",\"type\":" + jsonText(obj.type()) +
        ",\"data\":" + std::to_string(obj.id()) + "}");
}

void BattleEventLog::state(const velkin::PhysicsObject& obj, int st)
{
    add(head("state") + ",\"id\":" + idText(obj) + ",\"state\":" + std::to_string(st) + "}");
}

void BattleEventLog::search(const velkin::PhysicsObject& skill, int found)
{
    add(head("search") + ",\"skill\":" + idText(skill) + ",\"found\":" + std::to_string(found) + "}");
}

void BattleEventLog::fire(const velkin::PhysicsObject& from, const velkin::PhysicsObject& bullet)
{
    add(head("fire") + ",\"from\":" + idText(from) + ",\"bullet\":" + idText(bullet) + "}");
}

void BattleEventLog::hit(const velkin::PhysicsObject* from, const velkin::PhysicsObject& to, double dmg)
{
    // A hit may come without a source object; from is then null.
    add(head("hit") + ",\"from\":" + (from ? idText(*from) : "null") + ",\"to\":" + idText(to) +
        ",\"dmg\":" + roundTrip(dmg) + "}");
}

void BattleEventLog::death(const velkin::PhysicsObject& obj)
{
    add(head("death") + ",\"id\":" + idText(obj) + "}");
}

void BattleEventLog::buff(const velkin::PhysicsObject& b, const velkin::PhysicsObject& target, bool added)
{
    add(head(added ? "buff+" : "buff-") + ",\"buff\":" + idText(b) + ",\"target\":" + idText(target) + "}");
}

void BattleEventLog::drop(const velkin::PhysicsObject& from, std::string_view itemType, double amount)
{
    add(head("drop") + ",\"from\":" + idText(from) + ",\"item\":" + jsonText(itemType) +
        ",\"amount\":" + roundTrip(amount) + "}");
}

void BattleEventLog::pick(const velkin::PhysicsObject& item)
{
    add(head("pick") + ",\"id\":" + idText(item) + "}");
}

void BattleEventLog::request(std::string_view name)
{
    add(head("request") + ",\"name\":" + jsonText(name) + "}");
}

void BattleEventLog::hudMessage(std::string_view msgId)
{
    add(head("hud") + ",\"msg\":" + jsonText(msgId) + "}");
}

} // namespace battlekit
