#pragma once

#include "platform/Affine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace plat {

class Layer;
class Object;
class Prop;
class Texture;
class TextureList;

enum class BlendFactor : std::uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};
enum class BlendEquation : std::uint8_t { Add, Subtract, ReverseSubtract };

// The blend of a draw; the default suits premultiplied colours.
struct Blend {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    BlendEquation equation = BlendEquation::Add;
    friend bool operator==(const Blend&, const Blend&) = default;
};

// The number of per-prop shader attribute slots carried on every vertex.
constexpr int SHADER_ATTR_SLOTS = 4;

// One vertex as the GPU takes it: window pixels (y down), texture coordinates, the
// premultiplied colour, the texture slot of a multi-texture draw and the prop's shader
// attribute values.
struct DrawVertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
    float slot;
    float attr[SHADER_ATTR_SLOTS];
};

// A screen rectangle in window pixels, y down.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// One drawn piece of one prop: a run of triangles (indices into the list's vertices) with the
// state it needs. Tests read these as data; the GL back end draws them, batching runs of equal
// state.
struct DrawItem {
    const Prop* prop = nullptr;
    const Layer* layer = nullptr;
    // The texture of a one-texture draw, or the list of a multi-texture draw (none for untextured).
    const Texture* texture = nullptr;
    const TextureList* textureList = nullptr;
    const Object* shader = nullptr;
    // A deck that draws without any texture (vector drawings, meshes).
    bool untextured = false;
    Blend blend;
    std::optional<PixelRect> scissor;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // The prop's world transform into window pixels, and its premultiplied colour.
    Affine transform;
    std::array<float, 4> color{1, 1, 1, 1};
    int deckIndex = 0;
};

// What the renderer draws for one frame: kept between frames so that a steady frame allocates
// nothing.
struct DrawList {
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawItem> items;
    std::uint32_t layersDrawn = 0;

    void clear()
    {
        vertices.clear();
        indices.clear();
        items.clear();
        layersDrawn = 0;
    }
};

// The state a deck emits with: where vertices go, the transform into window pixels and the
// colour and attributes every vertex carries.
struct EmitContext {
    DrawList* list = nullptr;
    Affine toWindow;
    std::array<std::uint8_t, 4> color{255, 255, 255, 255};
    std::array<float, 4> colorF{1, 1, 1, 1};
    float attr[SHADER_ATTR_SLOTS]{0, 0, 0, 0};
    // Whether the draw goes through a texture list (its own or its prop's): then every region
    // carries the list slot it names.
    bool slots = false;
    // The prop's own transform scale (used by stretch patches to keep borders at pixel size).
    double modelScaleX = 1;
    double modelScaleY = 1;
    // The window rectangle being drawn into (x0, y0, x1, y1): repeating grids fill it.
    std::array<double, 4> area{0, 0, 0, 0};

    // Appends a quad of model-space corners (x0,y0) (x1,y0) (x1,y1) (x0,y1) with texture
    // coordinates.
    void quad(double x0, double y0, double x1, double y1, float u0, float v0, float u1, float v1, float slot = 0);
    // A quad of four arbitrary corners (clockwise from the top-left) and texture coordinates.
    void quad4(const double (&xy)[8], const float (&uv)[8], float slot = 0);
    // A triangle with per-vertex straight colours (multiplied by the context colour).
    void triangle(const double (&xy)[6], const std::array<float, 4> (&colors)[3]);
    // The same in window pixels (for lines and points built on the screen).
    void windowTriangle(const double (&wxy)[6], const std::array<float, 4>& color);
    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(list->vertices.size()); }

    DrawVertex vertex(double mx, double my, float u, float v, float slot) const;
};

} // namespace plat
