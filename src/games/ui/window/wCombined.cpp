/*
 * Fills a dialog from one combination row, placing the name on top, the icon and member cards in a
 * middle band, and the description in a strip at the bottom. The band takes the height left by the
 * other two, inside the panel that wDialog::buildUI creates. Fields are read through one lookup
 * that copes with a missing row.
 */
#include "games/ui/window/wCombined.h"

#include "games/globals/_GVar.h"
#include "games/ui/window/HeroWindowRules.h"
#include "games/ui/window/WindowParts.h"
#include "norva/core/Table.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Value;

void wCombined::initInternal()
{
    // The base goes first because it sets its own title picture and type, which would replace the
    // values below.
    wDialog::initInternal();
    _titlePng = "title_text_combined.png";
    _titleType = 2;
    windowW = 638;
    windowH = 426;
    bottomHeight = 1;
}

void wCombined::buildUI(const Args& args)
{
    wDialog::buildUI();
    const norva::TablePtr& row = args.group.asTable();
    if (!row)
        norva::Log::w("wCombined: no combination row; the dialog opens empty");
    // Gives nil for every key when there is no row, so the code below needs no check of its own.
    const auto text = [&](const char* key) { return row ? row->get(key) : Value(); };
    const auto [pw, ph] = panelCenter->getSize();

    labelName = addLabel(*panelCenter, heroWindows::textOf("wCombined", 33, {text("name")}), 24, 0, 0, pw, TOP_H - 6,
                         "center", "center");
    labelName->setName("labelName");
    addSkinSprite(*panelCenter, "line_combined.png", "leftTop", {10, TOP_H - 6, pw - 20, 6});

    // The band is never lower than an icon. With ph = 300 it is 300 - 50 - 90 = 160 high, and
    // middleY is 50 + 15 = 65.
    const double middleH = std::max(ICON_SIZE, ph - TOP_H - BOTTOM_H);
    const double middleY = TOP_H + std::floor((middleH - ICON_SIZE) / 2);
    skillIcon = cSkillIcon::create();
    panelCenter->addChild(skillIcon);
    skillIcon->setName("skillIcon");
    skillIcon->setSize(ICON_SIZE, ICON_SIZE);
    skillIcon->setPos(10, middleY);
    const Value icon = text("icon");
    skillIcon->setIcon(icon.isString() ? icon.asString() : std::string());

    // The first card starts at x = 160 and each later one 138 further on: 298, 436 and so on.
    double x = 10 + ICON_SIZE + 20;
    if (const norva::TablePtr& groups = text("group").asTable()) {
        for (const Value& g : groups->listPart()) {
            const Value hero = gfGetTowerByGroup(g);
            if (!hero.isTable())
                norva::Log::w("wCombined: member group", norva::toText(g), "has no hero row; an empty card");
            auto card = cCombinedItem::create();
            panelCenter->addChild(card);
            card->setName("member_" + norva::toText(g));
            card->setSize(ICON_SIZE, ICON_SIZE);
            card->setPos(x, middleY);
            // A group without a hero row still takes its place, so members keeps the order and
            // number of the row's groups.
            card->setInfo(hero.asTable());
            members.push_back(card);
            x += ICON_SIZE + 8;
        }
    }

    auto bottom = addPanel(*panelCenter, "PanelCombinedText", 0, ph - BOTTOM_H, pw, BOTTOM_H);
    const Value desc = text("desc3");
    labelDesc = addLabel(*bottom, desc.isNil() ? std::string() : norva::toText(desc), 18, 10, 4, pw - 20,
                         BOTTOM_H - 8, "left", "top");
    labelDesc->setName("labelDesc");
    openningWindow();
}

void wCombined::dispose()
{
    if (isDisposed())
        return;
    members.clear();
    labelName.reset();
    skillIcon.reset();
    labelDesc.reset();
    wDialog::dispose();
}

} // namespace velkin
