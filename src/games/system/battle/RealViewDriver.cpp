/*
 * Forwards the view driver calls to a pooled animation driver and gives that driver back when it
 * is done. After release the object holds nothing, and later calls do nothing or return empty
 * results.
 */
#include "games/system/battle/RealViewDriver.h"

#include "games/factory/AniDriver.h"
#include "norva/manager/PoolManager.h"

namespace velkin {

std::unique_ptr<RealViewDriver> RealViewDriver::create(const norva::Value& animId)
{
    auto driver = norva::PoolManager::get().getExAs<AniDriver>("cAniDriver", animId);
    if (!driver)
        return nullptr;
    return std::make_unique<RealViewDriver>(std::move(driver));
}

RealViewDriver::~RealViewDriver()
{
    // Covers an owner that never called release; after an earlier release this finds no driver and
    // returns.
    release();
}

void RealViewDriver::play(plat::Timer::Mode mode)
{
    if (m_driver)
        m_driver->play(mode);
}

void RealViewDriver::stop()
{
    if (m_driver)
        m_driver->stop();
}

void RealViewDriver::setCompleteListener(std::function<void()> callback)
{
    if (!m_driver)
        return;
    // An empty callback has to clear the listener: wrapped in the lambda below, it would throw
    // when the animation completes.
    if (!callback) {
        m_driver->setCompleteListener(nullptr);
        return;
    }
    // The animation driver passes two arguments that this interface does not offer, so the wrapper
    // drops them.
    m_driver->setCompleteListener([cb = std::move(callback)](const std::shared_ptr<norva::DisplayObject>&,
                                                             const std::string&) { cb(); });
}

void RealViewDriver::setLoc(double x, double y, double z)
{
    if (m_driver)
        m_driver->setLoc(x, y, z);
}

void RealViewDriver::setRot(double x, double y, double z)
{
    if (m_driver)
        m_driver->setRot(x, y, z);
}

void RealViewDriver::setLayer(const std::shared_ptr<norva::Layer>& layer)
{
    if (m_driver)
        m_driver->setLayer(layer);
}

bool RealViewDriver::hitTestWorld(double x, double y, double z) const
{
    return m_driver && m_driver->hitTestWorld(x, y, z);
}

std::array<double, 3> RealViewDriver::getSize() const
{
    // Without a driver or player the size is zero in all three directions.
    if (!m_driver || !m_driver->player())
        return {0, 0, 0};
    const auto [w, h] = m_driver->player()->getSize();
    return {w, h, 0};
}

std::shared_ptr<norva::DisplayObject> RealViewDriver::getRealPlayer() const
{
    return m_driver ? m_driver->getRealPlayer() : nullptr;
}

void RealViewDriver::release()
{
    if (!m_driver)
        return;
    // Taken out of the member first, so a callback fired by the stop below finds this object
    // already released.
    auto driver = std::move(m_driver);
    m_driver = nullptr;
    driver->stop();
    // The listener and layer are detached before the driver returns to the pool, so its next user
    // inherits neither.
    driver->setCompleteListener(nullptr);
    driver->setLayer(nullptr);
    if (!driver->poolName().empty() && driver->poolState() == norva::PS_USING)
        norva::PoolManager::get().put(driver);
}

} // namespace velkin
