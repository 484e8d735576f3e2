/*
 * Builds the ordered table of everything the framework creates or resets. An owned entry names a
 * class, while a state entry carries a function that puts class-wide or module-wide data back to
 * its start. The position in the list matters as much as the entry: what stands later goes
 * earlier, so a new service belongs below everything it still uses while going down.
 */
#include "norva/core/Services.h"

#include "norva/core/Application.h"
#include "norva/display/Animation.h"
#include "norva/display/EffectTimelineFX.h"
#include "norva/display/SceneAnimation.h"
#include "norva/display/SpriteSheetTweened.h"
#include "norva/factory/AniHelper.h"
#include "norva/factory/ShaderFactory.h"
#include "norva/globals/PoolConfig.h"
#include "norva/gui/FocusManager.h"
#include "norva/gui/LayoutManager.h"
#include "norva/gui/ext/RadioButtonManager.h"
#include "norva/manager/ThemeManager.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/gui/ext/EaseType.h"
#include "norva/manager/FontManager.h"
#include "norva/manager/ImageTextureManager.h"
#include "norva/manager/InputManager.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/manager/ShaderManager.h"
#include "norva/manager/ShareManager.h"
#include "norva/manager/SoundManager.h"
#include "norva/manager/TimelineFxManager.h"
#include "norva/manager/TextureManager.h"
#include "norva/network/Socket.h"
#include "norva/sound/SoundMixer.h"
#include "norva/util/MsgManager.h"
#include "norva/util/cTools.h"
#include "platform/HostBridge.h"
#include "platform/Input.h"
#include "platform/SoftKeyboard.h"

namespace norva {

// The declared order. Services go in reverse: the scene manager (and with it every scene, its
// props and their textures) first, the GL-side caches (textures, shaders) before the resource
// library, the bus near the end so that handlers dying with the scenes still leave it, and the
// application last. Only creation happens here: initialize() stays with the start-up steps.
std::vector<ServiceEntry> frameworkServices()
{
    std::vector<ServiceEntry> list;
    // The three platform states stand first, so they are reset after the owned services have gone.
    list.push_back(ServiceEntry::state("plat::Input", [] { plat::Input::resetState(); }));
    list.push_back(ServiceEntry::state("soft keyboards", [] { plat::resetSoftKeyboards(); }));
    list.push_back(ServiceEntry::state("host bridge", [] { plat::hostBridge().reset(); }));
    list.push_back(ServiceEntry::owned<Application>("Application"));
    // Of the owned services only the application outlives the bus.
    list.push_back(ServiceEntry::owned<MsgManager>("MsgManager"));
    list.push_back(ServiceEntry::owned<ShareManager>("ShareManager"));
    // Listed ahead of the pool manager, so the pool settings are reset once that manager is gone.
    list.push_back(ServiceEntry::state("PoolConfig", [] { PoolConfig::resetState(); }));
    list.push_back(ServiceEntry::owned<PoolManager>("PoolManager"));
    list.push_back(ServiceEntry::owned<ResourceManager>("ResourceManager"));
    list.push_back(ServiceEntry::owned<ShaderFactory>("ShaderFactory"));
    list.push_back(ServiceEntry::owned<ShaderManager>("ShaderManager"));
    // This reset runs while ShaderManager and ShaderFactory still stand.
    list.push_back(ServiceEntry::state("T (mask shader)", [] { T::resetState(); }));
    // The shared settings are restored after TextureManager has gone, not under it.
    list.push_back(ServiceEntry::state("texture settings", [] { TextureManager::restoreSharedSettings(); }));
    list.push_back(ServiceEntry::owned<TextureManager>("TextureManager"));
    list.push_back(ServiceEntry::owned<ImageTextureManager>("ImageTextureManager"));
    list.push_back(ServiceEntry::owned<FontManager>("FontManager"));
    // In reverse order SoundManager is reset first; then this entry stops the channels and drops
    // the mixer's file reader, while the resource library still exists.
    list.push_back(ServiceEntry::state("SoundMixer", [] { SoundMixer::resetState(); }));
    list.push_back(ServiceEntry::state("SoundManager", [] { SoundManager::resetState(); }));
    list.push_back(ServiceEntry::state("Socket registry", [] { Socket::resetState(); }));
    list.push_back(ServiceEntry::owned<InputManager>("InputManager"));
    list.push_back(ServiceEntry::state("Ease table", [] { Ease::resetState(); }));
    list.push_back(ServiceEntry::state("Animation", [] { Animation::resetState(); }));
    list.push_back(ServiceEntry::state("SceneAnimation", [] { SceneAnimation::resetState(); }));
    list.push_back(ServiceEntry::state("SpriteSheetTweened", [] { SpriteSheetTweened::resetExtensionState(); }));
    list.push_back(ServiceEntry::state("AniHelper", [] { AniHelper::resetState(); }));
    list.push_back(ServiceEntry::owned<EffectTimelineFX>("EffectTimelineFX"));
    list.push_back(ServiceEntry::owned<TimelineFxManager>("TimelineFxManager"));
    // The reader is cleared only after the theme manager below has gone.
    list.push_back(ServiceEntry::state("theme file reader", [] { ThemeManager::setFileReader(nullptr); }));
    // The one owned entry with a maker of its own: the manager comes from makeWithDefaultTheme().
    list.push_back(ServiceEntry::owned<ThemeManager>("ThemeManager", [] { return ThemeManager::makeWithDefaultTheme(); }));
    list.push_back(ServiceEntry::owned<FocusManager>("FocusManager"));
    list.push_back(ServiceEntry::state("RadioButtonManager", [] { RadioButtonManager::resetState(); }));
    list.push_back(ServiceEntry::state("ButtonEx theme", [] { ButtonEx::resetState(); }));
    list.push_back(ServiceEntry::owned<LayoutManager>("LayoutManager"));
    // Last in the list and so first to go; a service added below this line would go while the
    // scenes are still alive.
    list.push_back(ServiceEntry::owned<SceneManager>("SceneManager"));
    return list;
}

} // namespace norva
