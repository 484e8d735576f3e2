/*
 * Shows a main menu button from a menu row: icon, caption picture, an optional looping animation
 * and a tip mark that can bounce. setMenu stores the icon size that updateLayout needs and then
 * asks for a new layout. The animation driver is borrowed: releasePlayer undoes what setMenu did
 * to it and recycles it, both on a change and on dispose.
 */
#include "games/ui/component/cMainMenu.h"

#include "games/globals/_GVar.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/util/Logger.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Value;

const norva::PropertyTable& cMainMenu::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&ButtonEx::properties());
        t.on<cMainMenu>("setMenu", [](cMainMenu& m, const norva::SetterArgs& a) { m.setMenu(a.table(0)); })
            .on<cMainMenu>("setTip", [](cMainMenu& m, const norva::SetterArgs& a) { m.setTip(a.flag(0)); })
            .on<cMainMenu>("dispose", [](cMainMenu& m, const norva::SetterArgs&) { m.dispose(); });
        return t;
    }();
    return table;
}

void cMainMenu::initInternal()
{
    ButtonEx::initInternal();
    setThemeName("ButtonEmpty");
}

void cMainMenu::createChildren()
{
    ButtonEx::createChildren();
    animHolder = norva::Group::create();
    addChild(animHolder);
    // Has no size until setMenu reads one from the row.
    spriteIcon = componentKit::skinSprite("frm_empty.png", 0, 0);
    addChild(spriteIcon);
    spriteText = componentKit::skinSprite("frm_empty.png", TEXT_W, TEXT_H);
    addChild(spriteText);
    spriteTip = componentKit::skinSprite("frm_empty.png", TIP_SIZE, TIP_SIZE);
    addChild(spriteTip);
}

void cMainMenu::updateLayout()
{
    ButtonEx::updateLayout();
    const double w = getStoredWidth(), h = getStoredHeight();
    if (animHolder)
        animHolder->setPos(w / 2, h / 2);
    if (spriteIcon)
        spriteIcon->setPos((w - m_iconW) / 2, (h - m_iconH) / 2);
    // Centres the caption on the icon's lower edge: with a height of 100 and an icon 60 high, that
    // edge is at 80 and the caption's middle lies on it.
    if (spriteText)
        spriteText->setPos((w - TEXT_W) / 2, (h + m_iconH) / 2 - TEXT_H / 2);
    // A running bounce is moving the mark, and placing it here would throw it off its path.
    if (spriteTip && !isTipBouncing())
        spriteTip->setPos(w - TIP_SIZE, 0);
}

void cMainMenu::setMenu(const norva::TablePtr& row)
{
    if (!row) {
        norva::Logger::error("cMainMenu: no menu row");
        return;
    }
    const norva::TablePtr size = row->table("size");
    // The size list is 1-based, width then height; without one the icon gets 0 by 0.
    m_iconW = size ? size->at(1).asNumber() : 0;
    m_iconH = size ? size->at(2).asNumber() : 0;
    if (spriteIcon) {
        spriteIcon->setTexture(row->string("texture"));
        spriteIcon->setSize(m_iconW, m_iconH);
    }
    if (spriteText) {
        spriteText->setTexture(row->string("textSrc"));
        spriteText->setSize(TEXT_W, TEXT_H);
    }
    const double animId = row->number("animId");
    if (animId > 0) {
        // The old driver goes back before the new one is fetched, as the assignment would drop its
        // only handle here.
        releasePlayer();
        player = gfGetAniDriverByAnimID(Value(animId));
        // A driver without a real player counts as a failure too, and is recycled like any other.
        if (player && player->getRealPlayer()) {
            player->setParent(animHolder);
            player->setLayer(getLayer());
            player->setLoc(0, 0);
            // The glow reaches over the neighbouring buttons: it must not take their taps.
            player->getRealPlayer()->setTouchEnabled(false);
            player->play();
        } else {
            norva::Logger::error("cMainMenu: no animation for", animId);
            releasePlayer();
        }
    }
    // The icon size may have changed, and both the icon and the caption are placed from it.
    invalidateLayout();
}

void cMainMenu::releasePlayer()
{
    if (!player)
        return;
    player->stop();
    // Turns touch back on, because setMenu turned it off and the recycled picture should not carry
    // that to its next user.
    if (auto picture = player->getRealPlayer())
        picture->setTouchEnabled(true);
    // Detached from this button's holder and layer before it is recycled.
    player->setParent(nullptr);
    player->setLayer(nullptr);
    player->recycle();
    player.reset();
}

void cMainMenu::setTip(bool flag)
{
    if (!spriteTip)
        return;
    if (!flag) {
        if (anim)
            anim->stop();
        anim.reset();
        componentKit::setSkinPicture(*spriteTip, "frm_empty.png", TIP_SIZE, TIP_SIZE);
        // The bounce may have been stopped midway, so the mark is put back in the top right
        // corner.
        spriteTip->setPos(getStoredWidth() - TIP_SIZE, 0);
        return;
    }
    componentKit::setSkinPicture(*spriteTip, "ico_tip.png", TIP_SIZE, TIP_SIZE);
    // A bounce already running goes on: tips never stack loops.
    if (isTipBouncing())
        return;
    // One round goes down by BOUNCE and back up by the same amount, so repeating it does not make
    // the mark drift.
    auto bounce = norva::Animation::create(spriteTip);
    bounce->moveLoc(0, BOUNCE, 0, BOUNCE_SECONDS, plat::Ease::Linear).moveLoc(0, -BOUNCE, 0, BOUNCE_SECONDS, plat::Ease::Linear);
    anim = norva::Animation::create(spriteTip);
    anim->loop(-1, bounce);
    anim->play();
}

void cMainMenu::dispose()
{
    if (isDisposed())
        return;
    // Stopped before the sprite it moves is released.
    if (anim)
        anim->stop();
    anim.reset();
    // Must come before the reset of animHolder, the driver's parent.
    releasePlayer();
    animHolder.reset();
    spriteIcon.reset();
    spriteText.reset();
    spriteTip.reset();
    ButtonEx::dispose();
}

} // namespace velkin
