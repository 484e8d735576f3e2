/*
 * Shows the main hero's figures and experience bar in the hero level upgrade window and sends the
 * upgrade request. The base window does the shared work; init tells it which kind of upgrade this
 * is, buildUI adds the labels and the bar, and setUpgradeInfo fills or blanks them from a record.
 * A click on upgrade goes through runUpgradeCheck, while upgradeVelkin is the step that sends the
 * request. buildUI has to run before a record can be shown.
 */
#include "games/ui/window/wUpgradeTowerNew.h"

#include "games/manager/mgrUI.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/HeroWindowRules.h"
#include "games/ui/window/WindowParts.h"
#include "norva/core/Table.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::Value;
namespace rules = heroWindows;

void wUpgradeTowerNew::init(const norva::Params& params)
{
    // Both fields are set ahead of the base init, so it already finds the level kind in them.
    upgradeType = rules::UPGRADE_TYPE_LEVEL;
    upgradeTip = "t_upgrade_level.png";
    wUpgradeNew::init(params);
    m_UID = UID;
}

void wUpgradeTowerNew::buildUI(const Args&)
{
    wUpgradeNew::buildUI();
    const double w = component2->getSize().first;
    auto plate = addPanel(*component2, "PanelTowerName", 0, 0, w, 40);
    labelName = addLabel(*plate, "", 22, 0, 0, w, 40, "center", "center");
    labelName->setName("labelName");
    // Rows are 34 apart: y 50, 84, 118 and 152, which puts the bar below them at 194.
    for (int i = 0; i < 4; ++i)
        labelValues.push_back(addLabel(*component2, "", 20, 20, 50 + i * 34, w - 40, 30, "left", "center"));
    expBar = cExpBarNew::create(Table::record({{"themeName", Value("ProgressBarExp")}}));
    component2->addChild(expBar);
    expBar->setName("expBar");
    expBar->setSize(w - 40, 24);
    expBar->setPos(20, 50 + 4 * 34 + 8);
    expBar->setValue(0, 0);
}

void wUpgradeTowerNew::setUpgradeInfo(const TowerItemPtr& record)
{
    // The labels and the bar are made together in buildUI and dropped together in dispose, so
    // labelName stands for all of them.
    if (!labelName)
        return;
    if (!record) {
        labelName->setText(Value(""));
        for (auto& l : labelValues)
            l->setText(Value(""));
        expBar->setValue(0, 0);
        return;
    }
    const char* cls = "wUpgradeTowerNew";
    labelName->setText(Value(rules::textOf(cls, 7, {record->name})));
    const Value values[] = {record->atk, record->shotInterval, record->atkRange, record->level};
    // Texts 8 to 11 follow the order of values: 8 takes the attack, 11 the level.
    for (int i = 0; i < 4; ++i)
        labelValues[static_cast<std::size_t>(i)]->setText(Value(rules::textOf(cls, 8 + i, {values[i]})));
    // A nextID that is zero or not a number means there is no further level, and the bar is
    // emptied.
    if (componentKit::numberOf(record->nextID).value_or(0) == 0)
        expBar->setValue(0, 0);
    else
        expBar->setValue(componentKit::numberOf(record->Exp).value_or(0),
                         componentKit::numberOf(record->nextExp).value_or(0));
}

void wUpgradeTowerNew::onClickSelectMaterial()
{
    componentKit::playClickSound();
    if (!selectData || !gMgrUI())
        return;
    (void)gMgrUI()->showSelectTower(nullptr, Value(upgradeType), Value(rules::SELECT_VELKIN_TYPE_MATERIAL), Value());
}

void wUpgradeTowerNew::onClickUpgrade()
{
    runUpgradeCheck();
}

void wUpgradeTowerNew::upgradeVelkin()
{
    if (!selectData)
        return;
    // The materials, cost and experience are read before resetMaterial, so the request and the log
    // line describe what the player had chosen.
    const std::vector<std::string> indexes = materialIndexes();
    const double shownCost = cost();
    const double exp = upgradeExp;
    resetMaterial();
    norva::Log::i("wUpgradeTowerNew: upgrade request: hero", selectData->Index, "materials", indexes.size(),
                  "experience", exp, "cost", shownCost);
    reqMsgFunc_getVelkinUpgrade(selectData->Index, indexes);
}

void wUpgradeTowerNew::dispose()
{
    if (isDisposed())
        return;
    labelName.reset();
    labelValues.clear();
    expBar.reset();
    wUpgradeNew::dispose();
}

} // namespace velkin
