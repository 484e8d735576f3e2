#include "games/ui/component/cStory.h"

#include "games/globals/GameConst.h"
#include "norva/util/PropertyUtil.h"

#include <algorithm>
#include <functional>

namespace velkin {

using norva::Table;
using norva::Value;

namespace {

// Where the parts of a side lie: the holder beside the picture box, the bubble's corner that
// touches the picture (inside the holder), and the speech text's top left (inside the holder).
// The right side mirrors the bubble about that corner.
struct Side {
    double scaleX;
    double holderX;
    double textX;
};
constexpr Side LEFT{1, cStory::BOX_SIZE, 36};
constexpr Side RIGHT{-1, 0, -cStory::BUBBLE_W + 20};
constexpr double TEXT_Y = 22;
constexpr double NAME_W = 166;
constexpr double NAME_H = 38;
constexpr double NAME_ABOVE_BOTTOM = 35;

const Side& sideOf(int dir)
{
    return dir == STORY_DIRECTION_RIGHT ? RIGHT : LEFT;
}

} // namespace

const norva::PropertyTable& cStory::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Component::properties());
        t.on<cStory>("setDirection", [](cStory& s, const norva::SetterArgs& a) {
            s.setDirection(static_cast<int>(a.number(0, STORY_DIRECTION_LEFT)));
        });
        return t;
    }();
    return table;
}

double cStory::bubbleScaleX() const
{
    return sideOf(dir).scaleX;
}

void cStory::setDirection(int side)
{
    if (boxHead)
        return;
    dir = side == STORY_DIRECTION_RIGHT ? STORY_DIRECTION_RIGHT : STORY_DIRECTION_LEFT;
    const Side& s = sideOf(dir);
    setSize(BOX_SIZE, BOX_SIZE);

    boxHead = norva::Group::create();
    addChild(boxHead);
    boxHead->setSize(BOX_SIZE, BOX_SIZE);
    spriteHead = norva::Sprite::create(std::string(PLACEHOLDER_HEAD));
    boxHead->addChild(spriteHead);
    spriteHead->setSize(HEAD_SIZE, HEAD_SIZE);
    // Standing on the bottom of the box, centred across it.
    spriteHead->setLoc(BOX_SIZE / 2, BOX_SIZE - HEAD_SIZE / 2);
    spriteHead->setScl(s.scaleX, 1);

    panelName = norva::Panel::create(Table::record({{"themeName", "PanelStoryName2"}}));
    boxHead->addChild(panelName);
    panelName->setSize(NAME_W, NAME_H);
    panelName->setPos((BOX_SIZE - NAME_W) / 2, BOX_SIZE - NAME_ABOVE_BOTTOM - NAME_H);
    labelName = norva::TextLabel::create();
    panelName->addChild(labelName);
    labelName->setSize(NAME_W, NAME_H);
    labelName->setPos(0, 0);
    labelName->setAlign("center", "center");

    holder = norva::Group::create();
    addChild(holder);
    holder->setLoc(s.holderX, 0);
    panelText = norva::Panel::create(Table::record({{"themeName", "PanelStoryText2"}}));
    holder->addChild(panelText);
    panelText->setSize(BUBBLE_W, BUBBLE_MIN_H);
    panelText->setPiv(0, 0);
    panelText->setLoc(0, 0);
    panelText->setScl(s.scaleX, 1);
    labelText = norva::TextLabel::create();
    holder->addChild(labelText);
    labelText->setWordBreak(plat::WordBreak::Char);
    labelText->setSize(TEXT_W, TEXT_H);
    labelText->setAlign("left", "top");
    labelText->setPos(s.textX, TEXT_Y);
    // A speaker only shows: a tap on its picture or its bubble goes through to the window's
    // panel behind, which moves the story on. Touches find the front-most prop and bubble only
    // to its parents, so a touchable part here would swallow the player's first tap.
    std::function<void(norva::DisplayObject&)> passTouches = [&](norva::DisplayObject& obj) {
        obj.setTouchEnabled(false);
        if (auto* group = dynamic_cast<norva::Group*>(&obj))
            for (const auto& child : group->getChildren())
                if (child)
                    passTouches(*child);
    };
    passTouches(*boxHead);
    passTouches(*holder);
}

void cStory::setHead(const std::string& picture, const std::string& name)
{
    if (!spriteHead)
        return;
    spriteHead->setTexture(picture);
    spriteHead->setSize(HEAD_SIZE, HEAD_SIZE);
    labelName->setText(Value(name));
}

void cStory::setText(const std::string& text)
{
    if (!labelText)
        return;
    labelText->setText(Value("<story>" + text + "</>"));
    labelText->fitHeight();
    // The text keeps its top left in the bubble whatever its fitted height.
    labelText->setPos(sideOf(dir).textX, TEXT_Y);
    const double h = labelText->getSize().second;
    panelText->setSize(BUBBLE_W, h < BUBBLE_MIN_H ? BUBBLE_MIN_H : h + BUBBLE_MARGIN);
    labelText->spool();
    panelText->setColor(1, 1, 1, 1);
    if (anim)
        anim->stop();
    auto grow = norva::Animation::create(std::static_pointer_cast<norva::DisplayObject>(panelText));
    grow->setScl(0, 0).seekScl(bubbleScaleX(), 1, 1, POP_SECONDS, plat::Ease::EaseIn);
    anim = norva::Animation::create(std::static_pointer_cast<norva::DisplayObject>(labelText));
    anim->setColor(0, 0, 0, 0).parallel({grow}).setColor(1, 1, 1, 1);
    anim->play();
}

void cStory::hideText()
{
    if (!labelText)
        return;
    labelText->setText(Value(""));
    labelText->setColor(0, 0, 0, 0);
    panelText->setColor(0, 0, 0, 0);
}

void cStory::stop()
{
    if (!labelText)
        return;
    labelText->stop();
    labelText->revealAll();
}

bool cStory::isBusy() const
{
    return labelText && labelText->isBusy();
}

bool cStory::isAnimRunning() const
{
    return anim && anim->isRunning();
}

void cStory::dispose()
{
    if (anim)
        anim->stop();
    anim.reset();
    norva::Component::dispose();
}

} // namespace velkin
