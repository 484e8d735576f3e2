/*
 * Fills the upgrade window for skills. It adds the level, experience bar, icon and texts to the
 * base's empty area, and the base calls setUpgradeInfo whenever the main hero changes or is
 * refreshed. A click on upgrade goes through the base's check and comes back to upgradeVelkin,
 * which sends the request. The request does not touch the shown skill; new values arrive with a
 * later list update.
 */
#include "games/ui/window/wUpgradeSkillNew.h"

#include "games/globals/GameConst.h"
#include "games/manager/mgrTower.h"
#include "games/manager/mgrUI.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/HeroWindowRules.h"
#include "games/ui/window/WindowParts.h"
#include "norva/core/Table.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::Value;
namespace rules = heroWindows;

void wUpgradeSkillNew::init(const norva::Params& params)
{
    // Set ahead of buildUI, which takes the heading picture and the material cards' type from
    // these two fields.
    upgradeType = rules::UPGRADE_TYPE_SKILL;
    upgradeTip = "t_upgrade_skill.png";
    wUpgradeNew::init(params);
}

void wUpgradeSkillNew::buildUI(const Args&)
{
    wUpgradeNew::buildUI();
    // component2 exists only after the base has built its layout. It is 300 wide, so the bar gets
    // 280 and the name 200.
    const double w = component2->getSize().first;
    addSkinSprite(*component2, "t_lv.png", "leftTop", {10, 8, 34, 20});
    labelLevel = componentKit::makeDigitLabel(NUM2_PNG, NUM2_CODES);
    component2->addChild(labelLevel);
    labelLevel->setName("labelLevel");
    labelLevel->setCharSpacing(-2);
    labelLevel->setSize(60, 26);
    labelLevel->setPos(48, 5);
    labelLevel->setAlign("left", "center");
    labelLevel->setText(Value("0"));
    expBar = cExpBarNew::create(Table::record({{"themeName", Value("ProgressBarExp")}}));
    component2->addChild(expBar);
    expBar->setName("expBar");
    expBar->setSize(w - 20, 22);
    expBar->setPos(10, 36);
    expBar->setValue(0, 0);
    skillIcon = cSkillIcon::create();
    component2->addChild(skillIcon);
    skillIcon->setName("skillIcon");
    skillIcon->setSize(72, 72);
    skillIcon->setPos(10, 68);
    labelName = addLabel(*component2, "", 22, 92, 68, w - 100, 72, "left", "center");
    labelName->setName("labelName");
    addSkinSprite(*component2, "line_upgrade.png", "leftTop", {10, 148, w - 20, 6});
    labelDesc = addLabel(*component2, "", 18, 10, 160, w - 20, component2->getSize().second - 164, "left", "top");
    labelDesc->setName("labelDesc");
}

void wUpgradeSkillNew::setUpgradeInfo(const TowerItemPtr& record)
{
    // Null before buildUI and after dispose; this one test stands for all five widgets.
    if (!labelLevel)
        return;
    if (!record) {
        labelLevel->setText(Value("0"));
        expBar->setValue(0, 0);
        labelName->setText(Value(""));
        labelDesc->setText(Value(""));
        skillIcon->setIcon("");
        return;
    }
    // A missing level counts as 0, and a fraction is cut for display: 3.6 shows "3".
    const double level = componentKit::numberOf(record->skill_level).value_or(0);
    labelLevel->setText(Value(norva::toText(Value(std::floor(level)))));
    // Only the first skill is shown and upgraded; a hero without skills has experience 0.
    const double exp = record->Skills.empty() ? 0 : componentKit::numberOf(record->Skills.front().Exp).value_or(0);
    expBar->setValue(exp, componentKit::numberOf(record->skill_nextExp).value_or(0));
    labelName->setText(Value(rules::textOf("wUpgradeSkillNew", 17, {record->skill_name})));
    labelDesc->setText(Value(rules::textOf("wUpgradeSkillNew", 18, {record->skill_desc})));
    skillIcon->setIcon(record->skill_icon.isString() ? record->skill_icon.asString() : std::string());
    // selectData is still the previous hero here. The first hero, or one of another group, can
    // bring up the tip; a refresh of the same hero or a switch within the group does not repeat
    // it.
    const bool newGroup = !selectData || componentKit::numberOf(selectData->group) != componentKit::numberOf(record->group);
    if (newGroup && gMgrTower() && !gMgrTower()->hasMaterial(record) && gMgrUI()) {
        ++noMaterialTips;
        (void)gMgrUI()->showTipMsgBox(Value(), Value(rules::textOf("wUpgradeSkillNew", 104)));
    }
}

// Needs a main hero, because the picker is given that hero's group along with the material type.
void wUpgradeSkillNew::onClickSelectMaterial()
{
    componentKit::playClickSound();
    if (!selectData || !gMgrUI())
        return;
    (void)gMgrUI()->showSelectTower(nullptr, Value(upgradeType), Value(rules::SELECT_VELKIN_TYPE_MATERIAL),
                                    selectData->group);
}

void wUpgradeSkillNew::onClickUpgrade()
{
    runUpgradeCheck();
}

void wUpgradeSkillNew::upgradeVelkin()
{
    if (!selectData)
        return;
    // Indexes, cost and experience are taken before resetMaterial, which empties the list and
    // zeroes the sum; afterwards the request would name no materials.
    const std::vector<std::string> indexes = materialIndexes();
    const double shownCost = cost();
    const double exp = upgradeExp;
    resetMaterial();
    // Stays 0 when the hero has no skill or the id is not a number.
    const double skillDBId =
        selectData->Skills.empty() ? 0 : componentKit::numberOf(selectData->Skills.front().DBId).value_or(0);
    norva::Log::i("wUpgradeSkillNew: upgrade request: hero", selectData->Index, "materials", indexes.size(),
                  "experience", exp, "cost", shownCost);
    reqMsgFunc_getSkillUpgrade(selectData->Index, skillDBId, indexes);
}

void wUpgradeSkillNew::dispose()
{
    if (isDisposed())
        return;
    // Own widgets go first, then the base releases the shared ones and component2.
    labelLevel.reset();
    expBar.reset();
    skillIcon.reset();
    labelName.reset();
    labelDesc.reset();
    wUpgradeNew::dispose();
}

} // namespace velkin
