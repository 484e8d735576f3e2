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
// table, plans the draw calls (Batcher), streams the vertices into one orphaned buffer and
// draws. Textures are uploaded when first drawn (RGBA8, their filters; a texture whose upload
// fails keeps its object and draws as the 1 × 1 empty image); untextured draws use a white
// texture. GL objects of textures and shaders that went away, on any thread, are deleted on
// the main thread at the start of the next frame. A steady frame allocates nothing: the draw
// list, the plan and the buffers keep their capacity.
//
// Vertex attributes of every program: 0 position (clip space), 1 uv, 2 premultiplied colour,
// 3 texture-list slot, 4 to 7 the prop's shader attribute slots 1 to 4 (see Shader.h).
class GLRenderer {
public:
    static GLRenderer& get();

    // Makes this the window's renderer: its render hook, the texture handle releaser, the GL
    // shader back end, and the clean-up before the context goes. Safe to call again.
    void install();

    // Draws the render manager's table into the current frame buffer (w × h pixels).
    void renderFrame(int w, int h);
    // Draws a list that is already built.
    void draw(const DrawList& list, int w, int h);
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
    void applyScissor(const std::optional<PixelRect>& rect, int h);
    void streamVertices(const DrawList& list, int w, int h);

    DrawList m_list;
    DrawListBuilder m_builder;
    std::vector<Batch> m_batches;
    std::vector<DrawVertex> m_staging;
    FrameStats m_stats;

    bool m_ready = false;
    bool m_failed = false;
    bool m_installed = false;
    bool m_contextLive = false;
    unsigned m_vao = 0;
    unsigned m_vbo = 0;
    unsigned m_ibo = 0;
    std::size_t m_vboBytes = 0;
    std::size_t m_iboBytes = 0;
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
