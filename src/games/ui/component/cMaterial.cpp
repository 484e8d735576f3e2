/*
 * Shows one hero record as a material card and reports taps on it as a selection message.
 * setTowerInfo can be called again on the same card: it returns the old figure and clears the
 * stars before it fills in the new record. The upgrade type must be set earlier, because it is
 * read only while a record is being shown. Selection needs setCheckBox(true), which adds the box
 * and the click listeners; gestures are attached separately with setHammer. Card taps and box taps
 * meet in onTap, which posts the record with the box's state.
 */
#include "games/ui/component/cMaterial.h"

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/HeroFigure.h"
#include "norva/util/MsgManager.h"
#include "norva/util/PropertyUtil.h"

#include <cstdio>

namespace velkin {

using norva::Table;
using norva::Value;

namespace {
// Text ids given to componentKit::textWith together with the value to show: name, level and
// carried experience.
constexpr int TEXT_NAME = 19;
constexpr int TEXT_LEVEL = 11;
constexpr int TEXT_CARRY_EXP = 20;
} // namespace

const norva::PropertyTable& cMaterial::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        using C = cMaterial;
        t.on<C>("setTowerInfo", [](C& c, const norva::SetterArgs& a) { c.setTowerInfo(a.object<TowerItem>(0)); })
            .on<C>("setCheckBox", [](C& c, const norva::SetterArgs& a) { c.setCheckBox(a.flag(0)); })
            .on<C>("setSelect", [](C& c, const norva::SetterArgs& a) { c.setSelect(a.flag(0)); })
            .on<C>("setUpgradeType", [](C& c, const norva::SetterArgs& a) { c.setUpgradeType(a.number(0)); })
            .on<C>("offHammer", [](C& c, const norva::SetterArgs& a) { c.offHammer(a.optText(0).value_or("")); })
            .on<C>("dispose", [](C& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cMaterial::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelMaterial");
}

void cMaterial::createChildren()
{
    Panel::createChildren();
    setSize(W, H);
    componentAnim = norva::Group::create();
    componentAnim->setPos(ANCHOR_X, ANCHOR_Y);
    addChild(componentAnim);
    spriteBaseLoc = cellPicture::sprite("frm_empty.png", 100, 24, 10, 4);
    addChild(spriteBaseLoc);
    labelBaseLoc = norva::TextLabel::create();
    labelBaseLoc->setSize(100, 24);
    labelBaseLoc->setPos(10, 4);
    labelBaseLoc->setAlign("center", "center");
    addChild(labelBaseLoc);
    panelName = norva::Panel::create(Table::record({{"themeName", Value("PanelMaterialName")}}));
    panelName->setSize(122, 36);
    panelName->setPos(124, 8);
    panelName->setNeedClick(false);
    addChild(panelName);
    labelName = norva::TextLabel::create();
    labelName->setSize(122, 36);
    labelName->setAlign("center", "center");
    panelName->addChild(labelName);
    // The star group gets its position in setTowerInfo, once it has been filled.
    componentStar = norva::Group::create();
    addChild(componentStar);
    labelLevel = norva::TextLabel::create();
    labelLevel->setSize(190, 28);
    labelLevel->setPos(124, 68);
    addChild(labelLevel);
    labelExp = norva::TextLabel::create();
    labelExp->setSize(190, 28);
    labelExp->setPos(124, 92);
    addChild(labelExp);
}

void cMaterial::setTowerInfo(const TowerItemPtr& record)
{
    data = record;
    // Stopped first, so the figure isn't handed back while playing. Giving it back before
    // takeByView keeps the card to one borrowed figure.
    if (player)
        player->stop();
    heroFigure::giveBack(player);
    componentStar->removeChildren();
    if (!record) {
        cellPicture::set(*spriteBaseLoc, "frm_empty.png", 100, 24);
        labelBaseLoc->setText(Value(""));
        labelName->setText(Value(""));
        labelLevel->setText(Value(""));
        labelExp->setText(Value(""));
        return;
    }
    player = heroFigure::takeByView(record->viewID, componentAnim, getLayer());
    // A hero without a baseLoc gets an empty frame and no text. The cast drops a fraction, so 3
    // and 3.7 both read 3号位.
    if (const auto base = componentKit::numberOf(record->baseLoc)) {
        cellPicture::set(*spriteBaseLoc, "ico_baseloc.png", 100, 24);
        char text[64];
        std::snprintf(text, sizeof text, "<baseloc>%d号位</>", static_cast<int>(*base));
        labelBaseLoc->setText(Value(text));
    } else {
        cellPicture::set(*spriteBaseLoc, "frm_empty.png", 100, 24);
        labelBaseLoc->setText(Value(""));
    }
    heroFigure::fillStars(*componentStar, record->star, STAR_SIZE, 2);
    componentStar->setPos(124, 46);
    labelName->setText(Value(componentKit::textWith(TEXT_NAME, record->name)));
    labelLevel->setText(Value(componentKit::textWith(TEXT_LEVEL, record->level)));
    if (upgradeType == UPGRADE_TYPE_LEVEL)
        labelExp->setText(Value(componentKit::textWith(TEXT_CARRY_EXP, record->carryExp)));
    else if (upgradeType == UPGRADE_TYPE_SKILL)
        labelExp->setText(Value(componentKit::textWith(TEXT_CARRY_EXP, record->skill_carryExp)));
}

void cMaterial::setCheckBox(bool flag)
{
    // The box is only added here: false leaves an existing one in place, and a repeated true
    // returns before a second box and a second pair of listeners are made.
    if (!flag || checkBox)
        return;
    checkBox = norva::CheckBox::create();
    checkBox->setPos(W - norva::CheckBox::BOX_WIDTH - 4, 4);
    addChild(checkBox);
    // The listeners are registered on the card and on a box it owns, so they hold the card weakly
    // to avoid a cycle.
    std::weak_ptr<cMaterial> weak = std::static_pointer_cast<cMaterial>(shared_from_this());
    checkBox->setEventListener(EVENT_CLICK, [weak](norva::Event& e) {
        e.stop();
        if (auto self = weak.lock())
            self->onTap(true);
    });
    // A touch the box took is stopped there, so a tap on the box is never the card's too.
    setEventListener(EVENT_CLICK_NO_MOVE, [weak](norva::Event&) {
        // dispose clears checkBox and onTap uses it without a test, so its presence is checked
        // here.
        if (auto self = weak.lock(); self && self->checkBox)
            self->onTap(false);
    });
}

void cMaterial::onTap(bool onBox)
{
    componentKit::playClickSound();
    if (!m_cardEnabled) {
        checkBox->setChecked(false);
        return;
    }
    // A card tap flips the box here, while a tap on the box leaves its state as it stands. Tapping
    // an unchecked card therefore checks it and posts true.
    if (!onBox)
        checkBox->setChecked(!checkBox->isChecked());
    norva::MsgManager::get().postMsg(MSG_SELECT_ITEM, Value(data), Value(checkBox->isChecked()));
}

void cMaterial::setSelect(bool flag)
{
    if (checkBox)
        checkBox->setChecked(flag);
}

void cMaterial::setEnabled(bool flag)
{
    // The card's own flag: the widget stays enabled, so a greyed card still takes taps.
    m_cardEnabled = flag;
    // The tint doesn't touch the box: a checked one stays checked, and isChecked keeps returning
    // true until a tap or setSelect clears it.
    if (flag)
        setColor(1, 1, 1, 1);
    else
        setColor(0.5, 0.5, 0.5, 1);
}

void cMaterial::setHammer(const std::string& names, norva::EventCallback handler)
{
    // attachGestures and detachGestures work on the same two fields, hammer and hammerCallBack, so
    // nothing else should assign them.
    heroFigure::attachGestures(hammer, hammerCallBack, std::static_pointer_cast<norva::EventDispatcher>(shared_from_this()),
                               names, std::move(handler));
}

void cMaterial::offHammer(const std::string& names)
{
    heroFigure::detachGestures(hammer, hammerCallBack, names);
}

void cMaterial::dispose()
{
    if (isDisposed())
        return;
    // The figure goes back and the gestures are detached before the children are released. Once
    // checkBox is cleared, setSelect does nothing and isChecked returns false.
    if (player)
        player->stop();
    heroFigure::giveBack(player);
    offHammer("");
    data.reset();
    checkBox.reset();
    componentAnim.reset();
    componentStar.reset();
    spriteBaseLoc.reset();
    labelBaseLoc.reset();
    panelName.reset();
    labelName.reset();
    labelLevel.reset();
    labelExp.reset();
    Panel::dispose();
}

} // namespace velkin
