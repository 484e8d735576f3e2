/*
 * Shows a skill picture centred in a square panel. createChildren makes the sprite with the empty
 * picture, setIcon swaps its texture, and updateLayout centres it in the panel's current size.
 * Both setIcon and updateLayout do nothing to the sprite while it is null, as it is before
 * createChildren and after dispose.
 */
#include "games/ui/component/cSkillIcon.h"

#include "games/ui/component/ComponentKit.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

const norva::PropertyTable& cSkillIcon::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Panel::properties());
        t.on<cSkillIcon>("setIcon", [](cSkillIcon& s, const norva::SetterArgs& a) { s.setIcon(a.optText(0).value_or("")); })
            .on<cSkillIcon>("dispose", [](cSkillIcon& s, const norva::SetterArgs&) { s.dispose(); });
        return t;
    }();
    return table;
}

void cSkillIcon::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelSkillIconBg");
}

void cSkillIcon::createChildren()
{
    Panel::createChildren();
    spriteIcon = norva::Sprite::create(componentKit::skinFile("frm_empty.png"));
    addChild(spriteIcon);
    spriteIcon->setSize(ICON_SIZE, ICON_SIZE);
    setSize(SIZE, SIZE);
}

void cSkillIcon::updateLayout()
{
    Panel::updateLayout();
    // At the default size both offsets are (80 - 64) / 2 = 8.
    if (spriteIcon)
        spriteIcon->setPos((getStoredWidth() - ICON_SIZE) / 2, (getStoredHeight() - ICON_SIZE) / 2);
}

void cSkillIcon::setIcon(const std::string& path)
{
    if (!spriteIcon)
        return;
    spriteIcon->setTexture(path.empty() ? componentKit::skinFile("frm_empty.png") : path);
    // Set again so that a picture of another size still fills 64 by 64.
    spriteIcon->setSize(ICON_SIZE, ICON_SIZE);
}

void cSkillIcon::dispose()
{
    spriteIcon.reset();
    Panel::dispose();
}

} // namespace velkin
