/*
 * Holds what a prop draws with and answers hit tests against it. Setters store state that the
 * renderer reads later through the getters; only a changed priority is passed on, by marking the
 * layer's sort dirty. Hit tests take the deck's bounds for the current index and compare them in
 * model space.
 */
#include "platform/Prop.h"

#include "platform/Layer.h"

namespace plat {

Prop::~Prop()
{
    // A layer holds its props strongly, so a prop that goes away has left it already.
    m_layer = nullptr;
}

void Prop::setPriority(std::optional<int> p)
{
    if (p == m_priority)
        return;
    m_priority = p;
    if (m_layer)
        m_layer->markSortDirty();
}

void Prop::setTexture(std::shared_ptr<Texture> t)
{
    // A prop has a texture or a texture list, not both: setting either one drops the other, even
    // when the new one is null.
    m_texture = std::move(t);
    m_textureList.reset();
}

void Prop::setTextureList(std::shared_ptr<TextureList> l)
{
    m_textureList = std::move(l);
    m_texture.reset();
}

void Prop::reserveAttrs(std::size_t n)
{
    // Capped at the slots the array holds; values set earlier are forgotten.
    m_attrCount = static_cast<std::uint8_t>(std::min<std::size_t>(n, SHADER_ATTR_SLOTS));
    m_attrSet = 0;
    m_attrs.fill(0);
}

bool Prop::setShaderAttr(std::size_t i, double v)
{
    if (i < 1 || i > m_attrCount)
        return false;
    m_attrs[i - 1] = v;
    // Slot 3 sets bit 2 (mask 4), so a stored 0 still differs from an unset slot.
    m_attrSet = static_cast<std::uint8_t>(m_attrSet | (1u << (i - 1)));
    return true;
}

void Prop::setBlendMode(BlendFactor src, BlendFactor dst)
{
    // Starts from the blend already set, so an equation chosen earlier survives.
    Blend b = m_blend.value_or(Blend{});
    b.src = src;
    b.dst = dst;
    m_blend = b;
}

void Prop::setBlendEquation(BlendEquation eq)
{
    Blend b = m_blend.value_or(Blend{});
    b.equation = eq;
    m_blend = b;
}

std::optional<Bounds> Prop::getBounds() const
{
    if (!m_deck || m_index < 1)
        return std::nullopt;
    return m_deck->getBounds(m_index);
}

bool Prop::inside(double x, double y, double, double pad) const
{
    auto b = getBounds();
    if (!b)
        return false;
    double mx, my;
    if (!worldToModel(x, y, mx, my))
        return false;
    return mx >= b->xMin - pad && mx <= b->xMax + pad && my >= b->yMin - pad && my <= b->yMax + pad;
}

void Prop::setAttr(Attr attr, double value)
{
    if (attr == Attr::DeckIndex) {
        // Clamped before rounding so that the result fits an int; 2.5 becomes index 3.
        m_index = static_cast<int>(std::lround(std::clamp(value, -1e9, 1e9)));
        return;
    }
    Node::setAttr(attr, value);
}

double Prop::getAttr(Attr attr) const
{
    if (attr == Attr::DeckIndex)
        return m_index;
    return Node::getAttr(attr);
}

} // namespace plat
