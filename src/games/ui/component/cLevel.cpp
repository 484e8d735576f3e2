/*
 * Turns the property calls of a level cell into its pictures and its number. The lock flag steers
 * the rest: setText and setBoss read it when they run, and touchUpHandler uses it to pick the path
 * of a tap. Setters record their values and then update a child only if it exists, because they
 * can run before createChildren or after dispose. updateLayout places the children from the stored
 * size, and updateDisplay brings the boss forward when a new active skin appears.
 */
#include "games/ui/component/cLevel.h"

#include "games/globals/GameConst.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/lang/string.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Value;

const norva::PropertyTable& cLevel::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&RadioButton::properties());
        t.on<cLevel>("setUnlock", [](cLevel& l, const norva::SetterArgs& a) { l.setUnlock(a.flag(0)); })
            .on<cLevel>("isUnlock", [](cLevel& l, const norva::SetterArgs&) { return Value(l.isUnlock()); })
            .on<cLevel>("setText", [](cLevel& l, const norva::SetterArgs& a) { l.setText(a.value(0)); })
            .on<cLevel>("setStar", [](cLevel& l, const norva::SetterArgs& a) { l.setStar(a.number(0)); })
            .on<cLevel>("setBoss", [](cLevel& l, const norva::SetterArgs& a) { l.setBoss(a.number(0)); })
            .on<cLevel>("setInfo", [](cLevel& l, const norva::SetterArgs& a) { l.setInfo(a.value(0)); })
            .on<cLevel>("dispose", [](cLevel& l, const norva::SetterArgs&) { l.dispose(); });
        return t;
    }();
    return table;
}

void cLevel::initInternal()
{
    RadioButton::initInternal();
    setThemeName("RadioButtonLevel");
}

void cLevel::createChildren()
{
    RadioButton::createChildren();
    setSize(SIZE, SIZE);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        stars[i] = componentKit::skinSprite(STAR_MISSING, STAR_SIZE, STAR_SIZE);
        addChild(stars[i]);
        m_starPictures[i] = STAR_MISSING;
    }
    number = componentKit::makeDigitLabel(NUM3_PNG, NUM3_CODES);
    addChild(number);
    number->setAlign("center", "center");
    boss = componentKit::skinSprite("frm_empty.png", BOSS_SIZE, BOSS_SIZE);
    addChild(boss);
    boss->setVisible(false);
    // Starts the cell locked, which also clears a text set before the children existed.
    setUnlock(false);
}

void cLevel::updateLayout()
{
    RadioButton::updateLayout();
    const double w = getStoredWidth(), h = getStoredHeight();
    // At a width of 100 the three 28-wide stars leave 16 over, so the row starts at 8 and the
    // stars stand at 8, 36 and 64.
    const double rowX = (w - 3 * STAR_SIZE) / 2;
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i])
            stars[i]->setPos(rowX + static_cast<double>(i) * STAR_SIZE, 4);
    if (number) {
        number->setSize(w, h);
        number->setPos(0, 0);
    }
    if (boss)
        boss->setPos((w - BOSS_SIZE) / 2, (h - BOSS_SIZE) / 2);
}

void cLevel::updateDisplay()
{
    RadioButton::updateDisplay();
    // The active look is made the first time the cell shows itself active; the boss goes in
    // front of it then.
    const auto& active = getActiveSkin();
    // Comparing the skin's address with the last one seen moves the boss once per skin object, not
    // on every display update.
    if (active && active.get() != m_activeSeen && boss) {
        m_activeSeen = active.get();
        boss->moveToFront();
    }
}

void cLevel::touchUpHandler(norva::Event& e)
{
    if (_unlock) {
        RadioButton::touchUpHandler(e);
        return;
    }
    // Calls Component's handler directly, because RadioButton's would select the cell; the press
    // end and the click are then done by hand.
    Component::touchUpHandler(e);
    if (!takeTouchUp(e))
        return;
    // Holds the cell until the handler returns, since doUpButton may lead to its disposal; a
    // disposed cell raises no click.
    auto keep = shared_from_this();
    doUpButton();
    if (!isDisposed())
        dispatchButtonEvent(EVENT_CLICK);
}

void cLevel::setUnlock(bool flag)
{
    // Must come first: backgroundPicture reads this flag for both textures below.
    _unlock = flag;
    setNormalTexture(componentKit::skinFile(backgroundPicture()));
    setSelectedTexture(componentKit::skinFile(backgroundPicture()));
    if (!flag) {
        if (isActived())
            setActived(false);
        m_text.clear();
        if (number)
            number->setText(Value(""));
    }
    // A cell that was locked when setBoss last ran has no boss picture, so unlocking alone shows
    // none.
    if (boss)
        boss->setVisible(flag && !m_bossPicture.empty());
}

void cLevel::setText(const Value& text)
{
    // While locked the text is dropped, not kept for later, so unlocking shows no number until
    // setText runs again.
    m_text = _unlock ? norva::toText(text) : std::string();
    if (number)
        number->setText(Value(m_text));
}

std::string cLevel::numberText() const
{
    return number ? number->getText() : std::string();
}

void cLevel::setStar(double n)
{
    star = n;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        // Star i is earned when its 1-based place is at most n: 2 gives earned, earned, missing; 0
        // gives none, and anything above 3 gives all three.
        m_starPictures[i] = static_cast<double>(i + 1) <= n ? STAR_EARNED : STAR_MISSING;
        if (stars[i])
            componentKit::setSkinPicture(*stars[i], m_starPictures[i], STAR_SIZE, STAR_SIZE);
    }
}

void cLevel::setBoss(double n)
{
    m_boss = n;
    m_bossPicture.clear();
    // With 3 on an unlocked cell the name is ico_boss3_unlock.png. With 0, a locked cell or a
    // failed format it stays empty, and the sprite is hidden below.
    if (n != 0 && _unlock)
        m_bossPicture = norva::lstring::format("ico_boss%d_unlock.png", {Value(n)}).value_or("");
    if (!boss)
        return;
    if (!m_bossPicture.empty())
        componentKit::setSkinPicture(*boss, m_bossPicture, BOSS_SIZE, BOSS_SIZE);
    boss->setVisible(!m_bossPicture.empty());
}

void cLevel::dispose()
{
    if (isDisposed())
        return;
    // Emptied before the base is disposed; later setText, setStar or setBoss calls then find no
    // child and only record their values.
    stars = {};
    number.reset();
    boss.reset();
    info = Value();
    RadioButton::dispose();
}

} // namespace velkin
