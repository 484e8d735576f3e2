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

// The vertex of the renderer's own one-texture program, the common draw: clip-space position,
// texture coordinates and the premultiplied colour, half the bytes of a DrawVertex.
struct LeanVertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
};
static_assert(sizeof(LeanVertex) == 20);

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
    // The item's vertices are LeanVertex (in the list's lean stream); only in the GPU form.
    bool lean = false;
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
//
// Two forms. The recording form (tests read it): positions in window pixels, every vertex a
// DrawVertex, explicit indices. The GPU form (`gpuForm`, what the GL back end streams as it is):
// positions in clip space, every primitive a quad of four vertices (a triangle repeats its last
// corner, so its second half has no area) whose indices are implied, quad k being
// 4k + {0, 1, 2, 0, 2, 3}; draws of the renderer's own one-texture program go to
// `leanVertices`, every other draw to `vertices`. An item's firstIndex and indexCount then
// count in the implied indices of its own stream.
struct DrawList {
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<LeanVertex> leanVertices;
    std::vector<DrawItem> items;
    std::uint32_t layersDrawn = 0;
    // Kept by clear(): the form is the owner's choice, not the frame's.
    bool gpuForm = false;

    void clear()
    {
        vertices.clear();
        indices.clear();
        leanVertices.clear();
        items.clear();
        layersDrawn = 0;
    }
    // Where the next primitive of a stream starts, in that stream's indices.
    std::uint32_t indexMark(bool lean) const
    {
        if (!gpuForm)
            return static_cast<std::uint32_t>(indices.size());
        const std::size_t n = lean ? leanVertices.size() : vertices.size();
        return static_cast<std::uint32_t>(n / 4 * 6);
    }
    // The vertex an index names (explicit or implied); nullptr out of range.
    const DrawVertex* vertexAt(std::uint32_t index) const
    {
        std::uint32_t v;
        if (gpuForm) {
            static constexpr std::uint32_t corner[6] = {0, 1, 2, 0, 2, 3};
            v = index / 6 * 4 + corner[index % 6];
        } else {
            if (index >= indices.size())
                return nullptr;
            v = indices[index];
        }
        return v < vertices.size() ? &vertices[v] : nullptr;
    }
};

// The quad a primitive of the GPU form is drawn with, for index buffers.
constexpr std::uint32_t QUAD_INDEX[6] = {0, 1, 2, 0, 2, 3};

// The state a deck emits with: where vertices go, the transform into window pixels and the
// colour and attributes every vertex carries.
struct EmitContext {
    DrawList* list = nullptr;
    Affine toWindow;
    // Where vertex positions go: window pixels in the recording form, clip space in the GPU
    // form (`fromWindow` after `toWindow`, made once per prop by `setTransform`).
    Affine toOutput;
    Affine fromWindow;
    // The draw goes to the list's lean stream (GPU form only).
    bool lean = false;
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
    // Sets the model-to-window transform (and from it the output one).
    void setTransform(const Affine& modelToWindow)
    {
        toWindow = modelToWindow;
        toOutput = fromWindow.after(modelToWindow);
    }
    std::uint32_t indexMark() const { return list->indexMark(lean); }

private:
    DrawVertex vertex(double ox, double oy, float u, float v, float slot) const;
    void emitTriangle(const DrawVertex (&corner)[3]);
};

} // namespace plat
