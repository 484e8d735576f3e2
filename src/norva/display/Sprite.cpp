/*
 * Gives a display object a single quad deck whose UV rectangle covers the whole texture. The
 * property table joins the base entries with the texture and size ones.
 */
#include "norva/display/Sprite.h"

#include "platform/Texture.h"

namespace norva {

std::shared_ptr<Sprite> Sprite::create(const std::string& texturePath)
{
    return make<Sprite>(Table::record({{"texture", texturePath}}));
}

const PropertyTable& Sprite::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&DisplayObject::properties());
        TextureDrawable::addProperties(t);
        Resizable::addProperties(t);
        return t;
    }();
    return table;
}

void Sprite::init(const Params& params)
{
    DisplayObject::init(nullptr);
    // The deck has to exist before copyParams, because a texture in the record is applied to it.
    m_deck = plat::QuadDeck::create();
    m_deck->setUVRect(0, 0, 1, 1);
    prop()->setDeck(m_deck);
    copyParams(params);
}

void Sprite::applyTexture(const std::shared_ptr<plat::Texture>& texture)
{
    m_deck->setTexture(texture);
}

} // namespace norva
