#pragma once

#include "norva/display/Group.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Component.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"

#include <memory>
#include <string>

namespace velkin {

// An empty inner panel with an anchor for a hero figure, 100 points above its centre.
class cTowerDisplay : public norva::Panel {
public:
    std::string className() const override { return "cTowerDisplay"; }
    static std::shared_ptr<cTowerDisplay> create(const norva::Params& params = nullptr)
    {
        return make<cTowerDisplay>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setScene(const norva::ObjectPtr& s) { scene = s; }
    void setMsgId(const norva::Value& id) { msgId = id; }
    void updateLayout() override;
    void dispose() override;

    norva::ObjectPtr scene;
    norva::Value msgId;
    std::shared_ptr<norva::Group> componentAnim;

protected:
    void initInternal() override;
    void createChildren() override;
};

// A hero information panel: a display on the left, the hero, stats and skill texts on the right
// with two upgrade buttons that do nothing yet.
class cTowerInfo : public norva::Component {
public:
    static constexpr double W = 640;
    static constexpr double H = 400;

    std::string className() const override { return "cTowerInfo"; }
    static std::shared_ptr<cTowerInfo> create(const norva::Params& params = nullptr) { return make<cTowerInfo>(params); }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    // {info, state, skillIcon, skillInfo}.
    void setTowerUI(const norva::TablePtr& ui);
    void setScene(const norva::ObjectPtr& s) { scene = s; }
    void setMsgId(const norva::Value& id) { msgId = id; }
    void onClickUpgradeLevel() {}
    void onClickUpgradeSkill() {}
    void dispose() override;

    norva::ObjectPtr scene;
    norva::Value msgId;
    std::shared_ptr<cTowerDisplay> display;
    std::shared_ptr<norva::Sprite> spriteHead;
    std::shared_ptr<norva::TextLabel> labelTower;
    std::shared_ptr<norva::TextLabel> labelState;
    std::shared_ptr<norva::Sprite> spriteSkill;
    std::shared_ptr<norva::TextLabel> labelSkill;
    std::shared_ptr<norva::ButtonEx> buttonLevel;
    std::shared_ptr<norva::ButtonEx> buttonSkill;

protected:
    void createChildren() override;
};

} // namespace velkin
