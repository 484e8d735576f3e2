#pragma once

#include "norva/display/Sprite.h"
#include "norva/gui/Component.h"

#include <array>
#include <memory>
#include <string>

namespace velkin {

// Five life icons: a row of dark ones under a row of lit ones clipped to current / max of its
// width (not rounded); nothing is lit at 0 or below, or against a maximum of 0 or below.
class cLotusLife : public norva::Component {
public:
    static constexpr int MAX_LIFE = 5;
    static constexpr double LIFE_W = 38;
    static constexpr double LIFE_H = 34;
    static constexpr double ROW_W = MAX_LIFE * LIFE_W;
    static constexpr double ROW_H = 40;

    std::string className() const override { return "cLotusLife"; }
    static std::shared_ptr<cLotusLife> create(const norva::Params& params = nullptr)
    {
        return make<cLotusLife>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setValue(double current, double max);
    // The lit width, 0 when nothing is lit.
    double litWidth() const { return m_lit; }
    void dispose() override;

    std::shared_ptr<norva::Component> componentBack;
    std::shared_ptr<norva::Component> componentLife;

protected:
    void createChildren() override;

private:
    double m_lit = ROW_W;
};

} // namespace velkin
