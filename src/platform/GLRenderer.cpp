#include "platform/GLRenderer.h"

#include "platform/Log.h"
#include "platform/RenderTable.h"
#include "platform/Shader.h"
#include "platform/Texture.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <epoxy/gl.h>
#include <string>

namespace plat {

namespace {

// The renderer's own program: one texture, or up to 16 texture-list slots picked per vertex.
// GLSL 3.30 indexes sampler arrays by constants only, hence the switch; textureLod keeps the
// samples out of derivative rules in the branches (textures have no mipmaps).
const char* const DEFAULT_VERTEX = R"(#version 330 core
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

const char* const DEFAULT_FRAGMENT = R"(#version 330 core
uniform sampler2D uTex[16];
// 0: one texture, whatever the slots say.
uniform int uSlotCount;
in vec2 vUV;
in vec4 vColor;
flat in int vUnit;
out vec4 fragColor;
vec4 texel(int unit)
{
    switch (unit) {
    case 0: return textureLod(uTex[0], vUV, 0.0);
    case 1: return textureLod(uTex[1], vUV, 0.0);
    case 2: return textureLod(uTex[2], vUV, 0.0);
    case 3: return textureLod(uTex[3], vUV, 0.0);
    case 4: return textureLod(uTex[4], vUV, 0.0);
    case 5: return textureLod(uTex[5], vUV, 0.0);
    case 6: return textureLod(uTex[6], vUV, 0.0);
    case 7: return textureLod(uTex[7], vUV, 0.0);
    case 8: return textureLod(uTex[8], vUV, 0.0);
    case 9: return textureLod(uTex[9], vUV, 0.0);
    case 10: return textureLod(uTex[10], vUV, 0.0);
    case 11: return textureLod(uTex[11], vUV, 0.0);
    case 12: return textureLod(uTex[12], vUV, 0.0);
    case 13: return textureLod(uTex[13], vUV, 0.0);
    case 14: return textureLod(uTex[14], vUV, 0.0);
    case 15: return textureLod(uTex[15], vUV, 0.0);
    }
    return vec4(0.0);
}
void main()
{
    vec4 c;
    if (uSlotCount == 0)
        c = texture(uTex[0], vUV);
    else if (vUnit < 0 || vUnit >= uSlotCount)
        c = vec4(0.0);
    else
        c = texel(vUnit);
    fragColor = c * vColor;
}
)";

std::string infoLog(GLuint object, bool program)
{
    GLint len = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    if (len <= 1)
        return "(the driver gave no info log)";
    std::string text(static_cast<std::size_t>(len), '\0');
    GLsizei got = 0;
    if (program)
        glGetProgramInfoLog(object, len, &got, text.data());
    else
        glGetShaderInfoLog(object, len, &got, text.data());
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0'))
        text.pop_back();
    return text;
}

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

GLuint solidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    const std::uint8_t px[4] = {r, g, b, a};
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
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
    return const_cast<T&>(object);
}

} // namespace

GLRenderer& GLRenderer::get()
{
    static GLRenderer r;
    return r;
}

void GLRenderer::install()
{
    Window& w = Window::get();
    w.setRenderHook([](int width, int height) { GLRenderer::get().renderFrame(width, height); });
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

void GLRenderer::drainReleases()
{
    {
        std::lock_guard<std::mutex> lock(m_releaseMutex);
        m_draining.swap(m_deadTextures);
    }
    if (!m_draining.empty()) {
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
        if (p == m_currentProgram) {
            glUseProgram(0);
            m_currentProgram = 0;
        }
        glDeleteProgram(p);
        ++m_stats.deletions;
    }
    m_draining.clear();
}

bool GLRenderer::ensureResources()
{
    if (m_ready)
        return true;
    if (m_failed)
        return false;
    std::string log;
    m_program = buildProgram(DEFAULT_VERTEX, DEFAULT_FRAGMENT, {}, log);
    if (!m_program) {
        logError("renderer: the built-in program could not be built: " + log);
        m_failed = true;
        return false;
    }
    glUseProgram(m_program);
    GLint units[Batcher::MAX_TEXTURE_UNITS];
    for (int i = 0; i < Batcher::MAX_TEXTURE_UNITS; ++i)
        units[i] = i;
    glUniform1iv(glGetUniformLocation(m_program, "uTex"), Batcher::MAX_TEXTURE_UNITS, units);
    m_slotBaseLoc = glGetUniformLocation(m_program, "uSlotBase");
    m_slotCountLoc = glGetUniformLocation(m_program, "uSlotCount");

    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    const GLsizei stride = sizeof(DrawVertex);
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(POSITION_LOCATION);
    glVertexAttribPointer(POSITION_LOCATION, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawVertex, x)));
    glEnableVertexAttribArray(UV_LOCATION);
    glVertexAttribPointer(UV_LOCATION, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawVertex, u)));
    glEnableVertexAttribArray(COLOR_LOCATION);
    glVertexAttribPointer(COLOR_LOCATION, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(DrawVertex, r)));
    glEnableVertexAttribArray(SLOT_LOCATION);
    glVertexAttribPointer(SLOT_LOCATION, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawVertex, slot)));
    for (int i = 0; i < SHADER_ATTR_SLOTS; ++i) {
        glEnableVertexAttribArray(FLOAT_ATTR_LOCATION + i);
        glVertexAttribPointer(FLOAT_ATTR_LOCATION + i, 1, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(DrawVertex, attr) + sizeof(float) * i));
    }
    m_white = solidTexture(255, 255, 255, 255);
    m_empty = solidTexture(0, 0, 0, 0);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    m_bound.fill(0);
    m_currentProgram = 0;
    m_currentShader = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_releaseMutex);
        m_contextLive = true;
    }
    m_ready = true;
    return true;
}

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
        m_contextLive = false;
        m_deadTextures.clear();
        m_deadPrograms.clear();
    }
    if (m_ready) {
        glUseProgram(0);
        glBindVertexArray(0);
        glDeleteProgram(m_program);
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ibo);
        glDeleteVertexArrays(1, &m_vao);
        glDeleteTextures(1, &m_white);
        glDeleteTextures(1, &m_empty);
    }
    m_program = m_vao = m_vbo = m_ibo = m_white = m_empty = 0;
    m_vboBytes = m_iboBytes = 0;
    m_ready = false;
    m_failed = false;
    m_currentBlend.reset();
    m_currentScissor.reset();
    m_scissorOn = false;
}

void GLRenderer::renderFrame(int w, int h)
{
    m_builder.build(renderManager::renderTable(), m_list, w, h);
    draw(m_list, w, h);
}

void GLRenderer::upload(Texture& t)
{
    const auto& px = t.pixels();
    unsigned handle = t.handle();
    // A filter change after the pixels were handed over only needs the parameters.
    const bool paramsOnly = px.empty() && handle != 0;
    if (!paramsOnly) {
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
    m_bound[0] = handle;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(t.minFilter()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(t.magFilter()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!paramsOnly) {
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
    t.markUploaded(handle, false);
}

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

void GLRenderer::bindTexture(int unit, unsigned handle)
{
    if (m_bound[unit] == handle)
        return;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, handle);
    m_bound[unit] = handle;
}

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
        return;
    }
    unsigned h = b.untextured ? m_white : textureHandle(b.texture);
    bindTexture(0, h);
}

bool GLRenderer::useShader(const Batch& b)
{
    if (!b.shader) {
        if (m_currentProgram != m_program) {
            glUseProgram(m_program);
            m_currentProgram = m_program;
        }
        m_currentShader = nullptr;
        glUniform1i(m_slotBaseLoc, b.slotBase);
        glUniform1i(m_slotCountLoc, b.textureList ? b.slotCount : 0);
        return true;
    }
    Shader& s = gpuSide(*b.shader);
    if (!s.prepare())
        return false;
    if (m_currentProgram != s.program()) {
        glUseProgram(s.program());
        m_currentProgram = s.program();
    }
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
            glUniform1i(u.location,
                        std::clamp(static_cast<int>(u.value) - 1, 0, Batcher::MAX_TEXTURE_UNITS - 1));
            break;
        case UniformKind::WorldViewProj:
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
    if (m_currentBlend && *m_currentBlend == blend)
        return;
    glBlendFunc(glFactor(blend.src), glFactor(blend.dst));
    glBlendEquation(glEquation(blend.equation));
    m_currentBlend = blend;
}

void GLRenderer::applyScissor(const std::optional<PixelRect>& rect, int h)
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
    // Window pixels run top-down, GL's bottom-up.
    glScissor(rect->x0, h - rect->y1, std::max(rect->x1 - rect->x0, 0), std::max(rect->y1 - rect->y0, 0));
    m_currentScissor = rect;
}

void GLRenderer::streamVertices(const DrawList& list, int w, int h)
{
    const std::size_t vbytes = list.vertices.size() * sizeof(DrawVertex);
    const std::size_t ibytes = list.indices.size() * sizeof(std::uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // A fresh store each frame (orphaning): the driver keeps the old one for draws in flight.
    if (vbytes > m_vboBytes)
        m_vboBytes = std::max(vbytes, m_vboBytes * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vboBytes), nullptr, GL_STREAM_DRAW);
    void* dst = vbytes ? glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes),
                                          GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT)
                       : nullptr;
    if (dst) {
        Batcher::writeVertices(list, w, h, static_cast<DrawVertex*>(dst));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else if (vbytes) {
        m_staging.resize(list.vertices.size());
        Batcher::writeVertices(list, w, h, m_staging.data());
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), m_staging.data());
    }
    if (ibytes > m_iboBytes)
        m_iboBytes = std::max(ibytes, m_iboBytes * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_iboBytes), nullptr, GL_STREAM_DRAW);
    if (ibytes)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), list.indices.data());
}

void GLRenderer::draw(const DrawList& list, int w, int h)
{
    m_stats = FrameStats{};
    if (!ensureResources())
        return;
    drainReleases();
    Batcher::plan(list, m_batches);
    m_stats.items = static_cast<std::uint32_t>(list.items.size());
    m_stats.vertices = static_cast<std::uint32_t>(list.vertices.size());
    if (m_batches.empty())
        return;

    // Another context (or the window's frame copy) may have changed any of this.
    glBindVertexArray(m_vao);
    glViewport(0, 0, w, h);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    m_currentBlend.reset();
    m_currentScissor.reset();
    m_scissorOn = true;
    applyScissor(std::nullopt, h);
    m_currentShader = nullptr;
    m_currentProgram = 0;
    m_bound.fill(0);
    for (int u = 0; u < Batcher::MAX_TEXTURE_UNITS; ++u) {
        glActiveTexture(GL_TEXTURE0 + u);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    streamVertices(list, w, h);
    for (const Batch& b : m_batches) {
        bindTextures(b);
        if (!useShader(b))
            continue;
        applyBlend(b.blend);
        applyScissor(b.scissor, h);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
        ++m_stats.batches;
    }
    applyScissor(std::nullopt, h);
    glBindVertexArray(0);
}

} // namespace plat
