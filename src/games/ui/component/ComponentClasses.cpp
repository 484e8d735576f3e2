/*
 * Keeps one map from class names to makers and uses it to build components by name. The map is
 * filled with the game's own classes on first use, and later registrations add to it or replace
 * entries. Once a component exists, its operations are looked up in its own property table and not
 * in this map, so calling one does not depend on how the component was made. Unknown names and
 * rejected arguments are logged and give an empty result.
 */
#include "games/ui/component/ComponentClasses.h"

#include "games/ui/component/cBuildNum.h"
#include "games/ui/component/cCombined.h"
#include "games/ui/component/cFilter.h"
#include "games/ui/component/cFilterItem.h"
#include "games/ui/component/cLevel.h"
#include "games/ui/component/cLevelChoose.h"
#include "games/ui/component/cLoginEdit.h"
#include "games/ui/component/cMainMenu.h"
#include "games/ui/component/cSkillBtn.h"
#include "games/ui/component/cSkillIcon.h"
#include "games/ui/component/cSkillPanel.h"
#include "games/ui/component/cSpeed.h"
#include "games/ui/component/cTip.h"
#include "games/ui/component/cExpBar.h"
#include "games/ui/component/cExpBarNew.h"
#include "games/ui/component/cLabelTitle.h"
#include "games/ui/component/cLifeBar.h"
#include "games/ui/component/cLotusLife.h"
#include "games/ui/component/cNumber.h"
#include "games/ui/component/cState.h"
#include "games/ui/component/cStateProgress.h"
#include "games/ui/component/cStory.h"
#include "games/ui/component/cAchievement.h"
#include "games/ui/component/cBonus.h"
#include "games/ui/component/cBrand.h"
#include "games/ui/component/cItem.h"
#include "games/ui/component/cLotteryTower.h"
#include "games/ui/component/cMailItem.h"
#include "games/ui/component/cMallItem.h"
#include "games/ui/component/cMallItemCommon.h"
#include "games/ui/component/cMallItemPack.h"
#include "games/ui/component/cMallItemTower.h"
#include "games/ui/component/cMaterial.h"
#include "games/ui/component/cMaterialList.h"
#include "games/ui/component/cNewTower.h"
#include "games/ui/component/cRewardItem.h"
#include "games/ui/component/cShopItem.h"
#include "games/ui/component/cSignIn.h"
#include "games/ui/component/cTower.h"
#include "games/ui/component/cTowerBase.h"
#include "games/ui/component/cTowerBattle.h"
#include "games/ui/component/cTowerInfo.h"
#include "games/ui/component/cWinBonus.h"
#include "norva/util/Logger.h"
#include "norva/util/PropertyUtil.h"

#include <algorithm>
#include <map>

namespace velkin {

namespace {

using Registry = std::map<std::string, ComponentMaker, std::less<>>;

Registry& registry()
{
    // A function-local static is built on the first call, so a registration made during another
    // file's static initialization still finds the map ready.
    static Registry classes = [] {
        Registry r;
        r["cNumber"] = componentMaker<cNumber>();
        r["cStateBase"] = componentMaker<cStateBase>();
        r["cState"] = componentMaker<cState>();
        r["cStateProgress"] = componentMaker<cStateProgress>();
        r["cExpBar"] = componentMaker<cExpBar>();
        r["cExpBarNew"] = componentMaker<cExpBarNew>();
        r["cLifeBar"] = componentMaker<cLifeBar>();
        r["cLotusLife"] = componentMaker<cLotusLife>();
        r["cLabelBase"] = componentMaker<cLabelBase>();
        r["cLabelTitle"] = componentMaker<cLabelTitle>();
        r["cBuildNum"] = componentMaker<cBuildNum>();
        r["cStory"] = componentMaker<cStory>();
        r["cSkillPanel"] = componentMaker<cSkillPanel>();
        r["cSkillBtn"] = componentMaker<cSkillBtn>();
        r["cSkillIcon"] = componentMaker<cSkillIcon>();
        r["cSpeed"] = componentMaker<cSpeed>();
        r["cTip"] = componentMaker<cTip>();
        r["cMainMenu"] = componentMaker<cMainMenu>();
        r["cCombined"] = componentMaker<cCombined>();
        r["cLevel"] = componentMaker<cLevel>();
        r["cLevelChoose"] = componentMaker<cLevelChoose>();
        r["cFilterItem"] = componentMaker<cFilterItem>();
        r["cFilter"] = componentMaker<cFilter>();
        r["cLoginEdit"] = componentMaker<cLoginEdit>();
        // Hero cards.
        r["cTowerBattle"] = componentMaker<cTowerBattle>();
        r["cTowerBase"] = componentMaker<cTowerBase>();
        r["cItem"] = componentMaker<cItem>();
        r["cCombinedItem"] = componentMaker<cCombinedItem>();
        r["cMaterial"] = componentMaker<cMaterial>();
        r["cNewTower"] = componentMaker<cNewTower>();
        r["cMaterialList"] = componentMaker<cMaterialList>();
        r["cLotteryTower"] = componentMaker<cLotteryTower>();
        r["cTower"] = componentMaker<cTower>();
        r["cTowerInfo"] = componentMaker<cTowerInfo>();
        r["cTowerDisplay"] = componentMaker<cTowerDisplay>();
        r["cBrand"] = componentMaker<cBrand>();
        // Shop, reward, mail and sign-in cells.
        r["cWinBonus"] = componentMaker<cWinBonus>();
        r["cMallItem"] = componentMaker<cMallItem>();
        r["cMallItemCommon"] = componentMaker<cMallItemCommon>();
        r["cMallItemTower"] = componentMaker<cMallItemTower>();
        r["cMallItemPack"] = componentMaker<cMallItemPack>();
        r["cRewardItem"] = componentMaker<cRewardItem>();
        r["cBonus"] = componentMaker<cBonus>();
        r["cSignIn"] = componentMaker<cSignIn>();
        r["cMailItem"] = componentMaker<cMailItem>();
        r["cShopItem"] = componentMaker<cShopItem>();
        r["cAchievement"] = componentMaker<cAchievement>();
        return r;
    }();
    return classes;
}

} // namespace

// Going through registry() means the built-in classes are already present, so registering "cItem"
// here replaces the built-in maker and is not overwritten by it later. Components already created
// are unaffected.
void registerComponentClass(const std::string& name, ComponentMaker maker)
{
    auto& r = registry();
    if (r.count(name))
        norva::Logger::warn("component class registered again:", name);
    r[name] = std::move(maker);
}

bool isComponentClass(std::string_view name)
{
    // The map's transparent comparator lets a string_view be looked up without building a
    // temporary string.
    return registry().find(name) != registry().end();
}

std::vector<std::string> componentClassNames()
{
    std::vector<std::string> names;
    // The names come out sorted because the map is walked in key order.
    for (const auto& [name, maker] : registry())
        names.push_back(name);
    return names;
}

std::shared_ptr<norva::Component> createComponent(std::string_view name, const norva::Params& params)
{
    auto it = registry().find(name);
    if (it == registry().end()) {
        norva::Logger::error("unknown component class: " + std::string(name));
        // Callers must be ready for null, which is how an unknown name is reported besides the
        // log.
        return nullptr;
    }
    // The parameters go to the maker as they are, including the null default.
    return it->second(params);
}

// Tests the same property table that callComponentOperation uses, so true here means the call will
// find the operation, though its arguments may still be rejected.
bool hasComponentOperation(const norva::Component& component, std::string_view name)
{
    return component.propertyTable().find(name) != nullptr;
}

norva::Value callComponentOperation(norva::Component& component, std::string_view name, const norva::Value& args,
                                    bool* found)
{
    const auto* fn = component.propertyTable().find(name);
    // Set before the early return, so it is filled on both paths. It tells only whether the
    // operation exists: it stays true when the arguments are rejected below, where the result is
    // nil as well.
    if (found)
        *found = fn != nullptr;
    if (!fn) {
        norva::Logger::error("unknown operation " + std::string(name) + " of " + component.className());
        return {};
    }
    std::vector<norva::Value> list;
    // A list is spread, so a list of 3 and 4 gives two arguments and an empty table gives none. A
    // table with only named keys has length 0 but is not empty, so it is passed whole as one
    // argument, as a plain 7 would be. Nil gives no arguments. When a table has both a list part
    // and named keys, only the list part is passed.
    if (args.isTable() && (args.asTable()->length() > 0 || args.asTable()->empty()))
        list = args.asTable()->listPart();
    else if (!args.isNil())
        list.push_back(args);
    // Only an argument error is turned into a log line and a nil result; any other exception from
    // the operation reaches the caller.
    try {
        return (*fn)(component, norva::SetterArgs(norva::Args(list.data(), list.size())));
    } catch (const norva::PropertyArgError& e) {
        norva::Logger::error("operation " + std::string(name) + " of " + component.className() + ": " + e.what());
        return {};
    }
}

} // namespace velkin
