/*
 * Draws a frame's list of quads with OpenGL 3.3 and tells the window whether a frame differs from
 * the last one drawn. Window hooks drive it: frameChanged builds a draw list and compares it,
 * renderFrame draws that list or builds a fresh one, and shutdown gives the GL objects back.
 * Within draw, the list becomes batches, vertices go to two streams sharing one index buffer, and
 * each batch then sets textures, program, blend and scissor. The m_current and m_bound members
 * mirror GL state so that repeated settings cost nothing, which is why code that changes GL state
 * must update them too. Textures and programs released elsewhere wait in locked queues until the
 * renderer deletes them.
 */
#include "platform/GLRenderer.h"

#include "platform/Log.h"
#include "platform/RenderTable.h"
#include "platform/Shader.h"
#include "platform/Texture.h"
#include "platform/Window.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <epoxy/gl.h>
#include <string>

namespace plat {

namespace {

// The renderer's own programs. One texture: the texel times the vertex colour. A texture list:
// each vertex picks one of `units` samplers by its slot; GLSL 3.30 indexes sampler arrays by
// constants only, hence the switch, and one program per power of two of units, since every
// case costs where shaders run on the CPU. textureLod keeps the samples out of derivative
// rules inside the branches (textures have no mipmaps).
const char* const SINGLE_VERTEX = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
out vec2 vUV;
out vec4 vColor;
void main()
{
    gl_Position = position;
    vUV = uv;
    vColor = color;
}
)";

// The sampler is an array of one so that ensureResources can set "uTex" the same way here as for
// the texture-list programs.
const char* const SINGLE_FRAGMENT = R"(#version 330 core
uniform sampler2D uTex[1];
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main()
{
    fragColor = texture(uTex[0], vUV) * vColor;
}
)";

// Slot numbers start at 1, and a slot of 0 counts as 1. Subtracting uSlotBase gives the texture
// unit: with a base of 17, slot 18 reads unit 1, the unit bindTextures gave that slot. The value
// is flat because GLSL does not interpolate integers.
const char* const MULTI_VERTEX = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in float slot;
uniform int uSlotBase;
out vec2 vUV;
out vec4 vColor;
flat out int vUnit;
void main()
{
    gl_Position = position;
    vUV = uv;
    vColor = color;
    vUnit = max(int(slot + 0.5), 1) - uSlotBase;
}
)";

// Writes one switch case per unit, so 2 units give cases 0 and 1. The range test in main compares
// with uSlotCount, not with the unit count, so the batch's slot count must not exceed the units of
// the program chosen for it; variantFor sees to that up to 16.
std::string multiFragment(int units)
{
    std::string s = "#version 330 core\nuniform sampler2D uTex[" + std::to_string(units) +
                    "];\nuniform int uSlotCount;\nin vec2 vUV;\nin vec4 vColor;\nflat in int vUnit;\n"
                    "out vec4 fragColor;\nvec4 texel(int unit)\n{\n    switch (unit) {\n";
    for (int i = 0; i < units; ++i)
        s += "    case " + std::to_string(i) + ": return textureLod(uTex[" + std::to_string(i) +
             "], vUV, 0.0);\n";
    s += "    }\n    return vec4(0.0);\n}\nvoid main()\n{\n"
         "    // A slot outside the list, or an empty one, shows nothing.\n"
         "    vec4 c = vUnit < 0 || vUnit >= uSlotCount ? vec4(0.0) : texel(vUnit);\n"
         "    fragColor = c * vColor;\n}\n";
    return s;
}

// Variant 0 draws one texture; variant v > 0 up to 2^v list slots.
constexpr int PROGRAM_VARIANTS = 5;
// Five variants end at 1 << 4 = 16 units. Changing either constant alone would leave full batches
// without a program large enough, or build one that no batch can need.
static_assert(1 << (PROGRAM_VARIANTS - 1) == Batcher::MAX_TEXTURE_UNITS);

// Picks the smallest program with room for the batch's slots. A slotCount of 5 passes 2 and 4 and
// stops at v = 3, which has 8 units; a list with a single slot still takes v = 1, since variant 0
// ignores the vertex slot.
int variantFor(const Batch& b)
{
    if (!b.textureList)
        return 0;
    int v = 1;
    while ((1 << v) < b.slotCount && v < PROGRAM_VARIANTS - 1)
        ++v;
    return v;
}

// Reads the driver's message for a shader or a program, which GL asks for through different calls.
std::string infoLog(GLuint object, bool program)
{
    GLint len = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the terminating zero, so 1 also means an empty log.
    if (len <= 1)
        return "(the driver gave no info log)";
    std::string text(static_cast<std::size_t>(len), '\0');
    GLsizei got = 0;
    if (program)
        glGetProgramInfoLog(object, len, &got, text.data());
    else
        glGetShaderInfoLog(object, len, &got, text.data());
    // The count GL wrote leaves out the terminator, so this cuts the buffer to the real text
    // before trailing newlines go.
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0'))
        text.pop_back();
    return text;
}

// Returns the shader object, or 0 with the reason in `log`. A stage that fails is deleted here, so
// the caller has nothing to clean up for it.
GLuint compileStage(GLenum stage, const std::string& source, std::string& log)
{
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + infoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Used for a first link and for a relink. Attribute locations take effect at the next link, so
// they are bound before glLinkProgram. On failure the program is left for the caller, as a
// relinked one belongs to its shader.
bool linkWith(GLuint program, const std::vector<std::pair<std::string, int>>& attributes, std::string& log)
{
    for (const auto& [name, location] : attributes)
        if (!name.empty())
            glBindAttribLocation(program, static_cast<GLuint>(location), name.c_str());
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = "link: " + infoLog(program, true);
        return false;
    }
    return true;
}

// Returns a linked program that the caller owns, or 0 with `log` filled and every object made on
// the way deleted.
GLuint buildProgram(const std::string& vertex, const std::string& fragment,
                    const std::vector<std::pair<std::string, int>>& attributes, std::string& log)
{
    GLuint vs = compileStage(GL_VERTEX_SHADER, vertex, log);
    if (!vs)
        return 0;
    GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Flagged for deletion now; they live as long as they stay attached, so a relink can
    // still use them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!linkWith(p, attributes, log)) {
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Gives Shader objects their GL calls without their knowing the renderer. Building and relinking
// happen at once and so need a current context, while release goes through the renderer's queue
// and can be called without one.
class GLShaderBackend : public ShaderBackend {
public:
    bool programmable() const override { return Window::get().isOpen() && Window::get().hasGL33(); }
    unsigned build(const ShaderProgramDesc& d, std::string& log) override
    {
        return buildProgram(d.vertex, d.fragment, d.attributes, log);
    }
    bool relink(unsigned program, const ShaderProgramDesc& d, std::string& log) override
    {
        return linkWith(program, d.attributes, log);
    }
    int uniformLocation(unsigned program, const std::string& name) override
    {
        return glGetUniformLocation(program, name.c_str());
    }
    void release(unsigned program) override { GLRenderer::get().releaseProgram(program); }
};

// The switch has no default, so a compiler can warn when a new factor is not handled. The return
// after it covers values outside the enum.
GLenum glFactor(BlendFactor f)
{
    switch (f) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstColor:
        return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::DstAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

GLenum glEquation(BlendEquation e)
{
    switch (e) {
    case BlendEquation::Add:
        return GL_FUNC_ADD;
    case BlendEquation::Subtract:
        return GL_FUNC_SUBTRACT;
    case BlendEquation::ReverseSubtract:
        return GL_FUNC_REVERSE_SUBTRACT;
    }
    return GL_FUNC_ADD;
}

// Makes a one-pixel texture and leaves it bound on the active unit, outside the m_bound cache, so
// the caller has to reset that cache.
GLuint solidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    const std::uint8_t px[4] = {r, g, b, a};
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The default minifying filter expects mipmaps; without this setting the texture would be
    // incomplete and would not show its colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return t;
}

GLint glFilter(TextureFilter f)
{
    return f == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
}

// The draw list refers to live objects read-only; only the renderer updates their GPU side.
template <class T> T& gpuSide(const T& object)
{
    // Writing through the result is defined only while the object itself was not created const.
    return const_cast<T&>(object);
}

} // namespace

GLRenderer& GLRenderer::get()
{
    // Never destroyed: textures held by other singletons may still hand back their handles
    // while the process exits.
    static GLRenderer* r = new GLRenderer;
    return *r;
}

// The window hooks are set again on each call, but the texture releaser and shader backend just
// once. The hooks look the renderer up through get() instead of capturing it.
void GLRenderer::install()
{
    Window& w = Window::get();
    w.setRenderHook([](int width, int height, int targetW, int targetH) {
        GLRenderer::get().renderFrame(width, height, targetW, targetH);
    });
    w.setChangeHook([](int width, int height, int targetW, int targetH) {
        return GLRenderer::get().frameChanged(width, height, targetW, targetH);
    });
    w.setCloseHook([] { GLRenderer::get().shutdown(); });
    if (m_installed)
        return;
    m_installed = true;
    m_deadTextures.reserve(256);
    m_deadPrograms.reserve(16);
    m_draining.reserve(256);
    Texture::setHandleReleaser([](unsigned handle) { GLRenderer::get().releaseTexture(handle); });
    setShaderBackend(std::make_shared<GLShaderBackend>());
}

// Queues the handle instead of deleting it, since the caller may be on a thread or at a moment
// without the GL context. When no context is live the handle is dropped: it went with its context,
// and its number could name something else in the next one.
void GLRenderer::releaseTexture(unsigned handle)
{
    std::lock_guard<std::mutex> lock(m_releaseMutex);
    if (m_contextLive && handle)
        m_deadTextures.push_back(handle);
}

void GLRenderer::releaseProgram(unsigned program)
{
    std::lock_guard<std::mutex> lock(m_releaseMutex);
    if (m_contextLive && program)
        m_deadPrograms.push_back(program);
}

// Deletes what the queues hold; needs the context current. Each queue is swapped out under the
// lock and worked on after it, so a releasing thread does not wait for GL. m_draining is empty at
// each swap, so the queue gets back an empty vector with its storage.
void GLRenderer::drainReleases()
{
    {
        std::lock_guard<std::mutex> lock(m_releaseMutex);
        m_draining.swap(m_deadTextures);
    }
    if (!m_draining.empty()) {
        // GL unbinds a texture it deletes, and the cache has to follow. Otherwise a new texture
        // given the same number would look already bound, and its draw would sample nothing.
        for (unsigned& h : m_bound)
            if (std::find(m_draining.begin(), m_draining.end(), h) != m_draining.end())
                h = 0;
        glDeleteTextures(static_cast<GLsizei>(m_draining.size()), m_draining.data());
        m_stats.deletions += static_cast<std::uint32_t>(m_draining.size());
        m_draining.clear();
    }
    {
        std::lock_guard<std::mutex> lock(m_releaseMutex);
        m_draining.swap(m_deadPrograms);
    }
    for (unsigned p : m_draining) {
        // GL puts off deleting a program that is in use, so it is taken out of use first and the
        // cached number cleared.
        if (p == m_currentProgram) {
            glUseProgram(0);
            m_currentProgram = 0;
        }
        glDeleteProgram(p);
        ++m_stats.deletions;
    }
    m_draining.clear();
}

// Makes the programs, buffers and fixed textures on the first draw, when a context is sure to be
// needed. A failure is remembered, so it is logged once and not tried again until shutdown clears
// the flag.
bool GLRenderer::ensureResources()
{
    if (m_ready)
        return true;
    if (m_failed)
        return false;
    for (int v = 0; v < PROGRAM_VARIANTS; ++v) {
        // The variants get 1, 2, 4, 8 and 16 units.
        const int units = v == 0 ? 1 : 1 << v;
        std::string log;
        GLuint p = v == 0 ? buildProgram(SINGLE_VERTEX, SINGLE_FRAGMENT, {}, log)
                          : buildProgram(MULTI_VERTEX, multiFragment(units), {}, log);
        if (!p) {
            logError("renderer: a built-in program could not be built: " + log);
            // The programs come first in this function, so on failure the earlier variants are all
            // there is to undo.
            for (OwnProgram& done : m_programs)
                if (done.id)
                    glDeleteProgram(done.id);
            m_programs = {};
            m_failed = true;
            return false;
        }
        // Uniforms are set on the program in use. Element i of uTex reads unit i for good, so
        // later draws change just the slot base and count.
        glUseProgram(p);
        GLint unitIndex[Batcher::MAX_TEXTURE_UNITS];
        for (int i = 0; i < units; ++i)
            unitIndex[i] = i;
        glUniform1iv(glGetUniformLocation(p, "uTex"), units, unitIndex);
        // Variant 0 has neither slot uniform, so its locations are -1; useShader tests for that.
        m_programs[v] = {p, glGetUniformLocation(p, "uSlotBase"), glGetUniformLocation(p, "uSlotCount")};
    }

    glGenBuffers(1, &m_ibo);
    // With a buffer bound, GL takes the attribute "pointer" as a byte offset into it.
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };

    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    // Each attribute remembers the array buffer bound when its pointer is set, and the vertex
    // array keeps the element buffer. Both must therefore be bound before the calls below, for
    // this vertex array and again for the lean one.
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    const GLsizei stride = sizeof(DrawVertex);
    glEnableVertexAttribArray(POSITION_LOCATION);
    // Two floats feed a vec4; GL fills in z = 0 and w = 1.
    glVertexAttribPointer(POSITION_LOCATION, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawVertex, x)));
    glEnableVertexAttribArray(UV_LOCATION);
    glVertexAttribPointer(UV_LOCATION, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawVertex, u)));
    glEnableVertexAttribArray(COLOR_LOCATION);
    // Normalized bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(COLOR_LOCATION, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(DrawVertex, r)));
    glEnableVertexAttribArray(SLOT_LOCATION);
    glVertexAttribPointer(SLOT_LOCATION, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawVertex, slot)));
    for (int i = 0; i < SHADER_ATTR_SLOTS; ++i) {
        glEnableVertexAttribArray(FLOAT_ATTR_LOCATION + i);
        glVertexAttribPointer(FLOAT_ATTR_LOCATION + i, 1, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(DrawVertex, attr) + sizeof(float) * i));
    }

    // The lean layout carries position, uv and colour only. Slot and the float attributes stay
    // disabled here, so a shader that reads them gets GL's constant value, not vertex data.
    glGenVertexArrays(1, &m_leanVao);
    glBindVertexArray(m_leanVao);
    glGenBuffers(1, &m_leanVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_leanVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    const GLsizei leanStride = sizeof(LeanVertex);
    glEnableVertexAttribArray(POSITION_LOCATION);
    glVertexAttribPointer(POSITION_LOCATION, 2, GL_FLOAT, GL_FALSE, leanStride, at(offsetof(LeanVertex, x)));
    glEnableVertexAttribArray(UV_LOCATION);
    glVertexAttribPointer(UV_LOCATION, 2, GL_FLOAT, GL_FALSE, leanStride, at(offsetof(LeanVertex, u)));
    glEnableVertexAttribArray(COLOR_LOCATION);
    glVertexAttribPointer(COLOR_LOCATION, 4, GL_UNSIGNED_BYTE, GL_TRUE, leanStride,
                          at(offsetof(LeanVertex, r)));
    glBindVertexArray(0);
    m_currentVao = 0;

    m_white = solidTexture(255, 255, 255, 255);
    m_empty = solidTexture(0, 0, 0, 0);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    // solidTexture bound textures behind the cache's back, and the loop above changed the program,
    // so the mirrors start afresh.
    m_bound.fill(0);
    m_currentProgram = 0;
    m_currentShader = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_releaseMutex);
        // Releases count from here on. The lock is needed because releasing threads read this
        // flag, and textures are uploaded only after this function has succeeded.
        m_contextLive = true;
    }
    m_ready = true;
    return true;
}

// Frees everything while the context is still current and returns the renderer to its unbuilt
// state, so a later window builds it again. Calling it twice, or before anything was drawn, does
// nothing.
void GLRenderer::shutdown()
{
    {
        std::lock_guard<std::mutex> lock(m_releaseMutex);
        if (!m_ready && !m_contextLive)
            return;
    }
    drainReleases();
    {
        std::lock_guard<std::mutex> lock(m_releaseMutex);
        // From here releases are ignored. Handles queued since the drain are dropped too, as the
        // context is going away.
        m_contextLive = false;
        m_deadTextures.clear();
        m_deadPrograms.clear();
    }
    if (m_ready) {
        glUseProgram(0);
        glBindVertexArray(0);
        for (OwnProgram& p : m_programs)
            glDeleteProgram(p.id);
        m_programs = {};
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_leanVbo);
        glDeleteBuffers(1, &m_ibo);
        glDeleteVertexArrays(1, &m_vao);
        glDeleteVertexArrays(1, &m_leanVao);
        glDeleteTextures(1, &m_white);
        glDeleteTextures(1, &m_empty);
    }
    m_vao = m_vbo = m_leanVao = m_leanVbo = m_ibo = m_white = m_empty = 0;
    // With the capacities at 0, the next context's first frame allocates its vertex stores and
    // index buffer again; a stale capacity would make fillStream write into a buffer with no
    // storage.
    m_vboBytes = m_leanVboBytes = m_quadCapacity = 0;
    m_currentVao = 0;
    m_ready = false;
    m_failed = false;
    m_currentBlend.reset();
    m_currentScissor.reset();
    m_scissorOn = false;
}

void GLRenderer::renderFrame(int w, int h, int targetW, int targetH)
{
    // The list frameChanged built serves one draw, and only at the very sizes it was built for;
    // otherwise the frame is built here.
    const bool prepared = m_prepared && m_preparedSize == std::array<int, 4>{w, h, targetW, targetH};
    m_prepared = false;
    if (!prepared) {
        m_list.gpuForm = true;
        m_builder.build(renderManager::renderTable(), m_list, w, h);
    }
    draw(m_list, w, h, targetW, targetH);
    // After the draw: its uploads are part of what was drawn.
    signState(m_list, w, h, targetW, targetH, m_drawnState);
}

namespace {

// Compares values by their exact bits: 0.0 and -0.0 count as different, while an unchanged NaN
// counts as equal to itself.
std::uint64_t bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

std::uint64_t bits(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

// A missing texture signs as a single 0, any other as its address followed by its version.
void signTexture(const Texture* t, std::vector<std::uint64_t>& out)
{
    out.push_back(bits(t));
    if (!t)
        return;
    // An image waiting for upload is a change even when its version is the one drawn (the
    // same object edited in place, a filter set again).
    out.push_back(t->needsUpload() ? ~std::uint64_t{0} : t->version());
}

// Compares textures, lists and shaders by identity. What they hold (versions, slots, uniforms) is
// compared through signState, so both checks are needed.
bool sameDraws(const DrawItem& a, const DrawItem& b)
{
    return a.texture == b.texture && a.textureList == b.textureList && a.shader == b.shader && a.lean == b.lean &&
           a.untextured == b.untextured && a.blend == b.blend && a.scissor == b.scissor &&
           a.firstIndex == b.firstIndex && a.indexCount == b.indexCount;
}

template <class T> bool sameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    // memcmp must not be given a null pointer even for zero bytes, and an empty vector may have
    // one, hence the test. Unequal padding would merely cause an extra draw.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

} // namespace

// Writes down the state that the draw items merely point to: the sizes, texture versions, shader
// programs and uniform values. Two frames whose signatures, vertices and items match look the
// same.
void GLRenderer::signState(const DrawList& list, int w, int h, int targetW, int targetH,
                           std::vector<std::uint64_t>& out) const
{
    out.clear();
    out.insert(out.end(), {static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h),
                           static_cast<std::uint64_t>(targetW), static_cast<std::uint64_t>(targetH)});
    const Object* lastShader = nullptr;
    for (const DrawItem& item : list.items) {
        signTexture(item.texture, out);
        if (item.textureList)
            for (const auto& t : item.textureList->slots())
                signTexture(t.get(), out);
        // Uniforms are signed once per run of items with the same shader: A, A, B, A signs A, B,
        // A.
        if (item.shader && item.shader != lastShader) {
            lastShader = item.shader;
            const auto* s = dynamic_cast<const Shader*>(item.shader);
            if (!s)
                continue;
            out.push_back(s->program());
            for (const Uniform& u : s->uniforms())
                out.insert(out.end(), {static_cast<std::uint64_t>(u.kind), bits(u.value)});
        }
    }
}

// Builds the frame into m_next and compares it with the last list and the signature of the last
// draw. Before the first draw that signature is empty, while a new one has at least the four
// sizes, so the answer is true.
bool GLRenderer::frameChanged(int w, int h, int targetW, int targetH)
{
    m_next.gpuForm = true;
    m_builder.build(renderManager::renderTable(), m_next, w, h);
    signState(m_next, w, h, targetW, targetH, m_nextState);
    bool changed = m_nextState != m_drawnState || !sameBytes(m_next.vertices, m_list.vertices) ||
                   !sameBytes(m_next.leanVertices, m_list.leanVertices) ||
                   m_next.items.size() != m_list.items.size();
    // `changed` is still false only when both lists have the same number of items, which makes
    // indexing both with i valid.
    for (std::size_t i = 0; !changed && i < m_next.items.size(); ++i)
        changed = !sameDraws(m_next.items[i], m_list.items[i]);
    // Kept either way: a pass that draws regardless (a capture) then needs no second build.
    std::swap(m_list, m_next);
    // After the swap this list is what the next call compares against. A true result therefore has
    // to be followed by a draw, or changed vertices would pass as already shown.
    m_prepared = true;
    m_preparedSize = {w, h, targetW, targetH};
    // Nothing is drawn, but what went away is still freed on time.
    if (!changed && m_ready)
        drainReleases();
    return changed;
}

// Brings the GL texture up to date in one of three ways: filter settings alone, the changed rows,
// or the whole image. Each path ends in markUploaded or markUploadFailed, so the texture knows its
// outcome.
void GLRenderer::upload(Texture& t)
{
    const auto& px = t.pixels();
    unsigned handle = t.handle();
    // A filter change after the pixels were handed over only needs the parameters.
    const bool paramsOnly = px.empty() && handle != 0;
    if (!paramsOnly) {
        // Four bytes per pixel: 64 x 32 needs 8192. Negative sizes become 0 before the cast, which
        // would otherwise turn them into huge numbers.
        const std::size_t want =
            static_cast<std::size_t>(std::max(t.width(), 0)) * std::max(t.height(), 0) * 4;
        if (t.width() <= 0 || t.height() <= 0 || px.size() != want) {
            logError("texture: " + std::to_string(t.width()) + " x " + std::to_string(t.height()) +
                     " does not match its " + std::to_string(px.size()) +
                     " bytes; it draws as the empty image");
            t.markUploadFailed();
            ++m_stats.uploadFailures;
            return;
        }
        if (t.width() > m_maxTextureSize || t.height() > m_maxTextureSize) {
            logError("texture: " + std::to_string(t.width()) + " x " + std::to_string(t.height()) +
                     " is larger than the device's " + std::to_string(m_maxTextureSize) +
                     "; it draws as the empty image");
            t.markUploadFailed();
            ++m_stats.uploadFailures;
            return;
        }
    }
    const bool fresh = handle == 0;
    if (fresh)
        glGenTextures(1, &handle);
    // Parameters go to the texture of the active unit, whatever the other units hold.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, handle);
    // The bind above bypasses bindTexture, so the cache is told by hand.
    m_bound[0] = handle;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(t.minFilter()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(t.magFilter()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows can be replaced only in a texture that already has storage, hence not for a fresh
    // handle. The end row is exclusive: rows 10 to 14 of a page 256 wide send 4 rows, starting at
    // byte 10 * 256 * 4 = 10240.
    if (!paramsOnly && !fresh && t.keepsPixels() && t.partialUpload()) {
        // A page edited in place: only its changed rows go.
        const int y0 = t.changedRowsBegin(), y1 = t.changedRowsEnd();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, t.width(), y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                        px.data() + static_cast<std::size_t>(y0) * t.width() * 4);
        ++m_stats.uploads;
        t.markUploaded(handle, true);
        return;
    }
    if (!paramsOnly) {
        // Errors left by earlier calls are cleared first, so that the check after glTexImage2D
        // reports this upload alone.
        while (glGetError() != GL_NO_ERROR) {
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     px.data());
        GLenum err = glGetError();
        if (err != GL_NO_ERROR) {
            logError("texture: the upload of " + std::to_string(t.width()) + " x " +
                     std::to_string(t.height()) + " failed (GL error " + std::to_string(err) +
                     "); it draws as the empty image");
            // A handle made in this call is not yet known to the texture, so it must be deleted
            // here; an older one stays with its owner.
            if (fresh) {
                glBindTexture(GL_TEXTURE_2D, 0);
                m_bound[0] = 0;
                glDeleteTextures(1, &handle);
            }
            t.markUploadFailed();
            ++m_stats.uploadFailures;
            return;
        }
        ++m_stats.uploads;
    }
    t.markUploaded(handle, t.keepsPixels());
}

// Gives the handle to bind, uploading first if the texture asks for it. No texture, or one that
// failed, yields the transparent pixel, so a draw always has something complete to sample. An
// upload rebinds unit 0, so call this before binding.
unsigned GLRenderer::textureHandle(const Texture* t)
{
    if (!t)
        return m_empty;
    Texture& tex = gpuSide(*t);
    if (tex.needsUpload())
        upload(tex);
    if (tex.uploadFailed() || tex.handle() == 0)
        return m_empty;
    return tex.handle();
}

// Skips the bind when the cache says the unit already holds the handle. The active unit changes
// only on a real bind, so other code must select its own.
void GLRenderer::bindTexture(int unit, unsigned handle)
{
    if (m_bound[unit] == handle)
        return;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, handle);
    m_bound[unit] = handle;
}

// Puts the batch's slots on units from 0 up: base 17 with 3 slots places slots 17, 18 and 19 on
// units 0, 1 and 2. The count must fit MAX_TEXTURE_UNITS, the size of the array.
void GLRenderer::bindTextures(const Batch& b)
{
    if (b.textureList) {
        // Resolve (and upload) every slot before binding, as an upload binds unit 0 itself.
        unsigned handles[Batcher::MAX_TEXTURE_UNITS];
        for (int k = 0; k < b.slotCount; ++k)
            handles[k] =
                textureHandle(b.textureList->getTexture(static_cast<std::size_t>(b.slotBase + k)).get());
        for (int k = 0; k < b.slotCount; ++k)
            bindTexture(k, handles[k]);
        bindEmptyBeyond(b, b.slotCount);
        return;
    }
    // An untextured batch samples white, so the shader's texel times colour leaves the vertex
    // colour as it is.
    unsigned h = b.untextured ? m_white : textureHandle(b.texture);
    bindTexture(0, h);
    bindEmptyBeyond(b, 1);
}

void GLRenderer::bindEmptyBeyond(const Batch& b, int bound)
{
    // A sampler on a unit this draw has no texture for reads the empty image, not whatever an
    // earlier draw left there.
    if (!b.shader)
        return;
    // A sampler uniform holds a unit number counted from 1, so its value is also the number of
    // units needed. With one texture bound and a sampler value of 3, units 1 and 2 get the empty
    // image.
    int units = 0;
    for (const Uniform& u : b.shader->uniforms())
        if (u.kind == UniformKind::Sampler)
            units = std::max(units, std::clamp(static_cast<int>(u.value), 1, Batcher::MAX_TEXTURE_UNITS));
    for (int k = bound; k < units; ++k)
        bindTexture(k, m_empty);
}

// Makes the batch's program current and sets its uniforms; false means the shader could not be
// prepared and the batch is to be skipped.
bool GLRenderer::useShader(const Batch& b)
{
    if (!b.shader) {
        const OwnProgram& p = m_programs[variantFor(b)];
        if (m_currentProgram != p.id) {
            glUseProgram(p.id);
            m_currentProgram = p.id;
        }
        m_currentShader = nullptr;
        // Sent for each batch even when the program stays, since neighbouring batches can cover
        // different slots of their lists.
        if (p.slotBase >= 0)
            glUniform1i(p.slotBase, b.slotBase);
        if (p.slotCount >= 0)
            glUniform1i(p.slotCount, b.slotCount);
        return true;
    }
    Shader& s = gpuSide(*b.shader);
    if (!s.prepare())
        return false;
    if (m_currentProgram != s.program()) {
        glUseProgram(s.program());
        m_currentProgram = s.program();
    }
    // Uniforms are sent once per run of batches with one shader. draw clears m_currentShader at
    // its start, so values changed between frames are still picked up.
    if (m_currentShader == b.shader)
        return true;
    m_currentShader = b.shader;
    static const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const Uniform& u : s.uniforms()) {
        if (u.location < 0)
            continue;
        switch (u.kind) {
        case UniformKind::Float:
            glUniform1f(u.location, static_cast<GLfloat>(u.value));
            break;
        case UniformKind::Sampler:
            // Turns the number counted from 1 into GL's unit from 0: 1 gives unit 0, as does 0,
            // and anything above 16 gives unit 15.
            glUniform1i(u.location,
                        std::clamp(static_cast<int>(u.value) - 1, 0, Batcher::MAX_TEXTURE_UNITS - 1));
            break;
        case UniformKind::WorldViewProj:
            // Positions arrive already in clip space, as the built-in vertex shaders show by
            // passing them through, so the matrix must change nothing.
            glUniformMatrix4fv(u.location, 1, GL_FALSE, identity);
            break;
        case UniformKind::PenColor:
            glUniform4f(u.location, 1, 1, 1, 1);
            break;
        case UniformKind::None:
            break;
        }
    }
    return true;
}

void GLRenderer::applyBlend(const Blend& blend)
{
    // An empty m_currentBlend means the GL state is unknown, which forces the calls below.
    if (m_currentBlend && *m_currentBlend == blend)
        return;
    glBlendFunc(glFactor(blend.src), glFactor(blend.dst));
    glBlendEquation(glEquation(blend.equation));
    m_currentBlend = blend;
}

// No rectangle turns the test off. m_currentScissor is kept then, because GL also keeps its box
// while the test is off, and the same rectangle can come back with just an enable.
void GLRenderer::applyScissor(const std::optional<PixelRect>& rect)
{
    if (!rect) {
        if (m_scissorOn) {
            glDisable(GL_SCISSOR_TEST);
            m_scissorOn = false;
        }
        return;
    }
    if (!m_scissorOn) {
        glEnable(GL_SCISSOR_TEST);
        m_scissorOn = true;
    }
    if (m_currentScissor && *m_currentScissor == *rect)
        return;
    // Window pixels run top-down, GL's bottom-up; a target of another size scales them.
    const int x0 = static_cast<int>(std::floor(rect->x0 * m_scissorScaleX));
    // Rounding goes outwards so that partly covered pixels are kept: at a scale of 1.5, x from 3
    // to 7 becomes 4.5 to 10.5, then 4 to 11.
    const int x1 = static_cast<int>(std::ceil(rect->x1 * m_scissorScaleX));
    const int y0 = static_cast<int>(std::floor(rect->y0 * m_scissorScaleY));
    const int y1 = static_cast<int>(std::ceil(rect->y1 * m_scissorScaleY));
    // In a target 1080 high, rows 10 to 20 from the top start at 1060 from the bottom. Sizes are
    // held at 0 or more because GL rejects negative ones and would keep the old box.
    glScissor(x0, m_targetHeight - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    m_currentScissor = rect;
}

// Quads share one fixed index pattern, so the buffer depends on their number alone and is
// rewritten only when it must grow. Quad q uses vertices 4q to 4q + 3, so quad 2 adds 8 to each
// entry of QUAD_INDEX.
void GLRenderer::ensureQuadIndices(std::size_t quads)
{
    if (quads <= m_quadCapacity)
        return;
    std::size_t capacity = std::max<std::size_t>({quads, m_quadCapacity * 2, 1024});
    // 32-bit indices address any vertex a stream can hold.
    capacity = std::min<std::size_t>(capacity, std::size_t{0xFFFFFFFFu} / 4);
    m_quadIndices.resize(capacity * 6);
    for (std::size_t q = 0; q < capacity; ++q)
        for (int k = 0; k < 6; ++k)
            m_quadIndices[q * 6 + static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(q * 4) + QUAD_INDEX[k];
    // The element buffer is state of the vertex array bound at the time.
    glBindVertexArray(m_vao);
    m_currentVao = m_vao;
    // Both vertex arrays refer to this same buffer, so refilling it through m_vao serves the lean
    // stream as well.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_quadIndices.size() * sizeof(std::uint32_t)),
                 m_quadIndices.data(), GL_STATIC_DRAW);
    // GL has its own copy now; even the smallest, 1024 quads, takes 24576 bytes here.
    m_quadIndices.clear();
    m_quadIndices.shrink_to_fit();
    m_quadCapacity = capacity;
}

namespace {

// One stream's vertices into its buffer: a store of fixed size, refilled in place, grown
// (doubling) only when a frame needs more.
void fillStream(unsigned vbo, const void* data, std::size_t bytes, std::size_t& capacity)
{
    if (bytes == 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (bytes > capacity) {
        // Grows to twice the old size or to what is needed, whichever is more: from 1000 bytes, a
        // need of 1200 gives 2000 and a need of 5000 gives 5000.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

} // namespace

void GLRenderer::streamVertices(const DrawList& list)
{
    // Four vertices make a quad, and each stream is indexed from its own vertex 0, so the longer
    // one decides: 400 full and 1000 lean vertices need 250 quads.
    ensureQuadIndices(std::max(list.vertices.size(), list.leanVertices.size()) / 4);
    fillStream(m_vbo, list.vertices.data(), list.vertices.size() * sizeof(DrawVertex), m_vboBytes);
    fillStream(m_leanVbo, list.leanVertices.data(), list.leanVertices.size() * sizeof(LeanVertex),
               m_leanVboBytes);
}

void GLRenderer::useStream(bool lean)
{
    const unsigned vao = lean ? m_leanVao : m_vao;
    if (vao == m_currentVao)
        return;
    glBindVertexArray(vao);
    m_currentVao = vao;
}

// Draws a list in its GPU form into the current target, without clearing it. Resources come first,
// then pending deletions, then a reset of all cached state, and only then the batches.
void GLRenderer::draw(const DrawList& list, int w, int h, int targetW, int targetH)
{
    // Reset before drainReleases, so the deletions made for this frame are counted in its figures.
    m_stats = FrameStats{};
    // A list of the caller's own is not the one frames are compared with: the next is new.
    if (&list != &m_list)
        m_drawnState.clear();
    if (!ensureResources())
        return;
    drainReleases();
    if (!list.gpuForm) {
        logError("renderer: a draw list in the recording form cannot be drawn");
        return;
    }
    Batcher::plan(list, m_batches);
    m_stats.items = static_cast<std::uint32_t>(list.items.size());
    m_stats.vertices = static_cast<std::uint32_t>(list.vertices.size() + list.leanVertices.size());
    if (m_batches.empty())
        return;

    // Another context may have changed any of this.
    m_scissorScaleX = w > 0 ? static_cast<double>(targetW) / w : 1;
    m_scissorScaleY = h > 0 ? static_cast<double>(targetH) / h : 1;
    m_targetHeight = targetH;
    glViewport(0, 0, targetW, targetH);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    m_currentBlend.reset();
    m_currentScissor.reset();
    // Claiming the test is on makes applyScissor really call glDisable, whatever state GL was in.
    m_scissorOn = true;
    applyScissor(std::nullopt);
    m_currentShader = nullptr;
    m_currentProgram = 0;
    m_bound.fill(0);
    // Makes the zeros just written to m_bound true for every unit.
    for (int u = 0; u < Batcher::MAX_TEXTURE_UNITS; ++u) {
        glActiveTexture(GL_TEXTURE0 + u);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // Must precede streamVertices, which may bind m_vao to grow the indices and record that here.
    m_currentVao = 0;
    streamVertices(list);
    for (const Batch& b : m_batches) {
        // Batches are drawn in list order, since blending depends on what lies beneath. Textures
        // come first as they may upload; a shader that fails then drops its own batch and no
        // other.
        bindTextures(b);
        if (!useShader(b))
            continue;
        applyBlend(b.blend);
        applyScissor(b.scissor);
        useStream(b.lean);
        // GL wants a byte offset: a firstIndex of 12 starts at byte 48.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
        ++m_stats.batches;
    }
    // Leaves the scissor off, so that a later clear or draw by other code is not cut to the last
    // batch's rectangle.
    applyScissor(std::nullopt);
    // With no vertex array bound, an element buffer bound by other code cannot replace the one
    // ours remember.
    glBindVertexArray(0);
    m_currentVao = 0;
}

} // namespace plat
