#pragma once

#include "games/system/battle/ViewDriver.h"

#include <memory>

namespace velkin {

class AniDriver;

// The game's view driver: an animation driver of the id from the pool "cAniDriver".
class RealViewDriver : public ViewDriver {
public:
    // None when the pool gives no driver with a player for the id.
    static std::unique_ptr<RealViewDriver> create(const norva::Value& animId);
    explicit RealViewDriver(std::shared_ptr<AniDriver> driver) : m_driver(std::move(driver)) {}
    ~RealViewDriver() override;

    void play(plat::Timer::Mode mode) override;
    void stop() override;
    void setCompleteListener(std::function<void()> callback) override;
    void setLoc(double x, double y, double z) override;
    void setRot(double x, double y, double z) override;
    void setLayer(const std::shared_ptr<norva::Layer>& layer) override;
    bool hitTestWorld(double x, double y, double z) const override;
    std::array<double, 3> getSize() const override;
    std::shared_ptr<norva::DisplayObject> getRealPlayer() const override;
    void release() override;

    const std::shared_ptr<AniDriver>& driver() const { return m_driver; }

private:
    std::shared_ptr<AniDriver> m_driver;
};

} // namespace velkin
