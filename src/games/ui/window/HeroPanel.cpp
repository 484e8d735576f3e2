/*
 * Creates the hero panel's widgets once and refills them for each hero shown. build lays out the
 * children with blank pictures and empty texts, show replaces their contents from a View, and
 * dispose gives the figure back and drops the references. The figure and the shout outlive a
 * single show, so the next one first deals with what the last one left.
 */
#include "games/ui/window/HeroPanel.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/model/Sound.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/HeroFigure.h"
#include "games/ui/window/HeroWindowRules.h"
#include "games/ui/window/WindowParts.h"
#include "norva/core/Table.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::Value;

namespace {

constexpr double LINE_X = 60;
constexpr double LINE_W = 300;
constexpr double LINE_H = 28;
constexpr double INFO_X = 440;
constexpr double INFO_Y = 70;
constexpr double INFO_W = 490;
constexpr double INFO_H = 410;

// Passes one value on as a list of one. The list is never empty, so a text that is found goes
// through the formatter here even when it has no placeholder.
std::string text(const char* cls, int id, const Value& v)
{
    return heroWindows::textOf(cls, id, {v});
}

} // namespace

void HeroPanel::build(norva::DisplayObject& parent, const char* windowClass, bool withBar)
{
    // Only the pointer is kept, so the name must outlive the panel, as a string literal does.
    m_class = windowClass;
    panel = addPanel(parent, "PanelTowerBg", 0, 0, heroWindows::PANEL_W, heroWindows::PANEL_H);
    panel->setName("panelTower");

    // Added before componentAnim, which keeps the shadow beneath the figure.
    spriteShadow = cellPicture::sprite("frm_empty.png", 120, 36, FIGURE_X - 60, FIGURE_Y - 20);
    panel->addChild(spriteShadow);
    componentAnim = norva::Group::create();
    componentAnim->setPos(FIGURE_X, FIGURE_Y);
    panel->addChild(componentAnim);
    spritePro = cellPicture::sprite("frm_empty.png", 40, 40, FIGURE_X + 70, FIGURE_Y - 44);
    panel->addChild(spritePro);
    componentStar = norva::Group::create();
    panel->addChild(componentStar);

    auto plate = addPanel(*panel, "PanelTowerName", LINE_X, 268, LINE_W, 40);
    labelName = addLabel(*plate, "", 24, 0, 0, LINE_W, 40, "center", "center");
    labelName->setName("labelName");
    // The lines start at y 314, 342, 370 and 398; the last ends at 426, just above the experience
    // bar at 432.
    for (int i = 0; i < 4; ++i) {
        auto line = addLabel(*panel, "", 20, LINE_X, 314 + i * LINE_H, LINE_W, LINE_H, "left", "center");
        labelValues.push_back(line);
    }
    // Without the bar expBar stays null, and show tests for that before it sets a value.
    if (withBar) {
        expBar = cExpBar::create(Table::record({{"themeName", Value("ProgressBarExp")}}));
        panel->addChild(expBar);
        expBar->setSize(LINE_W, 24);
        expBar->setPos(LINE_X, 432);
        expBar->setValue(0, 0);
    }

    panelInfo = addPanel(*panel, "PanelTowerInfo", INFO_X, INFO_Y, INFO_W, INFO_H);
    labelDescTitle = addLabel(*panelInfo, heroWindows::textOf(m_class, 12), 22, 20, 8, 450, 30, "left", "center");
    labelDesc = addLabel(*panelInfo, "", 18, 20, 40, 450, 64, "left", "top");
    labelSkillTitle = addLabel(*panelInfo, heroWindows::textOf(m_class, 14), 22, 20, 108, 450, 30, "left", "center");
    skillIcon = cSkillIcon::create();
    panelInfo->addChild(skillIcon);
    skillIcon->setSize(cSkillIcon::SIZE, cSkillIcon::SIZE);
    skillIcon->setPos(20, 142);
    labelSkill = addLabel(*panelInfo, "", 18, 110, 142, 360, 80, "left", "top");
    labelCombinedTitle =
        addLabel(*panelInfo, heroWindows::textOf(m_class, 16), 22, 20, 230, 450, 30, "left", "center");
    // Three icons with their gaps take 3 x 130 + 2 x 12 = 414 of the 450 points.
    componentCombined = addComponent(*panelInfo, 20, 264, 450, COMBINATION_SIZE);

    buttonBack = norva::ButtonEx::create(Table::record({{"themeName", Value("ButtonBack")}}));
    panel->addChild(buttonBack);
    buttonBack->setName("buttonBack");
    buttonBack->setSize(80, 60);
    buttonBack->setPos(heroWindows::PANEL_W - 96, 8);
}

void HeroPanel::releaseFigure()
{
    heroFigure::giveBack(player);
}

void HeroPanel::show(const View& hero, const std::shared_ptr<norva::Layer>& layer, const OnCombination& onCombination)
{
    // There is no panel before build or after dispose, and the widgets used below exist only along
    // with it.
    if (!panel)
        return;
    releaseFigure();
    // No number is a state of its own. After sound set 5, a hero without a sound id stops the
    // shout and clears lastSoundId, so going back to 5 shouts again, while two heroes in a row
    // with set 5 shout once.
    const auto sound = componentKit::numberOf(hero.soundID);
    if (sound != lastSoundId) {
        if (shout)
            shout->stop();
        shout.reset();
        // Kept even when no shout can be played, so a set without a source is not looked up again
        // while it stays the current one.
        lastSoundId = sound;
        if (const auto src = heroWindows::shoutSource(hero.soundID); src && gSound()) {
            shout = gSound()->playSound(Value(*src));
            ++shoutsPlayed;
            // Scripts count the shouts by this line: one per new sound set.
            norva::Log::d("HeroPanel: shout of sound set", sound.value_or(0));
        }
    }
    player = hero.viewID.isNil() ? nullptr : heroFigure::takeByView(hero.viewID, componentAnim, layer);
    // The shadow shows only with a figure; without one the empty frame replaces the shadow of the
    // hero before.
    cellPicture::set(*spriteShadow, player ? "img_shadow.png" : "frm_empty.png", 120, 36);

    heroFigure::fillStars(*componentStar, hero.star, 24, 3);
    heroFigure::centreStars(*componentStar, LINE_X, 240, LINE_W);
    // A missing profession counts as 0 and blanks the picture, so the icon of the hero before does
    // not stay.
    const double pro = componentKit::numberOf(hero.profession).value_or(0);
    if (pro > 0)
        cellPicture::setFile(*spritePro, heroFigure::professionPicture(pro), 40, 40);
    else
        cellPicture::set(*spritePro, "frm_empty.png", 40, 40);

    labelName->setText(Value(text(m_class, 7, hero.name)));
    // The position picks the text: atk takes text 8, shotInterval 9, atkRange 10 and level 11. A
    // new order here needs the texts reordered too.
    const Value values[] = {hero.atk, hero.shotInterval, hero.atkRange, hero.level};
    for (int i = 0; i < 4; ++i)
        labelValues[static_cast<std::size_t>(i)]->setText(Value(text(m_class, 8 + i, values[i])));
    if (expBar)
        expBar->setValue(hero.exp, hero.nextExp);
    labelDesc->setText(Value(text(m_class, 13, hero.desc)));
    skillIcon->setIcon(hero.skillIcon.isString() ? hero.skillIcon.asString() : std::string());
    // Name and description are each formatted with text 15, then joined by a line break in the one
    // label.
    labelSkill->setText(Value(text(m_class, 15, hero.skillName) + "\n" + text(m_class, 15, hero.skillDesc)));
    fillCombinations(hero, onCombination);
}

void HeroPanel::fillCombinations(const View& hero, const OnCombination& onCombination)
{
    // The icons are also children of componentCombined, so clearing the vector alone would leave
    // the old row on screen.
    for (auto& icon : combinationIcons)
        icon->dispose();
    combinationIcons.clear();
    const heroWindows::CombinationRow row = heroWindows::combinationRow(hero.star, hero.group);
    labelCombinedTitle->setText(Value(heroWindows::textOf(m_class, row.titleText)));
    double x = 0;
    for (long long id : row.ids) {
        const Value groupRow = gfGetData(Value(DATA_KEY_TOWER_GROUP), Value(static_cast<double>(id)));
        auto icon = cSkillIcon::create();
        componentCombined->addChild(icon);
        icon->setName("combination_" + std::to_string(id));
        icon->setSize(COMBINATION_SIZE, COMBINATION_SIZE);
        icon->setPos(x, 0);
        // An id without a group row still gets its icon, with an empty picture name, and can still
        // be clicked.
        const norva::TablePtr& t = groupRow.asTable();
        icon->setIcon(t && t->get("icon").isString() ? t->get("icon").asString() : std::string());
        // A click comes after this call has returned, so the handler keeps copies of the star, the
        // id and the callback rather than references to the arguments.
        const Value star = hero.star;
        icon->setEventListener(norva::Component::EVENT_CLICK,
                               norva::EventCallback([onCombination, id, star](norva::Event&) {
                                   if (onCombination)
                                       onCombination(id, star);
                               }));
        combinationIcons.push_back(icon);
        x += COMBINATION_SIZE + COMBINATION_GAP;
    }
}

void HeroPanel::dispose()
{
    // Comes first, while componentAnim is still held: the pooled figure was taken into that group
    // and must leave it before the group goes.
    releaseFigure();
    combinationIcons.clear();
    shout.reset();
    panel.reset();
    buttonBack.reset();
    spriteShadow.reset();
    componentAnim.reset();
    spritePro.reset();
    componentStar.reset();
    labelName.reset();
    labelValues.clear();
    expBar.reset();
    panelInfo.reset();
    labelDescTitle.reset();
    labelDesc.reset();
    labelSkillTitle.reset();
    labelSkill.reset();
    labelCombinedTitle.reset();
    skillIcon.reset();
    componentCombined.reset();
}

} // namespace velkin
