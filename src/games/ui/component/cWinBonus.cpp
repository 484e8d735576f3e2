/*
 * Shows a single award as an icon or a standing hero figure with a count. createChildren builds
 * the icon sprite, an empty group for the figure and the digit label once, and setData rebinds
 * them for each award, choosing a branch by its type. The figure driver in player is borrowed
 * through heroFigure, so setData and dispose hand it back before replacing it or dropping the
 * children. An award that can't be resolved is reported and leaves the previous look in place.
 */
#include "games/ui/component/cWinBonus.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/ui/component/AwardLook.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/HeroFigure.h"
#include "norva/util/Logger.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Value;

const norva::PropertyTable& cWinBonus::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        using C = cWinBonus;
        t.on<C>("setData", [](C& c, const norva::SetterArgs& a) { c.setData(a.table(0)); })
            .on<C>("dispose", [](C& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cWinBonus::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelWinBonus");
}

void cWinBonus::createChildren()
{
    Panel::createChildren();
    setSize(W, H);
    // (110 - 70) / 2 puts the icon 20 from the left edge, 8 from the top.
    spriteIcon = cellPicture::sprite("frm_empty.png", ICON, ICON, (W - ICON) / 2, 8);
    addChild(spriteIcon);
    componentAnim = norva::Group::create();
    // The group's origin, where a figure is placed, is (55, 75): centred across, 10 below the
    // middle.
    componentAnim->setPos(W / 2, H / 2 + 10);
    addChild(componentAnim);
    labelCount = componentKit::makeDigitLabel(NUM2_PNG, NUM2_CODES);
    labelCount->setSize(W, 40);
    labelCount->setPos(0, H - 40);
    labelCount->setAlign("center", "center");
    labelCount->setCharSpacing(-2);
    addChild(labelCount);
}

void cWinBonus::setData(const norva::TablePtr& entry)
{
    const std::string type = entry ? entry->string("type") : std::string();
    const Value iconId = entry ? entry->get("iconId") : Value();
    // Deferred because entry may be null here; only the branches that show a count read it.
    const auto count = [&] { return entry->get("count"); };
    if (type == ITEM_TYPE_GOLD || type == ITEM_TYPE_DIAMOND) {
        const std::string picture = awardLook::iconKindPicture(iconId);
        // Checked before anything is changed, so a failed lookup keeps the earlier figure, icon
        // and count together.
        if (picture.empty()) {
            norva::Logger::error("cWinBonus: no icon kind", norva::toText(iconId));
            return;
        }
        // Every binding sets the whole look: the figure of an earlier hero award goes back.
        heroFigure::giveBack(player);
        cellPicture::set(*spriteIcon, picture, ICON, ICON);
        labelCount->setText(Value(awardLook::countText(count())));
    } else if (type == ITEM_TYPE_VELKIN) {
        heroFigure::giveBack(player);
        // Replaces the icon of an earlier gold or skill award, which would otherwise stay visible
        // with the figure.
        cellPicture::set(*spriteIcon, "frm_empty.png", ICON, ICON);
        player = heroFigure::takeByHero(iconId, componentAnim, getLayer());
        heroFigure::scale(player, FIGURE_SCALE);
        heroFigure::standStill(player);
        labelCount->setText(Value("1"));
    } else if (type == ITEM_TYPE_SKILL) {
        const auto id = componentKit::numberOf(iconId);
        // An iconId without a number gives a nil row and so takes the same exit as an id with no
        // data.
        const Value row = id ? gfGetData(Value(DATA_KEY_ITEM), Value(*id)) : Value();
        if (!row.isTable()) {
            gfNotFindJsonData("cWinBonus");
            return;
        }
        heroFigure::giveBack(player);
        cellPicture::setFile(*spriteIcon, row.asTable()->string("icon"), ICON, ICON);
        labelCount->setText(Value(awardLook::countText(count())));
    } else {
        norva::Logger::error("cWinBonus: unknown award type", type);
    }
}

void cWinBonus::dispose()
{
    if (isDisposed())
        return;
    // The figure goes back while componentAnim, the group it was taken into, is still held.
    heroFigure::giveBack(player);
    spriteIcon.reset();
    componentAnim.reset();
    labelCount.reset();
    Panel::dispose();
}

} // namespace velkin
