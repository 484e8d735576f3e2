/*
 * Keeps the two sound switches in file-level flags and presents the silent back end as a
 * SoundClass.
 */
#include "norva/sound/SoundNull.h"

namespace norva {

namespace {
// initialize() leaves these flags alone, so a setting outlasts a new start of the back end.
bool g_bgm = true;
bool g_sfx = true;
} // namespace

const SoundClass& SoundNull::soundClass()
{
    static const SoundClass c{
        "SoundNull",
        [] { return std::make_shared<SoundNull>(); },
        &SoundNull::initialize,
        &setBGMEnabled,
        &setSFXEnabled,
        &getBGMEnabled,
        &getSFXEnabled,
    };
    return c;
}

void SoundNull::setBGMEnabled(bool on)
{
    g_bgm = on;
}

void SoundNull::setSFXEnabled(bool on)
{
    g_sfx = on;
}

bool SoundNull::getBGMEnabled()
{
    return g_bgm;
}

bool SoundNull::getSFXEnabled()
{
    return g_sfx;
}

} // namespace norva
