/*
 * Lays out a fixed 820 by 150 row and fills it with sample content. createChildren builds the
 * stars, labels, button, bar and reward and keeps a shared pointer to each; setData writes through
 * those pointers without a test, so it must run after the children exist and before dispose clears
 * them. The property table lets setData and dispose be called by name.
 */
#include "games/ui/component/cAchievement.h"

#include "games/globals/GameConst.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Table;
using norva::Value;

const norva::PropertyTable& cAchievement::properties()
{
    // Built once, on the first call, with Panel's table as its parent.
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        using C = cAchievement;
        t.on<C>("setData", [](C& c, const norva::SetterArgs& a) { c.setData(a.value(0)); })
            .on<C>("dispose", [](C& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cAchievement::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelInner5");
}

void cAchievement::createChildren()
{
    Panel::createChildren();
    setSize(W, H);
    // Star 3, 2 and 1 from the right, each overlapping the next by 35 points.
    const double sizes[3][2] = {{52, 50}, {68, 64}, {86, 82}};
    // Right edge of the last star: left margin 16 plus the three widths, less two overlaps of 35,
    // so 152.
    double right = 16 + 86 + 68 + 52 - 70;
    for (int i = 2; i >= 0; --i) {
        const double w = sizes[i][0], h = sizes[i][1];
        // Going right to left, each x follows from the star on its right: 152 - 86 = 66, then 101
        // - 68 = 33, then 68 - 52 = 16, back at the margin.
        const double x = right - w;
        spriteStars[static_cast<std::size_t>(i)] = cellPicture::sprite("ico_ach_star.png", w, h, x, (H - h) / 2);
        right = x + 35;
    }
    for (int i = 0; i < 3; ++i)
        addChild(spriteStars[static_cast<std::size_t>(i)]);
    labelTitle = norva::TextLabel::create();
    labelTitle->setSize(300, 44);
    labelTitle->setPos(200, 16);
    addChild(labelTitle);
    labelContent = norva::TextLabel::create();
    labelContent->setSize(300, 56);
    labelContent->setPos(200, 64);
    addChild(labelContent);
    buttonReceive = norva::ButtonEx::create(Table::record({{"themeName", Value("Button5")}}));
    buttonReceive->setSize(132, 55);
    buttonReceive->setPos(W - 148, 12);
    buttonReceive->setContentTexture(componentKit::skinFile("t_receive_bonus.png"));
    addChild(buttonReceive);
    expBar = cExpBar::create(Table::record({{"themeName", Value("ProgressBarExp")}}));
    expBar->setSize(280, 32);
    expBar->setPos(W - 300 - 150, 22);
    addChild(expBar);
    labelTip = norva::TextLabel::create();
    labelTip->setSize(90, 32);
    // Caption, coin and amount form one line: x runs from 530 to 620, 620 to 652, then 656 to 766.
    labelTip->setPos(W - 290, H - 44);
    addChild(labelTip);
    spriteGold = cellPicture::sprite("ico_gold.png", 32, 32, W - 200, H - 44);
    addChild(spriteGold);
    labelReward = componentKit::makeDigitLabel(NUM2_PNG, NUM2_CODES);
    labelReward->setSize(110, 32);
    labelReward->setPos(W - 164, H - 44);
    addChild(labelReward);
}

void cAchievement::setData(const Value&)
{
    // The colours are tints on one shared picture; all three are written, so a repeated call gives
    // the same look.
    spriteStars[0]->setColor(1, 1, 1, 1);
    spriteStars[1]->setColor(1, 1, 1, 1);
    spriteStars[2]->setColor(0.5, 0.5, 0.5, 1);
    labelTitle->setText(Value("<black>标题</>"));
    labelContent->setText(Value("<black>内容</>"));
    labelReward->setText(Value("999999999"));
    cellPicture::set(*spriteGold, "ico_gold.png", 32, 32);
    labelTip->setText(Value("<blue20>奖励：</>"));
    expBar->setValue(100, 200);
}

void cAchievement::dispose()
{
    // A repeated call stops here, before Panel::dispose would run a second time.
    if (isDisposed())
        return;
    for (auto& s : spriteStars)
        s.reset();
    labelTitle.reset();
    labelContent.reset();
    buttonReceive.reset();
    expBar.reset();
    labelReward.reset();
    spriteGold.reset();
    labelTip.reset();
    Panel::dispose();
}

} // namespace velkin
