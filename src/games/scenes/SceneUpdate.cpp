/*
 * Drives a resource updater: creation configures it and asks for the update view, each frame steps
 * it and forwards its progress, and destruction shuts it down before the base class goes.
 */
#include "games/scenes/SceneUpdate.h"

#include "config.h"
#include "games/manager/mgrUI.h"
#include "games/manager/mgrUpdate.h"
#include "norva/util/Logger.h"
#include "updater/Updater.h"

namespace velkin {

void SceneUpdate::onCreate(const norva::Params&)
{
    norva::Logger::debug("Update onCreate.");
    m_updater = Updater::create();
    // The scene owns the updater, so a strong pointer kept in its callback would form a cycle and
    // neither would be freed.
    std::weak_ptr<SceneUpdate> weak = std::static_pointer_cast<SceneUpdate>(shared_from_this());
    m_updater->AddCallback([weak](Updater&, const norva::Value&) {
        if (auto self = weak.lock())
            self->m_viewNeedsRefresh = true;
    });
    m_updater->loadConf(*norva::Table::record(
        {{"MD5File", norva::Value(MD5_LIST)}, {"localRoot", norva::Value(config::get().RES_ROOT)}}));
    m_viewNeedsRefresh = true;
    if (gMgrUI())
        gMgrUI()->showUpdate(std::dynamic_pointer_cast<norva::SceneContract>(shared_from_this()));
}

void SceneUpdate::onEnterFrame()
{
    SceneBase_::onEnterFrame();
    // The base step runs first, and the scene may be disposed once it returns.
    if (isDisposed() || !m_updater)
        return;
    static_cast<void>(m_updater->Update());
    if (m_viewNeedsRefresh && gMgrUpdate()) {
        const Updater::Progress p = m_updater->getProgress();
        gMgrUpdate()->refreshUpdate(p.processed, p.total, p.text);
    }
}

void SceneUpdate::onDestroy()
{
    if (m_updater)
        m_updater->destroy();
    SceneBase_::onDestroy();
}

} // namespace velkin
