/*
 * Binds a hero record to a roster card and lets gestures move the hero's figure. setTowerInfo
 * returns the old figure, takes a new one and fills each part of the card, or its empty picture
 * where a value is missing. touch, drag and release work as a sequence on that figure, held
 * together by touchY and m_touching. The battle state lives in the record, not in the card, so it
 * survives a rebind.
 */
#include "games/ui/component/cTowerBattle.h"

#include "games/globals/GameConst.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/HeroFigure.h"
#include "norva/util/PropertyUtil.h"

#include <cstdio>

namespace velkin {

using norva::Value;

const norva::PropertyTable& cTowerBattle::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        using C = cTowerBattle;
        t.on<C>("setTowerInfo", [](C& c, const norva::SetterArgs& a) { c.setTowerInfo(a.object<TowerItem>(0)); })
            .on<C>("touch", [](C& c, const norva::SetterArgs& a) { c.touch(a.number(0), a.number(1)); })
            .on<C>("drag", [](C& c, const norva::SetterArgs& a) { c.drag(a.number(0), a.number(1)); })
            .on<C>("release", [](C& c, const norva::SetterArgs&) { c.release(); })
            .on<C>("back", [](C& c, const norva::SetterArgs&) { c.back(); })
            .on<C>("stopAnim", [](C& c, const norva::SetterArgs&) { c.stopAnim(); })
            .on<C>("startAnim", [](C& c, const norva::SetterArgs&) { c.startAnim(); })
            .on<C>("setBattle", [](C& c, const norva::SetterArgs&) { c.setBattle(); })
            .on<C>("setNormal", [](C& c, const norva::SetterArgs&) { c.setNormal(); })
            .on<C>("offHammer", [](C& c, const norva::SetterArgs& a) { c.offHammer(a.optText(0).value_or("")); })
            .on<C>("setScene", [](C& c, const norva::SetterArgs& a) { c.setScene(a.object<plat::Object>(0)); })
            .on<C>("dispose", [](C& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cTowerBattle::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelBattleTower");
}

void cTowerBattle::createChildren()
{
    Panel::createChildren();
    setSize(W, H);
    // Gestures, not clicks: a touch here must reach the recogniser of the window below too.
    setNeedClick(false);
    // Every picture starts as the empty frame at its final size; setTowerInfo later changes the
    // file and passes the same sizes again. The shadow spans x 20 to 100 and y 104 to 128, around
    // the figure's anchor at (60, 118).
    spriteShadow = cellPicture::sprite("frm_empty.png", 80, 24, ANCHOR_X - 40, ANCHOR_Y - 14);
    addChild(spriteShadow);
    componentAnim = norva::Group::create();
    componentAnim->setPos(ANCHOR_X, ANCHOR_Y);
    addChild(componentAnim);
    spriteLv = cellPicture::sprite("frm_empty.png", 34, 20, 4, 6);
    addChild(spriteLv);
    labelLevel = componentKit::makeDigitLabel(NUM1_PNG, NUM1_CODES);
    labelLevel->setSize(48, 26);
    labelLevel->setPos(38, 2);
    labelLevel->setAlign("left", "center");
    addChild(labelLevel);
    spritePro = cellPicture::sprite("frm_empty.png", 30, 30, W - 34, 4);
    addChild(spritePro);
    componentStar = norva::Group::create();
    addChild(componentStar);
    spriteBaseLoc = cellPicture::sprite("frm_empty.png", 100, 24, 10, H - 30);
    addChild(spriteBaseLoc);
    // Covers the same rectangle as the base picture, so the centred text lies in the middle of it.
    labelBaseLoc = norva::TextLabel::create();
    labelBaseLoc->setSize(100, 24);
    labelBaseLoc->setPos(10, H - 30);
    labelBaseLoc->setAlign("center", "center");
    addChild(labelBaseLoc);
}

void cTowerBattle::setTowerInfo(const TowerItemPtr& record)
{
    data = record;
    // A gesture begun on the previous hero must not go on with the next one: drag would lift the
    // new figure from an old touchY.
    m_touching = false;
    // setBattle may have left the figure black, so its normal colours are put back before it is
    // returned.
    heroFigure::tint(player, 1, 1, 1, 1);
    heroFigure::giveBack(player);
    const auto empty = [](norva::Sprite& s, double w, double h) { cellPicture::set(s, "frm_empty.png", w, h); };
    // data is already set here, so a record without viewID stays bound although the card looks
    // empty.
    if (!record || record->viewID.isNil()) {
        labelLevel->setText(Value(""));
        labelBaseLoc->setText(Value(""));
        componentStar->removeChildren();
        empty(*spriteLv, 34, 20);
        empty(*spriteShadow, 80, 24);
        empty(*spriteBaseLoc, 100, 24);
        empty(*spritePro, 30, 30);
        return;
    }
    player = heroFigure::takeByView(record->viewID, componentAnim, getLayer());
    // A newly taken figure knows nothing of the record's state, so the dark tint and the stop are
    // applied again. data already points to this record, and its flag is simply set to true once
    // more.
    if (player && record->battle)
        setBattle();
    cellPicture::set(*spriteShadow, player ? "img_shadow.png" : "frm_empty.png", 80, 24);
    if (const auto level = componentKit::numberOf(record->level)) {
        labelLevel->setText(Value(norva::toText(Value(std::floor(*level)))));
        cellPicture::set(*spriteLv, "t_lv.png", 34, 20);
    } else {
        labelLevel->setText(Value(""));
        empty(*spriteLv, 34, 20);
    }
    if (const auto base = componentKit::numberOf(record->baseLoc)) {
        cellPicture::set(*spriteBaseLoc, "ico_baseloc.png", 100, 24);
        char text[64];
        // The cast drops a fraction: 3.0 and 3.7 both give "<baseloc>3号位</>". The longest int
        // still fits easily into the 64 bytes.
        std::snprintf(text, sizeof text, "<baseloc>%d号位</>", static_cast<int>(*base));
        labelBaseLoc->setText(Value(text));
    } else {
        empty(*spriteBaseLoc, 100, 24);
        labelBaseLoc->setText(Value(""));
    }
    const auto pro = componentKit::numberOf(record->profession);
    // A profession of zero or less counts as none, just like a missing one.
    if (pro && *pro > 0) {
        cellPicture::setFile(*spritePro, heroFigure::professionPicture(*pro), 30, 30);
    } else {
        empty(*spritePro, 30, 30);
    }
    heroFigure::fillStars(*componentStar, record->star, STAR_SIZE, STAR_GAP);
    // Centring comes after the stars are filled in, and uses the whole card width, 0 to 120.
    heroFigure::centreStars(*componentStar, 0, STAR_Y, W);
}

// Only y is kept, as the figure moves vertically. Without a figure m_touching stays as it was and
// drag does nothing.
void cTowerBattle::touch(double, double y)
{
    if (!player)
        return;
    touchY = y;
    m_touching = true;
    player->stop();
}

void cTowerBattle::drag(double, double y)
{
    if (!player || !m_touching)
        return;
    // y grows downwards. With touchY 100, a finger at 70 gives a lift of 30 and the position (0,
    // -30); at 130 the difference is negative and the figure stays at 0.
    const double lift = touchY - y > 0 ? touchY - y : 0;
    player->setLoc(0, -lift);
}

void cTowerBattle::release()
{
    if (!player)
        return;
    m_touching = false;
    player->setLoc(0, 0);
    player->play();
}

// Puts the figure back without ending the gesture: m_touching and touchY are kept, so a further
// drag lifts it again from the same start, and the animation is not restarted.
void cTowerBattle::back()
{
    if (player)
        player->setLoc(0, 0);
}

void cTowerBattle::stopAnim()
{
    if (player)
        player->stop();
}

void cTowerBattle::startAnim()
{
    if (player)
        player->play();
}

// Tints the figure black and freezes it. The flag goes into the record itself, even when no figure
// is shown, so whoever shares the record sees it.
void cTowerBattle::setBattle()
{
    heroFigure::tint(player, 0, 0, 0, 1);
    if (player)
        player->stop();
    if (data)
        data->battle = true;
}

void cTowerBattle::setNormal()
{
    heroFigure::tint(player, 1, 1, 1, 1);
    if (player)
        player->play();
    if (data)
        data->battle = false;
}

void cTowerBattle::onHammer(const std::string& names, norva::EventCallback handler)
{
    // shared_from_this needs the card to be owned by a shared_ptr already, so this cannot be
    // called from a constructor. hammer and hammerCallBack are the pair that offHammer later
    // passes to detachGestures.
    heroFigure::attachGestures(hammer, hammerCallBack, std::static_pointer_cast<norva::EventDispatcher>(shared_from_this()),
                               names, std::move(handler));
}

void cTowerBattle::offHammer(const std::string& names)
{
    heroFigure::detachGestures(hammer, hammerCallBack, names);
    // No release can be counted on once the recogniser is detached, so the open gesture is closed
    // here.
    m_touching = false;
}

void cTowerBattle::dispose()
{
    if (isDisposed())
        return;
    // The figure is returned and the gestures are detached while the card is still whole; the
    // references and the base class follow.
    heroFigure::tint(player, 1, 1, 1, 1);
    heroFigure::giveBack(player);
    offHammer("");
    data.reset();
    scene.reset();
    componentAnim.reset();
    componentStar.reset();
    spriteShadow.reset();
    spriteLv.reset();
    labelLevel.reset();
    spriteBaseLoc.reset();
    labelBaseLoc.reset();
    spritePro.reset();
    Panel::dispose();
}

} // namespace velkin
