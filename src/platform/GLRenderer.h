#pragma once

#include "platform/Batcher.h"
#include "platform/DrawList.h"
#include "platform/DrawListBuilder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

class Shader;
class Texture;

// The OpenGL 3.3 core back end. Each frame it builds the draw list from the render manager's
// table in the GPU form (clip-space positions, the lean vertex for its own one-texture program,
// quads drawn through one static index buffer), plans the draw calls (Batcher), streams both
// vertex streams as they are and draws. Textures are uploaded when first drawn (RGBA8, their filters; a texture whose upload
// fails keeps its object and draws as the 1 × 1 empty image); untextured draws use a white
// texture. GL objects of textures and shaders that went away, on any thread, are deleted on
// the main thread at the start of the next frame. A steady frame allocates nothing: the draw
// list, the plan and the buffers keep their capacity.
//
// Vertex attributes of every program: 0 position (clip space), 1 uv, 2 premultiplied colour,
// 3 texture-list slot, 4 to 7 the prop's shader attribute slots 1 to 4 (see Shader.h). The own
// one-texture program reads only 0 to 2, from the lean stream.
class GLRenderer {
public:
    static GLRenderer& get();

    // Makes this the window's renderer: its render hook, the texture handle releaser, the GL
    // shader back end, and the clean-up before the context goes. Safe to call again.
    void install();

    // Draws the render manager's table, laid out in w × h window pixels, into the current frame
    // buffer of targetW × targetH pixels (the viewport scales).
    void renderFrame(int w, int h, int targetW, int targetH);
    // Builds the table's frame and says whether it would draw anything other than the frame
    // drawn last (other vertices, draws, sizes, texture images or shader values). A changed
    // frame is kept, so the renderFrame that follows draws it without building it again; an
    // unchanged one only frees the GL objects that went away.
    bool frameChanged(int w, int h, int targetW, int targetH);
    // Draws a list already built in the GPU form for a w × h frame.
    void draw(const DrawList& list, int w, int h, int targetW, int targetH);
    // Frees every GL object this renderer made; called before the window's context goes.
    void shutdown();

    struct FrameStats {
        std::uint32_t items = 0;
        std::uint32_t batches = 0;
        std::uint32_t vertices = 0;
        std::uint32_t uploads = 0;
        std::uint32_t uploadFailures = 0;
        std::uint32_t deletions = 0;
    };
    const FrameStats& lastFrame() const { return m_stats; }
    const DrawList& drawList() const { return m_list; }
    const std::vector<Batch>& batches() const { return m_batches; }

    // The release queue (also used by the GL shader back end).
    void releaseTexture(unsigned handle);
    void releaseProgram(unsigned program);

private:
    GLRenderer() = default;
    bool ensureResources();
    void drainReleases();
    void upload(Texture& t);
    unsigned textureHandle(const Texture* t);
    void bindTexture(int unit, unsigned handle);
    void bindTextures(const Batch& b);
    void bindEmptyBeyond(const Batch& b, int bound);
    bool useShader(const Batch& b);
    void applyBlend(const Blend& blend);
    void applyScissor(const std::optional<PixelRect>& rect);
    void streamVertices(const DrawList& list);
    void ensureQuadIndices(std::size_t quads);
    void useStream(bool lean);
    // What the frame draws beyond its vertex streams and items: each item's texture images and
    // shader values, and the sizes it was drawn at.
    void signState(const DrawList& list, int w, int h, int targetW, int targetH,
                   std::vector<std::uint64_t>& out) const;

    // The frame drawn last; a frame being checked against it goes to m_next.
    DrawList m_list;
    DrawList m_next;
    std::vector<std::uint64_t> m_drawnState;
    std::vector<std::uint64_t> m_nextState;
    // m_list was built by frameChanged for these sizes and waits to be drawn.
    bool m_prepared = false;
    std::array<int, 4> m_preparedSize{};
    DrawListBuilder m_builder;
    std::vector<Batch> m_batches;
    std::vector<std::uint32_t> m_quadIndices;
    FrameStats m_stats;
    // Window pixels to target pixels, and the target's height, for scissor rectangles.
    double m_scissorScaleX = 1;
    double m_scissorScaleY = 1;
    int m_targetHeight = 0;

    bool m_ready = false;
    bool m_failed = false;
    bool m_installed = false;
    bool m_contextLive = false;
    // The full vertex stream and the lean one, each with its vertex array; both share the
    // static quad index buffer.
    unsigned m_vao = 0;
    unsigned m_vbo = 0;
    unsigned m_leanVao = 0;
    unsigned m_leanVbo = 0;
    unsigned m_ibo = 0;
    std::size_t m_vboBytes = 0;
    std::size_t m_leanVboBytes = 0;
    std::size_t m_quadCapacity = 0;
    unsigned m_currentVao = 0;
    struct OwnProgram {
        unsigned id = 0;
        int slotBase = -1;
        int slotCount = -1;
    };
    // One texture, then texture lists of up to 2, 4, 8 and 16 slots.
    std::array<OwnProgram, 5> m_programs{};
    unsigned m_white = 0;
    unsigned m_empty = 0;
    int m_maxTextureSize = 0;

    // Per-frame GL state, so unchanged state is not set again.
    std::array<unsigned, Batcher::MAX_TEXTURE_UNITS> m_bound{};
    unsigned m_currentProgram = 0;
    const Shader* m_currentShader = nullptr;
    std::optional<Blend> m_currentBlend;
    std::optional<PixelRect> m_currentScissor;
    bool m_scissorOn = false;

    std::mutex m_releaseMutex;
    std::vector<unsigned> m_deadTextures;
    std::vector<unsigned> m_deadPrograms;
    std::vector<unsigned> m_draining;
};

} // namespace plat
