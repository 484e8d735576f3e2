#pragma once

#include "games/factory/AniDriver.h"
#include "games/globals/TowerItem.h"
#include "games/ui/component/cNumber.h"
#include "games/ui/component/cState.h"
#include "games/ui/window/wBase.h"
#include "norva/display/Group.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/ListPanel.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/sound/SoundObject.h"
#include "norva/util/MsgHandler.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {

// The frame of the upgrade windows: the currencies, the main hero's spot, the cost column, the
// chosen materials and the picker buttons, and the roster's events. The player picks a main hero
// and materials in the picker (wSelectTower); the marks live on the hero records. Its upgrade,
// material button and info area are empty here; wUpgradeTowerNew (level) and wUpgradeSkillNew
// (skill) fill them. The cost is shown as computed (exp x rate / 100); the server charges it
// rounded up.
class wUpgradeNew : public wBase, public norva::MsgHandler {
public:
    std::string className() const override { return "wUpgradeNew"; }
    static std::shared_ptr<wUpgradeNew> create(const norva::Params& params = nullptr)
    {
        return make<wUpgradeNew>(params);
    }
    using Args = wUpgradeNewArgs;
    void buildUI(const Args&) { buildUI(); }
    void buildUI();

    // The bus messages.
    norva::Value onSelectTower(norva::Args args);
    norva::Value onSelectMaterial(norva::Args args);
    norva::Value onUpdateList(norva::Args args);
    norva::Value onUpdateBaseInfo(norva::Args args);
    norva::Value onUpgrade(norva::Args args);

    void selectTower(const TowerItemPtr& record);
    void selectMaterial(const std::vector<TowerItemPtr>& list);
    void resetMaterial();
    // The chosen materials' Index values, in their order, as an upgrade request names them.
    std::vector<std::string> materialIndexes() const;
    void updateList();
    void updateBaseInfo();
    void onClickMainTower();
    void onClickBack();
    // The kind's parts, empty here.
    virtual void onClickUpgrade() {}
    virtual void onClickSelectMaterial() {}
    virtual void upgradeVelkin() {}
    virtual void setUpgradeInfo(const TowerItemPtr&) {}
    void dispose() override;

    // The gold the chosen materials cost, as shown.
    double cost() const;

    std::string upgradeTip = "t_upgrade_level.png";
    std::shared_ptr<cState> stateGold, stateDiamond;
    std::shared_ptr<norva::ListPanel> listMaterial;
    TowerItemPtr selectData;
    std::shared_ptr<AniDriver> player;
    std::shared_ptr<norva::Sprite> spriteShadow;
    std::shared_ptr<norva::Group> componentAnim;
    std::shared_ptr<norva::Sprite> spritePro;
    std::shared_ptr<norva::Group> componentStar;
    std::shared_ptr<norva::Component> component2;
    std::shared_ptr<cNumber> panelGold, panelExp;
    std::shared_ptr<norva::TextLabel> labelCount;
    std::optional<double> selectSoundId;
    std::shared_ptr<norva::SoundObject> selectSound;
    std::shared_ptr<norva::ButtonEx> buttonUpgrade, buttonSelectMaterial, buttonSelect, buttonSelectEmpty;
    std::shared_ptr<norva::ButtonEx> buttonBack;
    double upgradeExp = 0;
    int upgradeType = 1;
    std::vector<TowerItemPtr> material;
    std::shared_ptr<norva::Panel> panelFull;
    // Shouts started (tests read it).
    int shoutsPlayed = 0;
    bool isClosing() const { return m_closing; }

protected:
    void init(const norva::Params& params) override;
    // The check of the kind's Upgrade button, then its box or request.
    void runUpgradeCheck();
    // Sends the kind's request with the main hero and the materials' Index values.
    virtual void sendRequest(const std::vector<std::string>&) {}
    void showCount();

private:
    void buildLayout();
    bool m_closing = false;
};

} // namespace velkin
