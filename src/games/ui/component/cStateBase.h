#pragma once

#include "norva/core/Table.h"
#include "norva/display/Sprite.h"
#include "norva/gui/Component.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>

namespace velkin {

// A resource box: an icon in a 50-point cell at the left, a value in the middle and a buy
// button in a 70-point cell at the right, over a background panel. The buy button plays the
// click sound, posts its message id to its scene as a scene message and then on the bus. The
// values shown are the very list given to setValues (kept by identity, not copied).
class cStateBase : public norva::Component {
public:
    static constexpr double DEFAULT_W = 238;
    static constexpr double DEFAULT_H = 60;
    static constexpr double BG_INSET_X = 25;
    static constexpr double BG_INSET_Y = 11;
    static constexpr double LEFT_W = 50;
    static constexpr double RIGHT_W = 70;
    static constexpr double ICON_W = 56;
    static constexpr double ICON_H = 52;
    static constexpr double BUY_SIZE = 52;

    std::string className() const override { return "cStateBase"; }
    static std::shared_ptr<cStateBase> create(const norva::Params& params = nullptr)
    {
        return make<cStateBase>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setScene(const norva::Value& scene) { m_scene = scene; }
    void setMsgId(const norva::Value& id) { msgId = id; }
    void setValues(const norva::TablePtr& list);
    const norva::TablePtr& getValues() const { return values; }
    // From 1, as the list is.
    void setValue(std::size_t index, const norva::Value& value);
    norva::Value getValue(std::size_t index) const;
    void setNoButton(bool noButton);
    // The values shown again; nothing here.
    virtual void refreshValues() {}
    void updateComponent() override;
    void updateLayout() override;
    void onClickBuy();
    void dispose() override;

    std::shared_ptr<norva::Panel> panelBg;
    std::shared_ptr<norva::ButtonEx> buttonBuy;
    std::shared_ptr<norva::Component> leftComponent;
    std::shared_ptr<norva::Component> componentBg;
    std::shared_ptr<norva::Sprite> playerIcon;
    norva::Value msgId;
    norva::TablePtr values = norva::Table::make();

protected:
    void initInternal() override;
    void createChildren() override;
    // The middle of the row: from the left cell to the right cell.
    double middleX() const { return LEFT_W; }
    double middleW() const { return getStoredWidth() - LEFT_W - RIGHT_W; }

private:
    norva::Value m_scene;
};

} // namespace velkin
