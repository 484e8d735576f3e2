/*
 * Plugs the game shell into the bootstrap by storing functions in its step slots and offering the
 * window classes for a later binding. The steps build on one another: the singletons must exist
 * before the settings reach the sound object, and the managers are attached to a state machine
 * root that is obtained separately. Global UI events take another path, from the public listeners
 * through the target's tutorial identity to the guide seam.
 */
#include "games/ShellWiring.h"

#include "games/LevelWindowsWiring.h"
#include "games/MailAccountWiring.h"
#include "games/SceneInit.h"
#include "games/SmallWindowsWiring.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrMail.h"
#include "games/manager/mgrNet.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/manager/mgrUpdate.h"
#include "games/model/FSMRoot.h"
#include "games/model/Sound.h"
#include "games/scenes/SceneLevelSelect.h"
#include "games/system/battle/TowerGroup.h"
#include "games/system/guide/GuideManager.h"
#include "games/system/guide/GuideWiring.h"
#include "games/ui/window/wGuide.h"
#include "games/ui/window/wMain.h"
#include "games/ui/window/wMainHud.h"
#include "games/ui/window/wMainMenu.h"
#include "games/system/netmsg/MessageFuncsResp.h"
#include "games/ui/component/TutorialIdentity.h"
#include "games/ui/window/BattleWindows.h"
#include "games/ui/window/HeroWindows.h"
#include "games/ui/window/ShopWindows.h"
#include "norva/event/EventDispatcher.h"

namespace velkin {

void installTutorialHooks()
{
    for (const char* type : {"click", "open", "close", "cancel"}) {
        // Every listener keeps its own copy of the type, which becomes the suffix of its key.
        std::string t = type;
        norva::EventDispatcher::setPublicEventListener(type, norva::EventCallback([t](norva::Event& e) {
            auto target = e.target.lock();
            auto* identity = dynamic_cast<const TutorialIdentity*>(target.get());
            // One test covers a target that is already gone, one without a tutorial identity, and
            // a guide seam that is not filled yet.
            if (!identity || !tutorialSeams().runGuide)
                return;
            // A click on a target whose UID is "shop" runs the guide key "shop_click"; a target
            // without a UID raises nothing.
            if (auto uid = identity->getUID())
                tutorialSeams().runGuide(*uid + "_" + t, norva::Value());
        }));
    }
}

namespace {

void makeSingletons()
{
    // The hero-combination registry reads its table now that the data tables are loaded.
    gTowerGroup() = std::make_shared<TowerGroup>();
    gSound() = std::make_shared<Sound>();
    gGuideMgr() = GuideManager::create();
}

void applySettings()
{
    // Needs the sound object from makeSingletons; without it or the settings table, both switches
    // stay as they are.
    auto setting = gfGetDataSetting();
    if (!gSound() || !setting)
        return;
    gSound()->setBGMEnabled(setting->get("music").asBool(true));
    gSound()->setSFXEnabled(setting->get("sound").asBool(true));
}

void makeManagers()
{
    gMgrUI() = mgrUI::create();
    gMgrUpdate() = mgrUpdate::create();
    gMgrMail() = mgrMail::create();
    gMgrTower() = mgrTower::create();
    gMgrText() = mgrText::create();
    gMgrNet() = mgrNet::create();
    // The managers above are created even without a root; they are then just not attached to one.
    auto& root = gMgrFSMRoot();
    if (!root)
        return;
    root->addObject(gMgrUI());
    root->addObject(gMgrUpdate());
    root->addObject(gMgrMail());
    root->addObject(gMgrTower());
    root->addObject(gMgrText());
    root->addObject(gMgrNet());
}

} // namespace

void wireShell()
{
    BootSteps& steps = bootSteps();
    // The connection manager (the network's part of the step) comes before the windows.
    steps.bindGameModules = [network = steps.bindGameModules] {
        // The captured copy is what the slot held before this assignment, so wrapping the step
        // keeps the earlier work. An empty slot is skipped.
        if (network)
            network();
        // Runs with the step, not during wiring, so the classes offered further down are already
        // on the list.
        bindWindowClasses();
    };
    steps.installTutorialHooks = &installTutorialHooks;
    steps.makeSingletons = &makeSingletons;
    steps.applySettings = &applySettings;
    steps.makeManagers = &makeManagers;
    respSeams().openLevelSelect = &openLevelSelect;
    wireGuide();
    registerGuideWindows();
    wireSmallWindows();
    offerWindowClass<wMain>();
    offerWindowClass<wMainMenu>();
    offerWindowClass<wMainHud>();
    offerShopWindows();
    offerMailAccountWindows();
    offerHeroWindows();
    wireLevelWindows();
    offerBattleWindows();
}

} // namespace velkin
