#pragma once

#include "platform/Deck.h"
#include "platform/DrawList.h"
#include "platform/Node.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace plat {

class Layer;

// A node that draws a deck: the deck's index (from 1; 0 or less draws nothing), a priority, a
// texture or texture list of its own, a shader with per-prop attribute values, a blend and a
// scissor rectangle. It belongs to at most one layer.
class Prop : public Node {
public:
    static std::shared_ptr<Prop> create() { return std::make_shared<Prop>(); }
    ~Prop() override;
    std::string className() const override { return "Prop"; }

    void setDeck(std::shared_ptr<Deck> deck) { m_deck = std::move(deck); }
    const std::shared_ptr<Deck>& getDeck() const { return m_deck; }
    void setIndex(int index) { m_index = index; }
    int getIndex() const { return m_index; }

    // None counts as 0 in a layer's sort.
    void setPriority(std::optional<int> p);
    std::optional<int> getPriority() const { return m_priority; }

    void setTexture(std::shared_ptr<Texture> t);
    void setTextureList(std::shared_ptr<TextureList> l);
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    const std::shared_ptr<TextureList>& textureList() const { return m_textureList; }

    void setShader(std::shared_ptr<Object> shader) { m_shader = std::move(shader); }
    const std::shared_ptr<Object>& getShader() const { return m_shader; }
    // Per-prop values of the shader's attribute slots (from 1); unset slots take the shader's.
    void reserveAttrs(std::size_t n);
    bool setShaderAttr(std::size_t i, double v);
    std::optional<double> getShaderAttr(std::size_t i) const
    {
        if (i < 1 || i > m_attrCount || !(m_attrSet & (1u << (i - 1))))
            return std::nullopt;
        return m_attrs[i - 1];
    }
    std::size_t shaderAttrCount() const { return m_attrCount; }
    // Whether any slot has a value of the prop's own.
    bool hasShaderAttrs() const { return m_attrSet != 0; }

    void setBlendMode(BlendFactor src, BlendFactor dst);
    void setBlendEquation(BlendEquation eq);
    // Back to the default blend.
    void clearBlend() { m_blend.reset(); }
    const std::optional<Blend>& blend() const { return m_blend; }

    void setScissorRect(std::shared_ptr<ScissorRect> rect) { m_scissor = std::move(rect); }
    const std::shared_ptr<ScissorRect>& getScissorRect() const { return m_scissor; }

    // The deck's bounds for the current index, in the prop's own space.
    std::optional<Bounds> getBounds() const;
    // Whether a point of the layer's world space lies inside the bounds (grown by pad).
    bool inside(double x, double y, double z = 0, double pad = 0) const;

    Layer* layer() const { return m_layer; }
    std::uint64_t insertionOrder() const { return m_seq; }

    void setAttr(Attr attr, double value) override;
    double getAttr(Attr attr) const override;

private:
    friend class Layer;
    std::shared_ptr<Deck> m_deck;
    int m_index = 1;
    std::optional<int> m_priority;
    std::shared_ptr<Texture> m_texture;
    std::shared_ptr<TextureList> m_textureList;
    std::shared_ptr<Object> m_shader;
    std::array<double, SHADER_ATTR_SLOTS> m_attrs{};
    std::uint8_t m_attrCount = 0;
    // Bit i: slot i + 1 holds a value.
    std::uint8_t m_attrSet = 0;
    std::optional<Blend> m_blend;
    std::shared_ptr<ScissorRect> m_scissor;
    Layer* m_layer = nullptr;
    std::uint64_t m_seq = 0;
};

} // namespace plat
