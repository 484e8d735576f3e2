/*
 * Builds the animation drivers for a view id once and then shows one named view at a time.
 * changeView stops the shown view and takes it off its layers, looks up the new one, and places
 * each of its drivers at the stored location before playing it. The completion callback goes to
 * the first driver that can report an end, or else to a delayed call. The current and previous
 * views are plain pointers into the view map, so they are cleared whenever the map is emptied.
 */
#include "games/system/battle/ViewHandler.h"

#include "games/globals/_GVar.h"
#include "norva/core/Table.h"
#include "norva/display/Layer.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/Executors.h"
#include "norvaExt/norvaExtenders.h"

#include <set>

namespace velkin {

namespace {

// One log line per view id and fault, however many handlers of that id are made.
bool firstViewReport(const std::string& kind, const norva::Value& id)
{
    // The set lasts as long as the process, and emplace reports true only for a pair not seen
    // before.
    static std::set<std::pair<std::string, std::string>> seen;
    return seen.emplace(kind, norva::toText(id)).second;
}

void later(std::function<void()> callback)
{
    // An empty callback means that a driver has already taken it or that none was given, so
    // nothing is scheduled.
    if (callback)
        norva::Executors::callLaterFrame(2, std::move(callback));
}

} // namespace

std::shared_ptr<ViewHandler> ViewHandler::create(const norva::Value& viewID, const BattleLayersPtr& layers)
{
    auto handler = std::make_shared<ViewHandler>();
    handler->init(viewID, layers);
    return handler;
}

void ViewHandler::init(const norva::Value& viewID, const BattleLayersPtr& layers)
{
    m_viewID = viewID;
    m_layers = layers;
    createViews();
}

void ViewHandler::createViews()
{
    if (m_viewsCreated) {
        norva::Log::w("views is created!!");
        return;
    }
    // Set before the rows are read, so an invalid id is not tried again; the handler then has no
    // views and changeView only calls back.
    m_viewsCreated = true;
    const norva::Value rows = gfGetView(m_viewID);
    if (!rows.isTable()) {
        if (firstViewReport("noRow", m_viewID))
            norva::Log::e("createViews err, viewID is invalid:", m_viewID);
        return;
    }
    rows.asTable()->forEach([&](const norva::Value& key, const norva::Value& row) {
        if (!key.isString() || !row.isTable())
            return;
        View view;
        const norva::Value animId = row.get("viewAnimID");
        // A missing or zero id gives a view without a main animation; it can still have effects.
        if (animId.truthy() && animId.asNumber() != 0) {
            view.view = makeViewDriver(animId);
            if (view.view)
                view.view->layerIndex = 0;
        }
        const norva::Value eff = row.get("effAnims");
        if (eff.isTable()) {
            const auto& list = eff.asTable()->listPart();
            if (list.size() % 2 != 0 && firstViewReport("oddEff", m_viewID))
                norva::Log::e("createViews err, effAnims of odd length; the last entry is left out; viewID:",
                              m_viewID, "view:", key);
            // The list holds pairs of layer index and animation id: {-1, 501, 2, 502} puts 501 on
            // layer -1 and 502 on layer 2. A fifth entry would have no partner, and the i + 1
            // bound skips it.
            for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
                auto d = makeViewDriver(list[i + 1]);
                if (!d)
                    continue;
                d->layerIndex = static_cast<int>(list[i].asInteger(0));
                view.eff.push_back(std::move(d));
            }
        }
        // The view is stored even if it got no drivers, so its name counts as known. Map nodes do
        // not move, which keeps the pointers to the current view valid.
        m_views.emplace(key.asString(), std::move(view));
    });
}

std::shared_ptr<norva::Layer> ViewHandler::layerOf(int index) const
{
    return m_layers ? m_layers->at(index) : nullptr;
}

void ViewHandler::place(ViewDriver& d, plat::Timer::Mode mode, std::function<void()>& callback)
{
    d.setLoc(m_x, m_y, m_z);
    d.setLayer(layerOf(d.layerIndex));
    // Only a play-once can end, so only it takes the callback. The caller's copy is then emptied,
    // so the remaining drivers and the delayed call cannot run it a second time.
    if (mode == plat::Timer::Mode::Normal && callback) {
        d.setCompleteListener(std::move(callback));
        callback = nullptr;
    } else {
        // Clears a listener left from an earlier play of the same driver.
        d.setCompleteListener(nullptr);
    }
    d.play(mode);
}

void ViewHandler::changeView(const std::optional<std::string>& name, plat::Timer::Mode mode,
                             std::function<void()> callback)
{
    // The name is recorded even if the view is missing. After dispose that is all that happens,
    // and the callback is dropped.
    m_curViewName = name;
    if (m_disposed)
        return;
    if (m_curView) {
        if (m_curView->view) {
            m_curView->view->stop();
            m_curView->view->setLayer(nullptr);
        }
        for (auto& d : m_curView->eff) {
            d->stop();
            d->setLayer(nullptr);
        }
        // Updated only when a view was showing: after A, none, B the previous view is still A.
        m_preView = m_curView;
    }
    m_curView = nullptr;
    if (name) {
        auto it = m_views.find(*name);
        if (it != m_views.end())
            m_curView = &it->second;
    }
    if (!m_curView) {
        if (name && !m_views.empty() && firstViewReport("noView:" + *name, m_viewID))
            norva::Log::w("changeView: the view row lacks the name; viewID:", m_viewID, "view:", *name);
        later(std::move(callback));
        return;
    }
    // The main animation is offered the callback before the effects, so an effect reports the end
    // only if there is no main driver.
    if (m_curView->view)
        place(*m_curView->view, mode, callback);
    for (auto& d : m_curView->eff)
        place(*d, mode, callback);
    later(std::move(callback));
}

void ViewHandler::setLoc(double x, double y, double z)
{
    // Stored even while nothing is shown, because place applies it to the next view. A rotation is
    // not stored and reaches only the drivers shown now.
    m_x = x;
    m_y = y;
    m_z = z;
    if (!m_curView)
        return;
    if (m_curView->view)
        m_curView->view->setLoc(x, y, z);
    for (auto& d : m_curView->eff)
        d->setLoc(x, y, z);
}

void ViewHandler::setRot(double x, double y, double z)
{
    if (!m_curView)
        return;
    if (m_curView->view)
        m_curView->view->setRot(x, y, z);
    for (auto& d : m_curView->eff)
        d->setRot(x, y, z);
}

std::array<double, 3> ViewHandler::getSize() const
{
    if (!m_curView || !m_curView->view)
        return {0, 0, 0};
    return m_curView->view->getSize();
}

std::shared_ptr<norva::DisplayObject> ViewHandler::getCurPlayer() const
{
    if (!m_curView) {
        norva::Log::w("getCurPlayer warning: curView is nil");
        return nullptr;
    }
    return m_curView->view ? m_curView->view->getRealPlayer() : nullptr;
}

bool ViewHandler::hitTestWorld(double x, double y, double z) const
{
    return m_curView && m_curView->view && m_curView->view->hitTestWorld(x, y, z);
}

void ViewHandler::recycle()
{
    if (m_hasRecycle)
        return;
    // Hiding records the shown view as the previous one, so m_preView is cleared afterwards.
    changeView(std::nullopt);
    m_preView = nullptr;
    m_hasRecycle = true;
    // m_hasRecycle is already set here, so a repeated call cannot put the handler into the pool
    // twice. A handler without a pool name is only hidden.
    if (!poolName().empty())
        norva::PoolManager::get().put(shared_from_this());
}

void ViewHandler::reset()
{
    m_x = m_y = m_z = 0;
    // The pointer is dropped without stopping the drivers; recycle has hidden the view before a
    // pooled handler gets here. The views themselves stay for the next life.
    m_curView = nullptr;
    m_preView = nullptr;
    m_curViewName.reset();
    m_hasRecycle = false;
}

void ViewHandler::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    // Hidden views have drivers too, so all of them are released, not just the current view's.
    for (auto& [name, view] : m_views) {
        if (view.view)
            view.view->release();
        for (auto& d : view.eff)
            d->release();
    }
    m_views.clear();
    m_curView = nullptr;
    m_preView = nullptr;
}

} // namespace velkin
