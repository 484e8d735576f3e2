#pragma once

#include "games/system/battle/PhysicsObject.h"
#include "games/system/battle/ViewDriver.h"
#include "norva/core/Value.h"
#include "platform/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {

// The named views of one battle object, each one main animation and any number of effect
// animations on the battle's layers, switched by name. Pooled per view id ("cViewHandler"); a
// handler builds its views once and keeps them for every later life.
//
// A play-once view reports completion exactly once, through its main animation when it has
// one; a view that cannot (missing, looping, without drivers) calls back two frames later, so
// a state machine waiting on it still moves on.
class ViewHandler : public plat::Object {
public:
    struct View {
        std::unique_ptr<ViewDriver> view;
        std::vector<std::unique_ptr<ViewDriver>> eff;
    };

    std::string className() const override { return "ViewHandler"; }
    static std::shared_ptr<ViewHandler> create(const norva::Value& viewID, const BattleLayersPtr& layers);

    void init(const norva::Value& viewID, const BattleLayersPtr& layers);
    void reset();
    void recycle();
    void dispose();
    void createViews();
    void changeView(const std::optional<std::string>& name,
                    plat::Timer::Mode mode = plat::Timer::Mode::Continue,
                    std::function<void()> callback = {});
    void revertView() {}
    void setAnimSpeed(double) {}
    void setLoc(double x, double y, double z = 0);
    std::array<double, 3> getLoc() const { return {m_x, m_y, m_z}; }
    void setRot(double x, double y, double z = 0);
    std::array<double, 3> getSize() const;
    std::shared_ptr<norva::DisplayObject> getCurPlayer() const;
    bool isEnabled() const { return m_curView != nullptr; }
    bool hitTestWorld(double x, double y, double z = 0) const;

    const norva::Value& viewID() const { return m_viewID; }
    const std::optional<std::string>& curViewName() const { return m_curViewName; }
    const std::map<std::string, View>& views() const { return m_views; }
    const View* curView() const { return m_curView; }
    const View* preView() const { return m_preView; }
    bool hasRecycle() const { return m_hasRecycle; }

private:
    std::shared_ptr<norva::Layer> layerOf(int index) const;
    void place(ViewDriver& d, plat::Timer::Mode mode, std::function<void()>& callback);

    norva::Value m_viewID;
    BattleLayersPtr m_layers;
    double m_x = 0, m_y = 0, m_z = 0;
    std::map<std::string, View> m_views;
    bool m_viewsCreated = false;
    bool m_disposed = false;
    View* m_curView = nullptr;
    View* m_preView = nullptr;
    std::optional<std::string> m_curViewName;
    bool m_hasRecycle = false;
};

} // namespace velkin
