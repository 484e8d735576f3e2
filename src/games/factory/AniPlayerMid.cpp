/*
 * Puts one interface over two kinds of inner player, picked by create from the type string. create
 * must come before load, which fails without an inner player; load then binds pooled content to it
 * and remembers that content for dispose to return. Placement, colour, layer and size go straight
 * to the display object, while playback calls first find out which kind it is. After dispose the
 * object does nothing until create is called again.
 */
#include "games/factory/AniPlayerMid.h"

#include "games/globals/GameConst.h"
#include "norva/display/Layer.h"
#include "norva/factory/AniHelper.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/Logger.h"

namespace velkin {

using norva::AniPlayer;
using norva::FlipPlayer;

void AniPlayerMid::create(const std::string& type)
{
    m_type = type;
    // The type must match exactly. Any other string leaves no inner player, though m_type still
    // records it.
    if (type == TYPE_FLIP_BOOK)
        m_player = FlipPlayer::create();
    else if (type == TYPE_TWEENED)
        m_player = AniPlayer::create();
    else
        m_player.reset();
}

std::shared_ptr<FlipPlayer> AniPlayerMid::flipPlayer() const
{
    // The cast gives null both for the other kind and for no player at all, so callers use the
    // result as their test of which kind they have.
    return std::dynamic_pointer_cast<FlipPlayer>(m_player);
}

std::shared_ptr<AniPlayer> AniPlayerMid::aniPlayer() const
{
    return std::dynamic_pointer_cast<AniPlayer>(m_player);
}

bool AniPlayerMid::load(const std::string& path, const std::string& texturePrefix, const std::string& type)
{
    if (!m_player)
        return false;
    norva::PoolManager& pools = norva::PoolManager::get();
    // The type passed here goes into the pool request only; which binding is tried below depends
    // on the player that create made.
    norva::ObjectPtr content =
        pools.getEx("sPlayerSprite", norva::Value(path), {norva::Value(texturePrefix), norva::Value(type)});
    if (!content)
        return false;
    if (auto flip = flipPlayer()) {
        auto sheet = std::dynamic_pointer_cast<norva::FlipSprite>(content);
        if (!sheet) {
            norva::Logger::error("AniPlayerMid", "the file is not a flip-book sheet:", path);
            // m_content is not set yet, so dispose would not know about this object; it has to go
            // back here.
            pools.put(content);
            return false;
        }
        flip->setSprite(sheet);
    } else if (auto tweened = aniPlayer()) {
        auto lib = std::dynamic_pointer_cast<norva::AniLib>(content);
        if (!lib) {
            norva::Logger::error("AniPlayerMid", "the file is not a tweened library:", path);
            pools.put(content);
            return false;
        }
        tweened->setLib(lib);
        // A library without texture names leaves the player's texture list as it is.
        if (!lib->textureNames().empty())
            tweened->setTextureList(norva::AniHelper::buildTextureList(lib->textureNames(), texturePrefix));
    }
    // Recorded only after binding has worked, so a failed load gives dispose nothing new to
    // return.
    m_content = content;
    return true;
}

bool AniPlayerMid::setAnim(const std::string& name, const std::optional<std::string>& group)
{
    bool ok = false;
    if (auto flip = flipPlayer())
        ok = flip->setAnim(name);
    else if (auto tweened = aniPlayer())
        ok = tweened->setAnim(name, group);
    else
        return false;
    if (!ok) {
        if (group && !group->empty())
            norva::Logger::warn("no such anim:", name, *group);
        else
            norva::Logger::warn("no such anim:", name);
    }
    return ok;
}

void AniPlayerMid::setMode(plat::Timer::Mode mode)
{
    // Only the flip-book needs the loop mode translated; the tweened player receives
    // ANIM_MODE_LOOP as it is, and other modes pass unchanged to both.
    if (auto flip = flipPlayer())
        flip->setMode(mode == ANIM_MODE_LOOP ? plat::Timer::Mode::Loop : mode);
    else if (auto tweened = aniPlayer())
        tweened->setMode(mode);
}

void AniPlayerMid::start()
{
    if (auto flip = flipPlayer())
        flip->start();
    else if (auto tweened = aniPlayer())
        tweened->start();
}

void AniPlayerMid::stop()
{
    if (auto flip = flipPlayer())
        flip->stop();
    else if (auto tweened = aniPlayer())
        tweened->stop();
}

void AniPlayerMid::setLoc(double x, double y, double z)
{
    if (m_player)
        m_player->setLoc(x, y, z);
}

void AniPlayerMid::setRot(double x, double y, double z)
{
    if (m_player)
        m_player->setRot(x, y, z);
}

void AniPlayerMid::setScl(double x, double y, double z)
{
    if (m_player)
        m_player->setScl(x, y, z);
}

void AniPlayerMid::setColor(double r, double g, double b, double a)
{
    if (m_player)
        m_player->setColor(r, g, b, a);
}

void AniPlayerMid::setPriority(std::optional<double> priority)
{
    if (m_player)
        m_player->setPriority(priority);
}

void AniPlayerMid::setLayer(const std::shared_ptr<norva::Layer>& layer)
{
    if (m_player)
        m_player->setLayer(layer);
}

void AniPlayerMid::setParent(const std::shared_ptr<norva::DisplayObject>& parent)
{
    if (m_player)
        m_player->setParent(parent);
}

std::pair<double, double> AniPlayerMid::getSize() const
{
    // Without an inner player the size is 0 by 0.
    return m_player ? m_player->getSize() : std::pair<double, double>{0, 0};
}

void AniPlayerMid::setListener(const std::string& key, norva::PlayerListener callback)
{
    // Only one branch runs, so the callback is moved once at most; without an inner player it is
    // dropped.
    if (auto flip = flipPlayer())
        flip->setListener(key, std::move(callback));
    else if (auto tweened = aniPlayer())
        tweened->setListener(key, std::move(callback));
}

void AniPlayerMid::setSprite(const std::shared_ptr<norva::FlipSprite>& sheet)
{
    // A sheet set here bypasses m_content, so dispose gives back what load took and not this
    // sheet. The same holds for setLib.
    if (auto flip = flipPlayer())
        flip->setSprite(sheet);
}

std::shared_ptr<norva::FlipSprite> AniPlayerMid::getSprite() const
{
    auto flip = flipPlayer();
    return flip ? flip->getSprite() : nullptr;
}

void AniPlayerMid::setLib(const std::shared_ptr<norva::AniLib>& lib)
{
    if (auto tweened = aniPlayer())
        tweened->setLib(lib);
}

std::shared_ptr<norva::AniLib> AniPlayerMid::getAniLib() const
{
    auto tweened = aniPlayer();
    return tweened ? tweened->getAniLib() : nullptr;
}

std::shared_ptr<plat::TextureList> AniPlayerMid::getTextureList() const
{
    auto tweened = aniPlayer();
    return tweened ? tweened->getTextureList() : nullptr;
}

bool AniPlayerMid::isBusy() const
{
    if (auto flip = flipPlayer())
        return flip->isBusy();
    if (auto tweened = aniPlayer())
        return tweened->isBusy();
    return false;
}

void AniPlayerMid::reset()
{
    // Resets the inner player only; the player and its pooled content stay bound, unlike after
    // dispose.
    if (auto flip = flipPlayer())
        flip->reset();
    else if (auto tweened = aniPlayer())
        tweened->reset();
}

void AniPlayerMid::dispose()
{
    // Holds a reference for the whole call, so the object survives even if a step below releases
    // the last outside one. This needs the object to be owned by a shared_ptr already.
    auto keep = shared_from_this();
    if (!m_player)
        return;
    // Has to run while m_player is still set, because stop finds the inner player through it.
    stop();
    if (m_content) {
        // Taken out of the member before the put, so a nested dispose cannot return the same
        // content twice.
        norva::ObjectPtr content = std::move(m_content);
        m_content.reset();
        // Content that belongs to no pool, or is no longer marked as in use, is just released.
        if (content->poolState() == norva::PS_USING && !content->poolName().empty())
            norva::PoolManager::get().put(content);
    }
    // The member is cleared before the inner player is disposed, so calls that come back here
    // meanwhile find no player and do nothing.
    std::shared_ptr<norva::DisplayObject> player = std::move(m_player);
    m_player.reset();
    m_type.clear();
    player->dispose();
}

} // namespace velkin
