#pragma once

#include "platform/DrawList.h"
#include "platform/Object.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// What a declared uniform is fed with when the shader draws.
enum class UniformKind : std::uint8_t {
    None,
    Float,         // a number: the shader's value, or per vertex from the prop's attribute slot
    Sampler,       // a texture unit, from 1
    WorldViewProj, // the world-view-projection matrix
    PenColor,      // the pen colour
};

struct Uniform {
    std::string name;
    UniformKind kind = UniformKind::None;
    double value = 0; // float: its value; sampler: its unit
    int location = -1;
};

// The vertex attribute locations every program is linked with. A declared float uniform i
// (1 to SHADER_ATTR_SLOTS) is also the vertex attribute at FLOAT_ATTR_LOCATION + i - 1, bound
// by its name, which carries prop attribute slot i on every vertex.
constexpr int POSITION_LOCATION = 0;
constexpr int UV_LOCATION = 1;
constexpr int COLOR_LOCATION = 2;
constexpr int SLOT_LOCATION = 3;
constexpr int FLOAT_ATTR_LOCATION = 4;

// What the back end compiles and links: the two source texts and the attribute names bound to
// their locations.
struct ShaderProgramDesc {
    std::string vertex;
    std::string fragment;
    std::vector<std::pair<std::string, int>> attributes;
};

// The graphics side of shaders: the GL back end in the running game, a fake one in unit tests.
// Without a back end nothing is programmable.
class ShaderBackend {
public:
    virtual ~ShaderBackend() = default;
    virtual bool programmable() const = 0;
    // A linked program, or 0 with the driver's info log in `log`.
    virtual unsigned build(const ShaderProgramDesc& desc, std::string& log) = 0;
    // Links a built program again with new attribute bindings; false with the info log.
    virtual bool relink(unsigned program, const ShaderProgramDesc& desc, std::string& log) = 0;
    // -1 when the program has no active uniform of that name.
    virtual int uniformLocation(unsigned program, const std::string& name) = 0;
    // May be called from any thread; the program is freed on the graphics thread.
    virtual void release(unsigned program) = 0;
};

void setShaderBackend(std::shared_ptr<ShaderBackend> backend);
const std::shared_ptr<ShaderBackend>& shaderBackend();
// Whether shaders can be made at all (a back end that is programmable).
bool isProgrammable();

// A GPU program made from vertex and fragment source text, with declared uniforms and the
// names of its three vertex attributes (1 "position", 2 "uv", 3 "color" unless set). A source
// that fails to compile or link leaves the shader unloaded and logs the driver's info log.
//
// Sources are GLSL 3.30 core, or classic sources without a "#version" line (attribute,
// varying, texture2D, gl_FragColor), which compile through a small prelude. Positions reach
// the vertex stage in clip space: the platform has applied every transform already, so the
// world-view-projection uniform is the identity; colours are premultiplied and complete, so
// the pen colour is opaque white. Samplers without a declaration read texture unit 1.
class Shader : public Object {
public:
    static std::shared_ptr<Shader> create() { return std::make_shared<Shader>(); }
    ~Shader() override;
    std::string className() const override { return "Shader"; }

    // Makes room for n uniforms (from 1), forgetting earlier declarations.
    void reserveUniforms(std::size_t n);
    std::size_t uniformCount() const { return m_uniforms.size(); }
    // Out of range gives false and changes nothing.
    bool declareUniform(std::size_t i, const std::string& uniformName, UniformKind kind, double value = 0);
    bool declareUniformFloat(std::size_t i, const std::string& uniformName, double value = 0)
    {
        return declareUniform(i, uniformName, UniformKind::Float, value);
    }
    bool declareUniformSampler(std::size_t i, const std::string& uniformName, int unit)
    {
        return declareUniform(i, uniformName, UniformKind::Sampler, unit);
    }
    // A float uniform's value; false for anything else.
    bool setUniform(std::size_t i, double value);
    const Uniform* uniform(std::size_t i) const;
    const std::vector<Uniform>& uniforms() const { return m_uniforms; }
    // The value vertices carry for prop attribute slot i when the prop has none of its own.
    std::optional<float> attrDefault(std::size_t slot) const;
    bool declaresSamplers() const;

    // Attribute i (1 position, 2 uv, 3 color) is known to the sources by this name.
    bool setVertexAttribute(std::size_t i, const std::string& attributeName);
    const std::array<std::string, 3>& vertexAttributes() const { return m_attributes; }

    // Compiles and links through the current back end. False, logged, when that fails or
    // nothing is programmable; the shader then stays unloaded.
    [[nodiscard]] bool load(const std::string& vertexSource, const std::string& fragmentSource);
    bool isLoaded() const { return m_program != 0; }
    unsigned program() const { return m_program; }

    // The renderer's side: links again after the declarations changed the attribute bindings
    // and looks the uniforms up. False when the shader cannot draw.
    [[nodiscard]] bool prepare();

    // Fields the shader factory keeps on its shaders.
    std::string name;
    bool isNewShader = false;

private:
    ShaderProgramDesc describe() const;
    void resolveLocations();
    void declarationsChanged() { ++m_declarations; }

    std::vector<Uniform> m_uniforms;
    std::array<std::string, 3> m_attributes{"position", "uv", "color"};
    std::string m_vertex;
    std::string m_fragment;
    std::shared_ptr<ShaderBackend> m_backend;
    unsigned m_program = 0;
    std::uint64_t m_declarations = 1;
    std::uint64_t m_linked = 0;
    std::uint64_t m_resolved = 0;
    std::vector<std::pair<std::string, int>> m_boundAttributes;
};

// A source text ready for the 3.30 core compiler: classic sources get the prelude.
std::string prepareShaderSource(const std::string& source, bool fragment);

} // namespace plat
