#pragma once

#include "norva/event/EventDispatcher.h"
#include "norva/manager/SceneContract.h"

#include <string>

namespace velkin {

// The game's scene base. It offers the scene manager's contract directly; the layers and scene
// messages of the full scene join it when the display layer's Scene exists.
class SceneBase_ : public norva::EventDispatcher, public norva::SceneContract {
public:
    std::string className() const override { return "SceneBase"; }

    norva::EventDispatcher& sceneDispatcher() override { return *this; }
    bool isVisible() const override { return m_visible; }
    void setVisible(bool visible) override { m_visible = visible; }
    void dispose() override;
    std::vector<norva::LayerPtr> getRenderTable() override { return {}; }

    void setLeft(double x) override { m_left = x; }
    void setTop(double y) override { m_top = y; }
    void setColor(double r, double g, double b, double a) override;
    void setScl(double, double, double) override {}
    void setRot(double, double, double) override {}

    void onKeyDown(norva::Event& e) override;
    void onTouchDown(norva::Event& e) override;
    void onTouchUp(norva::Event& e) override;

    bool disposed() const { return m_disposed; }

protected:
    bool m_visible = true;
    bool m_disposed = false;
    double m_left = 0;
    double m_top = 0;
    double m_color[4] = {1, 1, 1, 1};
};

} // namespace velkin
