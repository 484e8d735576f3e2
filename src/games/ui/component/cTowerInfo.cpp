/*
 * Lays out a hero panel in two columns and fills its texts from a table. cTowerDisplay is the left
 * column and keeps its figure anchor in place whenever its layout is updated. cTowerInfo creates
 * it, puts sample texts and pictures in the right column, and setTowerUI replaces the texts and
 * the skill icon later; the head picture is not touched by it.
 */
#include "games/ui/component/cTowerInfo.h"

#include "games/ui/component/CellPicture.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Table;
using norva::Value;

const norva::PropertyTable& cTowerDisplay::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        using C = cTowerDisplay;
        t.on<C>("setScene", [](C& c, const norva::SetterArgs& a) { c.setScene(a.object<plat::Object>(0)); })
            .on<C>("setMsgId", [](C& c, const norva::SetterArgs& a) { c.setMsgId(a.value(0)); })
            .on<C>("dispose", [](C& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cTowerDisplay::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelInner2");
}

void cTowerDisplay::createChildren()
{
    Panel::createChildren();
    componentAnim = norva::Group::create();
    addChild(componentAnim);
}

void cTowerDisplay::updateLayout()
{
    Panel::updateLayout();
    // The anchor depends on the size, which the owner sets only after creation, so it is worked
    // out here and not in createChildren. At 256 x 400 it is (128, 100). The check covers a layout
    // pass that comes before the group exists or after dispose.
    if (componentAnim)
        componentAnim->setPos(getStoredWidth() / 2, getStoredHeight() / 2 - 100);
}

void cTowerDisplay::dispose()
{
    if (isDisposed())
        return;
    componentAnim.reset();
    scene.reset();
    Panel::dispose();
}

const norva::PropertyTable& cTowerInfo::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Component::properties());
        using C = cTowerInfo;
        t.on<C>("setTowerUI", [](C& c, const norva::SetterArgs& a) { c.setTowerUI(a.table(0)); })
            .on<C>("setScene", [](C& c, const norva::SetterArgs& a) { c.setScene(a.object<plat::Object>(0)); })
            .on<C>("setMsgId", [](C& c, const norva::SetterArgs& a) { c.setMsgId(a.value(0)); })
            .on<C>("onClickUpgradeLevel", [](C& c, const norva::SetterArgs&) { c.onClickUpgradeLevel(); })
            .on<C>("onClickUpgradeSkill", [](C& c, const norva::SetterArgs&) { c.onClickUpgradeSkill(); })
            .on<C>("dispose", [](C& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cTowerInfo::createChildren()
{
    Component::createChildren();
    setSize(W, H);
    // Two fifths of 640 is 256; everything in the right column is offset from it.
    const double left = W * 2 / 5;
    display = cTowerDisplay::create();
    display->setSize(left, H);
    addChild(display);
    spriteHead = norva::Sprite::create("games/r/ico/chr/1.png");
    spriteHead->setSize(64, 64);
    spriteHead->setPos(left + 16, 10);
    addChild(spriteHead);
    // Creates, places and adds one text. The widths passed below all end at x 630, a margin of 10:
    // the first is 346 + 284, the second 272 + 358, the third 340 + 290.
    const auto label = [&](double x, double y, double w, double h, const char* text) {
        auto l = norva::TextLabel::create();
        l->setSize(w, h);
        l->setPos(x, y);
        l->setText(Value(text));
        addChild(l);
        return l;
    };
    labelTower = label(left + 90, 10, W - left - 100, 64, "<black>英雄名称 ………</>");
    labelState = label(left + 16, 84, W - left - 26, 150, "<black>攻击力：100\n攻速：20\n范围：20码\n暴击：3000</>");
    spriteSkill = norva::Sprite::create(std::string("games/r/ui/skins/default/frm_empty.png"));
    spriteSkill->setSize(56, 56);
    spriteSkill->setPos(left + 16, 244);
    addChild(spriteSkill);
    labelSkill = label(left + 84, 244, W - left - 94, 60, "<black>技能描述</>");
    // Both buttons share the row from y 336 to 390. The first spans x 272 to 412 and the second
    // 432 to 572, so 20 units lie between them.
    const auto button = [&](double x, const char* text, void (cTowerInfo::*action)()) {
        auto b = norva::ButtonEx::create(Table::record({{"themeName", Value("Button5")}, {"text", Value(text)}}));
        b->setSize(140, 54);
        b->setPos(x, H - 64);
        // The panel owns the button and the button keeps this handler, so a strong pointer here
        // would form a cycle and the panel would never be freed. If the panel is gone at the
        // click, lock gives null and nothing runs.
        std::weak_ptr<cTowerInfo> weak = std::static_pointer_cast<cTowerInfo>(shared_from_this());
        b->setOnClick([weak, action](norva::Event&) {
            if (auto self = weak.lock())
                ((*self).*action)();
        });
        addChild(b);
        return b;
    };
    buttonLevel = button(left + 16, "等级提升", &cTowerInfo::onClickUpgradeLevel);
    buttonSkill = button(left + 176, "技能提升", &cTowerInfo::onClickUpgradeSkill);
}

// A null table leaves the panel as it is. In a given table a missing text clears its label, so
// {info} alone empties the state and skill texts.
void cTowerInfo::setTowerUI(const norva::TablePtr& ui)
{
    if (!ui)
        return;
    const auto text = [](const Value& v) { return Value(v.isNil() ? std::string() : norva::toText(v)); };
    labelTower->setText(text(ui->get("info")));
    labelState->setText(text(ui->get("state")));
    // Unlike the texts, a missing or non-string icon keeps the picture shown before.
    if (ui->get("skillIcon").isString()) {
        cellPicture::setFile(*spriteSkill, ui->get("skillIcon").asString(), 56, 56);
    }
    labelSkill->setText(text(ui->get("skillInfo")));
}

void cTowerInfo::dispose()
{
    if (isDisposed())
        return;
    // These drop the panel's own references; the base class dispose runs last.
    display.reset();
    spriteHead.reset();
    labelTower.reset();
    labelState.reset();
    spriteSkill.reset();
    labelSkill.reset();
    buttonLevel.reset();
    buttonSkill.reset();
    scene.reset();
    Component::dispose();
}

} // namespace velkin
