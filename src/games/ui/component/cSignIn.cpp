/*
 * Shows one day of the sign-in grid and redraws the whole cell for each row. setData first clears
 * the earlier award, then sets the background, the tick and the number, and passes an itemId on to
 * showAward. That method looks the award up and fills one of two places: a hero figure in
 * componentAnim, or an item picture in spriteIcon. The figure is borrowed from heroFigure, so it
 * is returned before another is taken and again at dispose.
 */
#include "games/ui/component/cSignIn.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/ui/component/AwardLook.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/HeroFigure.h"
#include "norva/util/Logger.h"
#include "norva/util/PropertyUtil.h"

#include <cmath>

namespace velkin {

using norva::Value;

const norva::PropertyTable& cSignIn::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        t.on<cSignIn>("setData", [](cSignIn& c, const norva::SetterArgs& a) { c.setData(a.table(0)); })
            .on<cSignIn>("dispose", [](cSignIn& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cSignIn::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelEmpty");
}

void cSignIn::createChildren()
{
    Panel::createChildren();
    setSize(SIGNIN_W, SIGNIN_H);
    spriteBg = cellPicture::sprite("ico_signin1.png", SIGNIN_W, SIGNIN_H);
    addChild(spriteBg);
    // The empty picture stands for "no tick"; setData swaps the texture, so the sprite stays in
    // place for signed and unsigned days alike.
    spriteTick = cellPicture::sprite("frm_empty.png", 50, 48, (SIGNIN_W - 50) / 2.0, (SIGNIN_H - 48) / 2.0);
    addChild(spriteTick);
    labelNumber = componentKit::makeDigitLabel(NUM4_PNG, NUM4_CODES);
    labelNumber->setSize(SIGNIN_W, SIGNIN_H);
    labelNumber->setAlign("left", "top");
    addChild(labelNumber);
    spriteIcon = cellPicture::sprite("frm_empty.png", ICON, ICON, (SIGNIN_W - ICON) / 2, (SIGNIN_H - ICON) / 2);
    addChild(spriteIcon);
    componentAnim = norva::Group::create();
    componentAnim->setPos(SIGNIN_W / 2.0, SIGNIN_H / 2.0 + 25);
    addChild(componentAnim);
}

void cSignIn::setData(const norva::TablePtr& day)
{
    data = day;
    // The whole look is the new day's: no award of an earlier day stays.
    heroFigure::giveBack(player);
    cellPicture::set(*spriteIcon, "frm_empty.png", ICON, ICON);
    // A null day counts as neither current nor signed, so it gives the plain background with no
    // tick, number or award.
    const bool cur = day && day->get("cur").truthy();
    const bool sign = day && day->get("sign").truthy();
    cellPicture::set(*spriteBg, cur ? "ico_signin2.png" : "ico_signin1.png", SIGNIN_W, SIGNIN_H);
    cellPicture::set(*spriteTick, sign ? "ico_signin_tick.png" : "frm_empty.png", 50, 48);
    const auto times = day ? componentKit::numberOf(day->get("times")) : std::nullopt;
    labelNumber->setText(Value(times ? norva::toText(Value(std::floor(*times))) : std::string()));
    // No itemId is a normal day without an award and is not reported; showAward reports failed
    // lookups.
    if (day && !day->get("itemId").isNil())
        showAward(day->get("itemId"));
}

void cSignIn::showAward(const Value& itemId)
{
    const Value award = gfGetStaticAward(itemId);
    const norva::TablePtr datas = award.isTable() ? award.asTable()->table("Datas") : nullptr;
    // The table counts from 1, so this is the first entry; later ones are not shown. A missing
    // award or Datas ends up as a nil value here, and the one check below covers these cases.
    const Value first = datas ? datas->at(1) : Value();
    if (!first.isTable()) {
        gfNotFindJsonData("cSignIn");
        return;
    }
    // The entry's meaning depends on its first value. For a hero award the second value is the key
    // of the hero row; otherwise the first value is itself the key of the item row and the second
    // is not used.
    const Value type = first.asTable()->at(1), second = first.asTable()->at(2);
    if (awardLook::isHeroAward(type)) {
        const Value row = gfGetTower(second);
        // A failed lookup leaves the cell with its background, tick and number but no award.
        if (!row.isTable()) {
            gfNotFindJsonData("cSignIn");
            return;
        }
        player = heroFigure::takeByView(row.asTable()->get("viewID"), componentAnim, getLayer());
        heroFigure::scale(player, FIGURE_SCALE);
        heroFigure::standStill(player);
        return;
    }
    const Value row = gfGetData(Value(DATA_KEY_ITEM), type);
    if (!row.isTable()) {
        gfNotFindJsonData("cSignIn");
        return;
    }
    cellPicture::setFile(*spriteIcon, row.asTable()->string("icon"), ICON, ICON);
}

void cSignIn::dispose()
{
    if (isDisposed())
        return;
    // Given back before componentAnim, the group it was placed in, is dropped.
    heroFigure::giveBack(player);
    spriteBg.reset();
    spriteTick.reset();
    labelNumber.reset();
    spriteIcon.reset();
    componentAnim.reset();
    data.reset();
    Panel::dispose();
}

} // namespace velkin
