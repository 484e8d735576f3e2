/*
 * Resolves an animation id through its data rows into a game player, keeps that player with its
 * name, group, scale and mirror flag, and forwards playback and placement to it. load has to
 * succeed before the forwarding methods have any effect, since each one tests for a player first.
 * The shared flag set by load steers two later steps: play applies the animation and scale again,
 * and dispose keeps the player out of the pool.
 */
#include "games/factory/AniDriver.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/Logger.h"

namespace velkin {

using norva::Logger;
using norva::Value;

std::shared_ptr<AniPlayerVK> AniDriver::getPlayer(const Value& srcId, const norva::TablePtr& players,
                                                  bool* fromPool)
{
    // Cleared up front so that every early return, including a hit in the table, reports that
    // nothing was taken from the pool.
    if (fromPool)
        *fromPool = false;
    // A missing entry, or one that holds another kind of object, falls through to the pool lookup
    // below.
    if (players && !srcId.isNil())
        if (auto given = players->get(srcId).asObjectOf<AniPlayerVK>())
            return given;
    // A missing source row returns null without a message here; getDriverData logs the failure
    // with the animation id.
    const Value row = gfGetData(Value(DATA_KEY_PLAYER_SRC), srcId);
    if (!row.isTable())
        return nullptr;
    const Value file = row.get("file");
    if (!file.isString() || file.asString().empty()) {
        Logger::error("AniDriver", "a source row without a file:", srcId);
        return nullptr;
    }
    const Value texpath = row.get("texpath");
    const Value type = row.get("pType");
    // Path, texture path and type together form the request; a texture path or type that is not a
    // string is passed as an empty one.
    auto player = norva::PoolManager::get().getExAs<AniPlayerVK>(
        "cGamePlayer", file, {texpath.isString() ? texpath : Value(""), type.isString() ? type : Value("")});
    if (player && fromPool)
        *fromPool = true;
    return player;
}

std::optional<AniDriverData> AniDriver::getDriverData(const Value& animId, const norva::TablePtr& players)
{
    const Value row = gfGetData(Value(DATA_KEY_ANIM), animId);
    if (!row.isTable()) {
        Logger::error("AniDriver load anim err!, animID:", animId);
        return std::nullopt;
    }
    bool fromPool = false;
    auto player = getPlayer(row.get("srcID"), players, &fromPool);
    if (!player) {
        Logger::error("AniDriver load src err!, animID:", animId);
        return std::nullopt;
    }
    AniDriverData data;
    // A row without a name finds no animation, like a name the file lacks.
    data.name = row.get("name").isString() ? row.get("name").asString() : std::string();
    const Value group = row.get("layerGroup");
    if (group.isString() && !group.asString().empty())
        data.layerGroup = group.asString();
    if (!player->setAnim(data.name, data.layerGroup)) {
        Logger::warn("no such anim:", data.name, " in AnimData.json, ID:", animId);
        // Only a player this step took from the pool goes back; a caller's stays with the caller.
        if (fromPool)
            norva::PoolManager::get().put(player);
        return std::nullopt;
    }
    data.scale = row.get("scale").asNumber(1) * ANIM_COMMON_SCALE;
    data.turn = row.get("turn").truthy();
    // Only x carries the mirror sign. data.scale is stored without it so that play can rebuild the
    // same pair: a row scale of 2 with turn set gives x = -2 and y = 2, each times
    // ANIM_COMMON_SCALE.
    player->setScl(data.turn ? -data.scale : data.scale, data.scale, 1);
    data.player = player;
    return data;
}

bool AniDriver::load(const Value& animId, const norva::TablePtr& players)
{
    auto data = getDriverData(animId, players);
    if (players)
        m_playerShared = true;
    if (!data) {
        Logger::error("AniDriver loadFromData err!");
        Logger::stackTrace();
        return false;
    }
    m_player = data->player;
    m_scale = data->scale;
    m_turn = data->turn;
    m_name = data->name;
    m_layerGroup = data->layerGroup;
    // Moved last, because the assignments above still read from data.
    m_data = std::move(data);
    return true;
}

void AniDriver::play(std::optional<plat::Timer::Mode> mode)
{
    if (!m_player)
        return;
    m_player->setMode(mode.value_or(ANIM_MODE_LOOP));
    // Other users of a shared player may have changed its animation or scale since load, so both
    // are set again before the start.
    if (m_playerShared) {
        m_player->setAnim(m_name, m_layerGroup);
        m_player->setScl(m_turn ? -m_scale : m_scale, m_scale, 1);
    }
    m_player->start();
}

void AniDriver::stop()
{
    if (m_player)
        m_player->stop();
}

void AniDriver::setLoc(double x, double y, double z)
{
    if (m_player)
        m_player->setLoc(x, y, z);
}

void AniDriver::setRot(double x, double y, double z)
{
    if (m_player)
        m_player->setRot(x, y, z);
}

void AniDriver::setLayer(const std::shared_ptr<norva::Layer>& layer)
{
    if (m_player)
        m_player->setLayer(layer);
}

void AniDriver::setParent(const std::shared_ptr<norva::DisplayObject>& parent)
{
    if (m_player)
        m_player->setParent(parent);
}

void AniDriver::setPriority(std::optional<double> priority)
{
    if (m_player)
        m_player->setPriority(priority);
}

void AniDriver::setCompleteListener(norva::PlayerListener callback)
{
    if (m_player)
        m_player->setCompleteListener(std::move(callback));
}

bool AniDriver::hitTestWorld(double x, double y, double z) const
{
    return m_player && m_player->hitTestWorld(x, y, z);
}

std::shared_ptr<norva::DisplayObject> AniDriver::getRealPlayer() const
{
    return m_player ? m_player->player() : nullptr;
}

void AniDriver::recycle()
{
    if (m_hasRecycle)
        return;
    // Marked before the put: if the pool calls reset during it, a mark set afterwards would undo
    // the clearing and block the next recycle.
    m_hasRecycle = true;
    norva::PoolManager::get().put(shared_from_this());
}

// The player, its animation and its scale stay with the driver; only dispose lets go of them.
void AniDriver::reset()
{
    if (m_player)
        m_player->setLayer(nullptr);
    m_hasRecycle = false;
}

void AniDriver::dispose()
{
    if (!m_player)
        return;
    // Emptying the member before the calls below means that a forwarding call or second dispose
    // made during them finds no player and does nothing.
    std::shared_ptr<AniPlayerVK> player = std::move(m_player);
    m_player.reset();
    player->stop();
    player->setLayer(nullptr);
    // Besides not being shared, the player must be marked as in use and carry a pool name, so one
    // that came from no pool or is already back is not put.
    if (!m_playerShared && player->poolState() == norva::PS_USING && !player->poolName().empty())
        norva::PoolManager::get().put(player);
    // m_data holds its own reference to the player, so the driver would keep it alive without
    // this.
    m_data.reset();
}

} // namespace velkin
