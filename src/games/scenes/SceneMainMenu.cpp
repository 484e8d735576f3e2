/*
 * Builds the title screen's background view, schedules its main window after the start, and loops
 * the login music between resume and pause, leaving out the window or the sound when its manager
 * is empty.
 */
#include "games/scenes/SceneMainMenu.h"

#include "games/globals/GlobalVars.h"
#include "games/manager/mgrUI.h"
#include "games/model/Sound.h"
#include "norva/display/Sprite.h"
#include "norva/gui/View.h"
#include "norva/util/Executors.h"
#include "norva/util/Logger.h"

namespace velkin {

void SceneMainMenu::onCreate(const norva::Params&)
{
    norva::Logger::debug("MainMenu onCreate.");
    auto self = std::static_pointer_cast<norva::Scene>(shared_from_this());
    m_view = norva::View::create(norva::Table::record({{"scene", norva::Value(self)}}));
    auto background = norva::Sprite::create(BACKGROUND);
    background->setSize(VIEW_W, VIEW_H);
    background->setPos(0, 0);
    m_view->addChild(background);
}

void SceneMainMenu::onStart()
{
    // Held weakly, so the wait of 40 frames does not keep the scene alive: if it is gone by then,
    // lock() gives null and no window opens.
    std::weak_ptr<norva::SceneContract> weak =
        std::dynamic_pointer_cast<norva::SceneContract>(shared_from_this());
    norva::Executors::callLaterFrame(MAIN_WINDOW_DELAY_FRAMES, [weak] {
        auto scene = weak.lock();
        if (scene && gMgrUI())
            gMgrUI()->showMain(scene);
    });
}

void SceneMainMenu::onResume()
{
    if (gSound())
        gSound()->playSound(norva::Value(ID_SRC_SOUND_BG_LOGIN), true);
}

void SceneMainMenu::onPause()
{
    if (gSound())
        gSound()->stopSound(norva::Value(ID_SRC_SOUND_BG_LOGIN));
}

} // namespace velkin
