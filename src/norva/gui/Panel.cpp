/*
 * Creates a themed background and keeps it in step with the panel. createChildren builds it once,
 * updateDisplay applies the colour and skin styles again, and resizeHandler passes on the panel's
 * size. A theme without a usable background class leaves the panel with no background, which the
 * later steps tolerate.
 */
#include "norva/gui/Panel.h"

#include "norva/display/DisplayClass.h"
#include "norva/display/TextureDrawable.h"
#include "norva/gui/PanelGroupId.h"
#include "norva/util/Logger.h"

namespace norva {

void Panel::initInternal()
{
    Component::initInternal();
    setThemeName("Panel");
    setNeedClick(true);
}

void Panel::createChildren()
{
    Component::createChildren();
    auto cls = DisplayClass::fromValue(getStyle("backgroundSkinClass"));
    if (!cls) {
        Logger::error("Panel:createChildren, the theme", getThemeName(), "names no backgroundSkinClass!");
        return;
    }
    auto background = cls->create();
    if (auto* d = dynamic_cast<TextureDrawable*>(background.get())) {
        const Value skin = getStyle("backgroundSkin");
        const Value format = getStyle("backgroundSkinColorFormat");
        if (!skin.isNil())
            d->setTexture(skin, false,
                          format.isString() ? std::optional<std::string>(format.asString()) : std::nullopt);
    }
    // Set before the background is added, so that it never enters the panel's layout as an
    // included child.
    background->setIncludeLayout(false);
    setBackground(background);
    addChild(background);
}

void Panel::applySkin()
{
    const auto& background = getBackground();
    if (!background)
        return;
    // Without a colour table the background keeps the colour it has.
    const Value colour = getStyle("backgroundColor");
    if (const TablePtr& c = colour.asTable())
        background->setColor(c->at(1).asNumber(1), c->at(2).asNumber(1), c->at(3).asNumber(1),
                             c->at(4).asNumber(1));
    const Value skin = getStyle("backgroundSkin");
    const Value format = getStyle("backgroundSkinColorFormat");
    // Only texture drawables take a skin; a background of another class gets just the colour.
    if (auto* d = dynamic_cast<TextureDrawable*>(background.get()); d && !skin.isNil())
        d->setTexture(skin, false,
                      format.isString() ? std::optional<std::string>(format.asString()) : std::nullopt);
}

void Panel::updateDisplay()
{
    Component::updateDisplay();
    applySkin();
}

void Panel::resizeHandler(Event& e)
{
    Component::resizeHandler(e);
    // The cast gives null both for a missing background and for one that cannot be resized.
    if (auto* r = dynamic_cast<Resizable*>(getBackground().get()))
        r->setSize(getStoredWidth(), getStoredHeight());
}

std::optional<double> Panel::getPanelGroupId()
{
    // Ids follow the order of first requests, not of construction: the first panel asked may get
    // 10001, the next 10002, and each keeps its own.
    if (!m_panelGroupId)
        m_panelGroupId = panelGroupId::next();
    return m_panelGroupId;
}

} // namespace norva
