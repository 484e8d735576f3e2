/*
 * Builds GPU programs from source text through a replaceable back end and keeps them in step with
 * the declared uniforms and attribute names. Loading compiles and links at once; later declaration
 * changes only raise a counter, and the next prepare call does the relinking and uniform lookups
 * they need. A shader keeps the back end it was loaded with, whatever is installed afterwards.
 */
#include "platform/Shader.h"

#include "platform/Log.h"

namespace plat {

namespace {

std::shared_ptr<ShaderBackend>& backendSlot()
{
    static std::shared_ptr<ShaderBackend> b;
    return b;
}

bool hasVersionLine(const std::string& s)
{
    // Only whitespace may come before the directive: a source that opens with a comment counts as
    // classic and gets the prelude.
    std::size_t i = s.find_first_not_of(" \t\r\n");
    return i != std::string::npos && s.compare(i, 8, "#version") == 0;
}

} // namespace

void setShaderBackend(std::shared_ptr<ShaderBackend> backend)
{
    backendSlot() = std::move(backend);
}

const std::shared_ptr<ShaderBackend>& shaderBackend()
{
    return backendSlot();
}

bool isProgrammable()
{
    return backendSlot() && backendSlot()->programmable();
}

std::string prepareShaderSource(const std::string& source, bool fragment)
{
    if (hasVersionLine(source))
        return source;
    // Classic sources: the removed words become their 3.30 spellings; "#line 1" keeps the
    // driver's line numbers those of the source.
    std::string out = "#version 330 core\n";
    if (fragment)
        out += "#define varying in\n#define texture2D texture\nout vec4 fragColor_;\n#define gl_FragColor "
               "fragColor_\n";
    else
        out += "#define attribute in\n#define varying out\n#define texture2D texture\n";
    out += "#line 1\n";
    out += source;
    return out;
}

Shader::~Shader()
{
    // Program numbers mean something only to the back end that built them, so the release goes
    // there and not to the current one.
    if (m_program && m_backend)
        m_backend->release(m_program);
}

void Shader::reserveUniforms(std::size_t n)
{
    m_uniforms.assign(n, Uniform{});
    declarationsChanged();
}

bool Shader::declareUniform(std::size_t i, const std::string& uname, UniformKind kind, double value)
{
    if (i < 1 || i > m_uniforms.size())
        return false;
    Uniform& u = m_uniforms[i - 1];
    u.name = uname;
    u.kind = kind;
    u.value = value;
    // Unknown until resolveLocations runs; prepare does that because the counter moves here.
    u.location = -1;
    declarationsChanged();
    return true;
}

bool Shader::setUniform(std::size_t i, double value)
{
    if (i < 1 || i > m_uniforms.size() || m_uniforms[i - 1].kind != UniformKind::Float)
        return false;
    // A value is neither a binding nor a location, so the declaration counter stays put and no
    // relink follows.
    m_uniforms[i - 1].value = value;
    return true;
}

const Uniform* Shader::uniform(std::size_t i) const
{
    return i >= 1 && i <= m_uniforms.size() ? &m_uniforms[i - 1] : nullptr;
}

std::optional<float> Shader::attrDefault(std::size_t slot) const
{
    const Uniform* u = uniform(slot);
    if (!u || u->kind != UniformKind::Float)
        return std::nullopt;
    return static_cast<float>(u->value);
}

bool Shader::declaresSamplers() const
{
    for (const Uniform& u : m_uniforms)
        if (u.kind == UniformKind::Sampler)
            return true;
    return false;
}

bool Shader::setVertexAttribute(std::size_t i, const std::string& aname)
{
    if (i < 1 || i > m_attributes.size())
        return false;
    // Setting the same name again must not cost a lookup or a relink.
    if (m_attributes[i - 1] != aname) {
        m_attributes[i - 1] = aname;
        declarationsChanged();
    }
    return true;
}

ShaderProgramDesc Shader::describe() const
{
    ShaderProgramDesc d;
    d.vertex = prepareShaderSource(m_vertex, false);
    d.fragment = prepareShaderSource(m_fragment, true);
    d.attributes = {{m_attributes[0], POSITION_LOCATION},
                    {m_attributes[1], UV_LOCATION},
                    {m_attributes[2], COLOR_LOCATION}};
    // The location follows the declared position, not the count of floats: uniform 1 goes to 4 and
    // uniform 3 to 6, even if uniform 2 is a sampler.
    for (std::size_t i = 0; i < m_uniforms.size() && i < SHADER_ATTR_SLOTS; ++i)
        if (m_uniforms[i].kind == UniformKind::Float && !m_uniforms[i].name.empty())
            d.attributes.emplace_back(m_uniforms[i].name, FLOAT_ATTR_LOCATION + static_cast<int>(i));
    return d;
}

bool Shader::load(const std::string& vertexSource, const std::string& fragmentSource)
{
    // Must come before m_backend is replaced, since the old program belongs to the old back end.
    if (m_program && m_backend)
        m_backend->release(m_program);
    m_program = 0;
    m_backend = backendSlot();
    m_vertex = vertexSource;
    m_fragment = fragmentSource;
    if (!m_backend || !m_backend->programmable()) {
        logError("shader: nothing is programmable here");
        m_backend.reset();
        return false;
    }
    ShaderProgramDesc d = describe();
    std::string log;
    m_program = m_backend->build(d, log);
    if (!m_program) {
        logError("shader: the program could not be built: " + log);
        return false;
    }
    m_boundAttributes = std::move(d.attributes);
    // The program now matches the current declarations, so the next prepare returns early unless
    // something is declared in between.
    m_linked = m_declarations;
    resolveLocations();
    return true;
}

void Shader::resolveLocations()
{
    for (Uniform& u : m_uniforms)
        u.location = u.name.empty() || u.kind == UniformKind::None
                         ? -1
                         : m_backend->uniformLocation(m_program, u.name);
    m_resolved = m_declarations;
}

bool Shader::prepare()
{
    if (!m_program || !m_backend)
        return false;
    // m_declarations counts changes; m_linked and m_resolved hold the count at the last link and
    // the last lookup. Equal numbers mean nothing is stale.
    if (m_resolved == m_declarations)
        return true;
    if (m_linked != m_declarations) {
        ShaderProgramDesc d = describe();
        // Not every change touches the bindings: renaming a sampler leaves this list equal, so
        // only the locations are looked up again.
        if (d.attributes != m_boundAttributes) {
            std::string log;
            if (!m_backend->relink(m_program, d, log)) {
                logError("shader: the program could not be linked again: " + log);
                // The program is given up, so later prepare calls return false at the top, without
                // logging again, until load succeeds.
                m_backend->release(m_program);
                m_program = 0;
                return false;
            }
            m_boundAttributes = std::move(d.attributes);
        }
        m_linked = m_declarations;
    }
    // Also needed after a relink, which may move the uniforms.
    resolveLocations();
    return true;
}

} // namespace plat
