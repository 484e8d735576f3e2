/*
 * Flattens a tree of render tables into one list of draw items, in table order and then in each
 * layer's draw order. One EmitContext serves a whole layer: its window mapping is set up once, and
 * its per-prop fields are rewritten before each deck emits. An item's index range is whatever the
 * deck appended between two index marks, so the stream must be chosen before the first mark.
 */
#include "platform/DrawListBuilder.h"

#include "platform/Layer.h"
#include "platform/Shader.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Half away from zero, as lround rounds, without its call (once per prop and channel); NaN
// reads as 0.
std::uint8_t toByte(double v)
{
    // Negated so that NaN, which fails every comparison, also returns 0.
    if (!(v > 0))
        return 0;
    // Adding 0.5 and truncating rounds to nearest: 0.5 gives 128, and the cap at 1 gives 255.5,
    // cut to 255.
    return static_cast<std::uint8_t>(std::min(v, 1.0) * 255.0 + 0.5);
}

// Gives the pixel bounding box of the scissor rectangle, cut to the window. All four corners are
// transformed because under rotation any of them can be the extreme one. Edges round outwards, so
// 10.2 to 20.1 becomes 10 to 21, and a rectangle wholly outside the window ends up with no area.
std::optional<PixelRect> scissorRect(const ScissorRect& s, const Affine& layerToWindow, int w, int h)
{
    Affine m = layerToWindow.after(s.worldMatrix());
    auto r = s.getRect();
    double xs[4], ys[4];
    m.apply(r[0], r[1], xs[0], ys[0]);
    m.apply(r[2], r[1], xs[1], ys[1]);
    m.apply(r[2], r[3], xs[2], ys[2]);
    m.apply(r[0], r[3], xs[3], ys[3]);
    double x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
    double y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
    // Clamped while still a double, since converting an out-of-range value to int is undefined.
    // The window size must not be negative.
    auto clampX = [&](double v) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(w))); };
    auto clampY = [&](double v) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(h))); };
    PixelRect out{clampX(std::floor(x0)), clampY(std::floor(y0)), clampX(std::ceil(x1)), clampY(std::ceil(y1))};
    if (out.x1 < out.x0)
        out.x1 = out.x0;
    if (out.y1 < out.y0)
        out.y1 = out.y0;
    return out;
}

} // namespace

void DrawListBuilder::build(const RenderTable& table, DrawList& out, int w, int h)
{
    // Clears once here rather than in walk, which calls itself and would wipe the layers already
    // drawn.
    out.clear();
    walk(table, out, w, h);
}

void DrawListBuilder::walk(const RenderTable& table, DrawList& out, int w, int h)
{
    for (const RenderEntry& e : table) {
        if (e.nested) {
            walk(*e.nested, out, w, h);
            continue;
        }
        // Entries with no layer, or with one of another type, are passed over.
        if (auto* layer = dynamic_cast<const Layer*>(e.layer.get()))
            buildLayer(*layer, out, w, h);
    }
}

void DrawListBuilder::buildLayer(const Layer& layer, DrawList& out, int w, int h)
{
    if (!layer.worldVisible())
        return;
    ++out.layersDrawn;
    const Affine layerToWindow = layer.worldToWindow();
    const auto& layerColor = layer.worldColor();
    EmitContext ctx;
    ctx.list = &out;
    ctx.area = {0, 0, static_cast<double>(w), static_cast<double>(h)};
    // Maps pixels to clip space with y flipped: in an 800 by 600 window (0, 0) goes to (-1, 1) and
    // (800, 600) to (1, -1). The test keeps a zero size from dividing. It must precede
    // setTransform, which reads fromWindow.
    if (out.gpuForm && w > 0 && h > 0)
        ctx.fromWindow = Affine{2.0 / w, 0, 0, -2.0 / h, -1, 1};
    if (const auto& vp = layer.getViewport()) {
        auto r = vp->getRect();
        ctx.area = {r[0], r[1], r[2], r[3]};
    }
    for (const Prop* prop : layer.drawOrder()) {
        const Deck* deck = prop->getDeck().get();
        if (!deck || prop->getIndex() < 1 || !prop->worldVisible())
            continue;
        const auto& c = prop->worldColor();
        const double r = c[0] * layerColor[0], g = c[1] * layerColor[1], b = c[2] * layerColor[2],
                     a = c[3] * layerColor[3];
        // A fully transparent prop is dropped whatever its blend, and its deck's emit is not run.
        if (a <= 0)
            continue;
        out.items.emplace_back();
        // This reference lasts only until items grows, so nothing may be appended to items before
        // its last use below.
        DrawItem& item = out.items.back();
        item.prop = prop;
        item.layer = &layer;
        item.transform = layerToWindow.after(prop->worldMatrix());
        item.color = {static_cast<float>(r * a), static_cast<float>(g * a), static_cast<float>(b * a),
                      static_cast<float>(a)};
        item.deckIndex = prop->getIndex();
        item.untextured = deck->untextured();
        if (!item.untextured) {
            // Either one on the prop replaces both of the deck's, so a prop with just a texture
            // does not pick up the deck's texture list.
            if (prop->textureList() || prop->texture()) {
                item.textureList = prop->textureList().get();
                item.texture = prop->texture().get();
            } else {
                item.textureList = deck->textureList().get();
                item.texture = deck->texture().get();
            }
        }
        item.shader = prop->getShader().get();
        if (const auto& blend = prop->blend())
            item.blend = *blend;
        if (const auto& s = prop->getScissorRect())
            item.scissor = scissorRect(*s, layerToWindow, w, h);

        ctx.setTransform(item.transform);
        // Kept straight, unlike item.color and the bytes below, because triangles multiply by
        // their own vertex alpha before premultiplying.
        ctx.colorF = {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)};
        ctx.color = {toByte(r * a), toByte(g * a), toByte(b * a), toByte(a)};
        // Each slot: the prop's own value, else the shader's current value of that float
        // uniform (set by setUniforms or declared), else 0.
        const auto* shader = item.shader ? dynamic_cast<const Shader*>(item.shader) : nullptr;
        if (shader || prop->hasShaderAttrs()) {
            for (int i = 0; i < SHADER_ATTR_SLOTS; ++i) {
                if (auto own = prop->getShaderAttr(static_cast<std::size_t>(i) + 1))
                    ctx.attr[i] = static_cast<float>(*own);
                else
                    ctx.attr[i] = shader ? shader->attrDefault(i + 1).value_or(0.0f) : 0.0f;
            }
        } else {
            // The context still holds the previous prop's values, which would otherwise leak into
            // this one.
            std::fill(std::begin(ctx.attr), std::end(ctx.attr), 0.0f);
        }
        ctx.slots = item.textureList != nullptr;
        // The renderer's own one-texture program reads the lean vertex.
        ctx.lean = out.gpuForm && !shader && !item.textureList;
        // A lean vertex has no room for a slot or attributes, so a texture list or a Shader forces
        // the full one.
        item.lean = ctx.lean;
        if (prop->hasLinear()) {
            Affine own = prop->localMatrix();
            ctx.modelScaleX = own.scaleX();
            ctx.modelScaleY = own.scaleY();
        } else {
            auto s = prop->getScl();
            ctx.modelScaleX = s[0];
            ctx.modelScaleY = s[1];
        }
        // Both marks count in the stream ctx.lean selects. A quad adds 6 in either form; a
        // triangle adds 3 when recording and 6 in the GPU form.
        item.firstIndex = ctx.indexMark();
        deck->emit(ctx, prop->getIndex());
        item.indexCount = ctx.indexMark() - item.firstIndex;
        // The deck drew nothing, so the item added above is taken back and no empty draw remains.
        if (item.indexCount == 0)
            out.items.pop_back();
    }
}

} // namespace plat
