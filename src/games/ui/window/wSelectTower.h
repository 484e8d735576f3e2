#pragma once

#include "games/globals/TowerItem.h"
#include "games/ui/component/cNumber.h"
#include "games/ui/window/wBase.h"
#include "norva/gui/ListPanel.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/util/MsgHandler.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {

// The hero picker the upgrade windows open over themselves: the main hero (one or none) or the
// materials (up to check_MATERIAL_COUNT, the rest greyed at the limit) as check cards. The choice
// is the battle and material marks on the roster's own records; Confirm posts it ("selectTower"
// or "selectMaterial") and goes at once; back restores the marks of the opening and posts
// nothing. Its controls play no sound (the cards play their own).
class wSelectTower : public wBase, public norva::MsgHandler {
public:
    static constexpr const char* UID = "UI_SELECT_TOWER";
    static constexpr double CELL_GAP_X = 40;
    static constexpr double CELL_GAP_Y = 20;
    std::string className() const override { return "wSelectTower"; }
    static std::shared_ptr<wSelectTower> create(const norva::Params& params = nullptr)
    {
        return make<wSelectTower>(params);
    }
    using Args = wSelectTowerArgs;
    void buildUI(const Args& args);

    norva::Value onSelectItem(norva::Args args);
    norva::Value onUpdateList(norva::Args args);
    norva::Value onSortList(norva::Args args);

    void selectItem(const TowerItemPtr& record, bool checked);
    void updateTowerList(bool initial);
    void onClickConfirm();
    void onClickBack();
    void dispose() override;

    bool isMaterialMode() const { return mode == 2; }

    bool notClick = false;
    double selectExp = 0;
    TowerItemPtr selectVelKin;
    TowerItemPtr lastSelectVelKin;
    std::vector<TowerItemPtr> selectMaterial;
    std::vector<TowerItemPtr> lastSelectMaterial;
    int upgradeType = 1;
    int mode = 1;
    std::optional<double> group;
    std::vector<TowerItemPtr> offered;
    std::shared_ptr<norva::ListPanel> listMaterial;
    std::shared_ptr<cNumber> panelExp;
    std::shared_ptr<norva::ButtonEx> buttonConfirm, buttonBack;

protected:
    void init(const norva::Params& params) override;

private:
    void bindCard(const norva::DisplayObjectPtr& widget, const TowerItemPtr& record);
    void addMaterial(const TowerItemPtr& record);
    void removeMaterial(const TowerItemPtr& record);
    bool m_done = false;
};

} // namespace velkin
