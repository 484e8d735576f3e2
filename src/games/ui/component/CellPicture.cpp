/*
 * Sets a sprite's picture and records the skin name or path as the sprite's name in the same step.
 * Reading a picture back relies on that name, so changing the texture or name elsewhere makes it
 * stale.
 */
#include "games/ui/component/CellPicture.h"

#include "games/ui/component/ComponentKit.h"

namespace velkin::cellPicture {

void set(norva::Sprite& sprite, const std::string& skinName, double w, double h)
{
    componentKit::setSkinPicture(sprite, skinName, w, h);
    sprite.setName(skinName);
}

void setFile(norva::Sprite& sprite, const std::string& path, double w, double h)
{
    sprite.setTexture(path);
    sprite.setSize(w, h);
    sprite.setName(path);
}

std::shared_ptr<norva::Sprite> sprite(const std::string& skinName, double w, double h, double x, double y)
{
    auto s = componentKit::skinSprite(skinName, w, h, x, y);
    s->setName(skinName);
    return s;
}

std::string of(const norva::Sprite& sprite)
{
    return sprite.getName().value_or("");
}

} // namespace velkin::cellPicture
