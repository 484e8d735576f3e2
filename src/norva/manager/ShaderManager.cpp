/*
 * Finds or builds shader programs and keeps those that build in one map, keyed by a built-in name,
 * a caller's name or a file path. getShader, createShader and getShaderFromFile look in that map
 * before building, so the first shader stored under a key is the one later calls get. Building
 * sets uniforms and vertex attributes first and loads the sources last. A built-in that fails is
 * remembered, while a failed configured shader is tried again at the next request.
 */
#include "norva/manager/ShaderManager.h"

#include "norva/core/Services.h"
#include "norva/util/Logger.h"
#include "platform/FileSystem.h"

namespace norva {

namespace {


ShaderSeams defaultSeams()
{
    ShaderSeams s;
    s.readFile = [](const std::string& path) { return plat::fs::readFile(path); };
    // Table-literal files are read by the data-file reader, which installs itself here; without
    // it no configuration file can be read.
    s.readDataFile = [](const std::string&) { return TablePtr(); };
    return s;
}

// "%s" in order by the values' text forms (an absent value reads "nil"); every other byte as
// it stands. The format is ours, the values come from data.
std::string formatS(std::string_view format, std::initializer_list<Value> values)
{
    // Too few values give "nil" for the rest and surplus values are ignored. A "%" before another
    // letter, or at the very end, is copied like other text.
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            out += next != values.end() ? toText(*next++) : std::string("nil");
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

} // namespace

ShaderSeams& shaderSeams()
{
    // Built on first use, so a reader can be replaced even during static initialisation.
    // resetShaderSeams assigns into the same object, which keeps references to it valid.
    static ShaderSeams s = defaultSeams();
    return s;
}

void resetShaderSeams()
{
    shaderSeams() = defaultSeams();
}

ShaderManager& ShaderManager::get()
{
    return Services::get<ShaderManager>();
}


ShaderPtr ShaderManager::getShader(const std::string& name)
{
    // The map comes before the built-in names, so a configured shader stored by createShader as
    // "grey" hides the built-in one.
    auto it = shaders.find(name);
    if (it != shaders.end())
        return it->second;
    ShaderPtr shader;
    if (name == BASIC_COLOR_SHADER) {
        shader = simpleColor();
    } else if (name == "grey") {
        shader = grey();
    } else {
        Logger::warn("ShaderManager", "getShader()", "no built-in shader named", name);
        return nullptr;
    }
    // A null is not stored. After a failed build the next request therefore reaches makeBuiltIn
    // again, which stops at its set of failed names.
    if (shader)
        shaders[name] = shader;
    return shader;
}

// Does not look in the cache or fill it: each direct call that succeeds builds another program.
// getShader is the cached way in.
ShaderPtr ShaderManager::simpleColor()
{
    return makeBuiltIn(BASIC_COLOR_SHADER, "norva/shader/shader_simple.vsh",
                       "norva/shader/shader_simple.fsh");
}

ShaderPtr ShaderManager::grey()
{
    return makeBuiltIn("grey", "norva/shader/shader_grey.vsh", "norva/shader/shader_grey.fsh");
}

ShaderPtr ShaderManager::makeBuiltIn(const std::string& name, const std::string& vertexPath,
                                     const std::string& fragmentPath)
{
    if (!plat::isProgrammable() || m_failedBuiltIns.count(name))
        return nullptr;
    const auto& read = shaderSeams().readFile;
    auto v = read ? read(vertexPath) : std::nullopt;
    auto f = read ? read(fragmentPath) : std::nullopt;
    // An unset reader counts as a failed read. When both sources are missing, only the vertex path
    // is logged.
    if (!v || !f) {
        Logger::error("ShaderManager", name + "()", "cannot read the shader source",
                      !v ? vertexPath : fragmentPath);
        m_failedBuiltIns.insert(name);
        return nullptr;
    }
    auto shader = plat::Shader::create();
    // Uniform slots count from 1, as they do in declareFloatUniforms.
    shader->reserveUniforms(2);
    shader->declareUniform(1, "transform", plat::UniformKind::WorldViewProj);
    shader->declareUniform(2, "ucolor", plat::UniformKind::PenColor);
    setVertexAttributes(*shader);
    if (!shader->load(*v, *f)) {
        Logger::error("ShaderManager", name + "()",
                      "the built-in shader does not build; it is not tried again");
        m_failedBuiltIns.insert(name);
        return nullptr;
    }
    return shader;
}

ShaderPtr ShaderManager::createShader(const TablePtr& config, const std::optional<std::string>& name)
{
    // Calls without a name share one key, so a second one gets the first one's shader and its own
    // record is not looked at.
    const std::string key = name.value_or(DEFAULT_NAME);
    auto it = shaders.find(key);
    if (it != shaders.end())
        return it->second;
    const Value v = config ? config->get("v") : Value();
    const Value f = config ? config->get("f") : Value();
    // A null config gives two empty values and ends here as well, so config can be dereferenced
    // below.
    if (!v.isString() || !f.isString()) {
        Logger::error(formatS("shader config error v = %s, f = %s, fileName = %s", {v, f, Value(key)}));
        return nullptr;
    }
    auto shader = plat::Shader::create();
    const Value u = config->get("u");
    if (u.isTable() && u.asTable()->length() > 0)
        declareFloatUniforms(*shader, *u.asTable(), "ShaderManager");
    setVertexAttributes(*shader);
    if (!shader->load(v.asString(), f.asString())) {
        Logger::error("ShaderManager", "createShader()", "the shader does not build:", key);
        return nullptr;
    }
    // Stored only after a successful load, so a record that did not build leaves the key free for
    // a corrected one.
    shaders[key] = shader;
    return shader;
}

ShaderPtr ShaderManager::getShaderFromFile(const std::string& path)
{
    if (!plat::isProgrammable())
        return nullptr;
    // Checked before the read, so a cached path costs no file access. createShader repeats the
    // lookup under the same key.
    auto it = shaders.find(path);
    if (it != shaders.end())
        return it->second;
    const auto& read = shaderSeams().readDataFile;
    TablePtr config = read ? read(path) : nullptr;
    if (!config) {
        Logger::error("cannot find shader config file:", path);
        return nullptr;
    }
    return createShader(config, path);
}

// Built-in and configured shaders both pass through here, so a changed number or name affects
// every program this class makes.
void ShaderManager::setVertexAttributes(plat::Shader& shader)
{
    shader.setVertexAttribute(1, "position");
    shader.setVertexAttribute(2, "uv");
    shader.setVertexAttribute(3, "color");
}

// The uniform number is the entry's place in the list, so a skipped entry leaves a gap: in {{"a",
// 1}, 5, {"b", 2}} "a" becomes uniform 1, "b" uniform 3, and 2 stays undeclared. Only the name's
// type is checked; a pair whose second item is no number is still declared.
void ShaderManager::declareFloatUniforms(plat::Shader& shader, const Table& list, const char* who)
{
    const std::size_t n = list.length();
    shader.reserveUniforms(n);
    for (std::size_t i = 1; i <= n; ++i) {
        const Value& entry = list.at(i);
        const TablePtr& pair = entry.isTable() ? entry.asTable() : nullptr;
        if (!pair || !pair->at(1).isString()) {
            Logger::warn(who, "uniform", static_cast<double>(i),
                         "is not a pair of a name and a value:", entry);
            continue;
        }
        shader.declareUniformFloat(i, pair->at(1).asString(), pair->at(2).asNumber(0));
    }
}

} // namespace norva
