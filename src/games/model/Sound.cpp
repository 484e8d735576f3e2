/*
 * Plays and stops sounds by data id. playSound turns the id into a path through the installed
 * lookup, remembers it in a cache shared by all Sound objects and passes it to getBGM or getSFX.
 * stopSound reads only that cache, so it knows just the ids playSound has resolved.
 */
#include "games/model/Sound.h"

#include "games/globals/_GVar.h"

#include "norva/core/Table.h"
#include "norvaExt/norvaExtenders.h"

#include <algorithm>
#include <unordered_map>

namespace velkin {

namespace {

// The key of the sound-source table among the data tables.
constexpr const char* SOUND_SRC_TABLE_KEY = DATA_KEY_SOUND_SRC;

struct ValueHash {
    std::size_t operator()(const norva::Value& v) const { return v.hash(); }
};

std::unordered_map<norva::Value, std::string, ValueHash>& idCache()
{
    static std::unordered_map<norva::Value, std::string, ValueHash> c;
    return c;
}

Sound::DataLookup& dataLookup()
{
    static Sound::DataLookup l;
    return l;
}

Sound::PlayObserver& playObserver()
{
    static Sound::PlayObserver o;
    return o;
}

} // namespace

void Sound::setPlayObserver(PlayObserver observer)
{
    playObserver() = std::move(observer);
}

void Sound::setDataLookup(DataLookup lookup)
{
    dataLookup() = std::move(lookup);
}

// Forgets the cached paths only; the lookup and the observer stay installed.
void Sound::resetState()
{
    idCache().clear();
}

std::shared_ptr<norva::SoundObject> Sound::playSound(const norva::Value& srcId, bool music)
{
    // Told before the volume and path checks, so it also hears of requests that end up silent.
    if (playObserver())
        playObserver()(srcId, music);
    if (m_volume <= 0)
        return nullptr;
    std::string path;
    // An id that is no valid key skips the cache and is looked up on every call.
    auto it = srcId.isValidKey() ? idCache().find(srcId) : idCache().end();
    if (it != idCache().end()) {
        path = it->second;
    } else {
        norva::Value row =
            dataLookup() ? dataLookup()(norva::Value(SOUND_SRC_TABLE_KEY), srcId) : norva::Value();
        norva::Value src = row.get("srcPath");
        if (!src.isString()) {
            norva::Log::e("sound is not exists, srcID", srcId);
            norva::Logger::stackTrace();
            return nullptr;
        }
        path = src.asString();
        if (srcId.isValidKey())
            idCache()[srcId] = path;
    }
    // The volume runs from 0 to 100 and is scaled here, so 50 is passed as 0.5.
    auto sound = music ? getBGM(path, m_volume / 100) : getSFX(path, m_volume / 100);
    if (!sound)
        return nullptr;
    sound->setLooping(music);
    sound->play();
    return sound;
}

void Sound::stopSound(const norva::Value& srcId)
{
    auto it = srcId.isValidKey() ? idCache().find(srcId) : idCache().end();
    if (it == idCache().end()) {
        norva::Log::w("stop sound is no exists, srcID:", srcId);
        return;
    }
    if (auto sound = findSound(it->second))
        sound->stop();
}

void Sound::setVolume(double volume)
{
    // Only NaN differs from itself; clamp would let it through, so the old volume is kept.
    // Otherwise 150 becomes 100 and -5 becomes 0.
    if (volume != volume)
        return;
    m_volume = std::clamp(volume, 0.0, 100.0);
}

std::shared_ptr<Sound>& gSound()
{
    static std::shared_ptr<Sound> s;
    return s;
}

} // namespace velkin
