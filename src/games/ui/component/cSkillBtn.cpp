/*
 * A skill button with a count badge and a selection mark, which reports its taps as messages.
 * setCount picks one of two badge looks and draws it through showBadge, setSelected attaches or
 * detaches the mark, and sendClick sends the id, the count and the button itself. The mark is an
 * animation held outside the button's children until it is selected, so dispose has to release it
 * by hand.
 */
#include "games/ui/component/cSkillBtn.h"

#include "games/globals/GameMessages.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/util/Logger.h"
#include "norva/util/MsgManager.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Table;
using norva::Value;

const norva::PropertyTable& cSkillBtn::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&ButtonEx::properties());
        using B = cSkillBtn;
        // A missing path reaches setIcon as an empty one, which leaves the icon unchanged.
        t.on<B>("setIcon", [](B& b, const norva::SetterArgs& a) { b.setIcon(a.optText(0).value_or("")); })
            .on<B>("setId", [](B& b, const norva::SetterArgs& a) { b.setId(a.number(0)); })
            .on<B>("setCount", [](B& b, const norva::SetterArgs& a) { b.setCount(a.optNumber(0)); })
            .on<B>("setSelected", [](B& b, const norva::SetterArgs& a) { b.setSelected(a.flag(0)); })
            .on<B>("setUID", [](B& b, const norva::SetterArgs& a) { b.setUID(a.optText(0)); })
            .on<B>("dispose", [](B& b, const norva::SetterArgs&) { b.dispose(); });
        return t;
    }();
    return table;
}

void cSkillBtn::initInternal()
{
    ButtonEx::initInternal();
    setThemeName("ButtonEmpty");
}

void cSkillBtn::createChildren()
{
    ButtonEx::createChildren();
    setSize(SIZE, SIZE);
    spriteIcon = norva::Sprite::create(componentKit::skinFile("frm_empty.png"));
    addChild(spriteIcon);
    spriteIcon->setSize(ICON_SIZE, ICON_SIZE);
    spriteIcon->setPos((SIZE - ICON_SIZE) / 2, (SIZE - ICON_SIZE) / 2);
    countNumBg = norva::Sprite::create(componentKit::skinFile(BADGE_COUNT));
    addChild(countNumBg);
    countNumBg->setSize(BADGE_SIZE, BADGE_SIZE);
    countNumBg->setPos(SIZE - BADGE_SIZE - 2, SIZE - BADGE_SIZE - 2);
    countNum = norva::TextLabel::create();
    addChild(countNum);
    // The label is 16 wider than the badge and starts 8 further left, so both share a centre and
    // longer counts have room.
    countNum->setSize(BADGE_SIZE + 16, BADGE_SIZE);
    countNum->setPos(SIZE - BADGE_SIZE - 10, SIZE - BADGE_SIZE - 2);
    countNum->setAlign("center", "center");
    // Drawn directly, because setCount(0) would show the buy badge and also store a count.
    showBadge(BADGE_COUNT, "0");
    // The mark is the button's own (not the pool's), kept for its whole life.
    selectMark = AniDriver::create();
    // A failed load is logged and the button works on without a mark; setSelected checks for the
    // player.
    if (!selectMark->load(Value(MARK_ANIM)))
        norva::Logger::error("cSkillBtn: no selection mark animation", MARK_ANIM);
    // The listener is stored in the button itself, so a strong pointer would keep the button
    // alive.
    std::weak_ptr<cSkillBtn> weak = std::static_pointer_cast<cSkillBtn>(shared_from_this());
    setEventListener(EVENT_CLICK, [weak](norva::Event&) {
        if (auto self = weak.lock())
            self->sendClick();
    });
}

void cSkillBtn::setIcon(const std::string& path)
{
    if (path.empty() || !spriteIcon)
        return;
    spriteIcon->setTexture(path);
    // Set again after the texture, so the icon keeps its box whatever the picture's size.
    spriteIcon->setSize(ICON_SIZE, ICON_SIZE);
}

void cSkillBtn::showBadge(const std::string& picture, const std::string& text)
{
    m_badge = picture;
    if (countNumBg) {
        countNumBg->setTexture(componentKit::skinFile(picture));
        countNumBg->setSize(BADGE_SIZE, BADGE_SIZE);
    }
    if (countNum)
        countNum->setText(Value("<skill_num>" + text + "</>"));
}

void cSkillBtn::setCount(std::optional<double> n)
{
    // A missing count is treated as 0. Zero and below show "+" on the buy badge, while 3 shows "3"
    // on the count badge; the number is stored unchanged either way, so a click can carry 0.
    const double c = n.value_or(0);
    count = c;
    if (c <= 0)
        showBadge(BADGE_BUY, "+");
    else
        showBadge(BADGE_COUNT, norva::toText(Value(c)));
}

const std::string& cSkillBtn::countText() const
{
    static const std::string none;
    return countNum ? countNum->getText() : none;
}

void cSkillBtn::setSelected(bool flag)
{
    // The flag is stored even when there is no mark to show.
    m_selected = flag;
    if (!selectMark || !selectMark->getRealPlayer())
        return;
    if (flag) {
        // Selecting a button that already carries the mark does nothing, so the running animation
        // does not start over. The layer is read here, at the time of selection, because it is the
        // button's current one that the mark needs.
        if (selectMark->getRealPlayer()->getParent().get() != this) {
            selectMark->setParent(std::static_pointer_cast<norva::DisplayObject>(shared_from_this()));
            selectMark->setLayer(getLayer());
            selectMark->setLoc(MARK_X, MARK_Y);
            selectMark->play();
        }
    } else {
        selectMark->stop();
        // The mark is detached but kept, so the next selection needs no new load.
        selectMark->setParent(nullptr);
    }
}

void cSkillBtn::sendClick()
{
    auto record = Table::record({{"name", Value(getName().value_or(""))},
                                 {"btn", Value(std::static_pointer_cast<cSkillBtn>(shared_from_this()))},
                                 {"id", Value(id)}});
    // The field is left out while no count has been set, which lets a receiver tell that from a
    // count of 0.
    if (count)
        record->set("count", Value(*count));
    norva::MsgManager::get().sendMsg(MSG_SKILL_CLICK, Value(record));
}

void cSkillBtn::dispose()
{
    if (isDisposed())
        return;
    // The mark leaves before the widget's disposal takes its children with it.
    if (selectMark) {
        // Stopped and taken off its parent and layer first, then disposed; the check above makes
        // this run once.
        selectMark->stop();
        selectMark->setParent(nullptr);
        selectMark->setLayer(nullptr);
        selectMark->dispose();
    }
    selectMark.reset();
    spriteIcon.reset();
    countNumBg.reset();
    countNum.reset();
    ButtonEx::dispose();
}

} // namespace velkin
