/*
 * Builds shaders from cached source text and feeds them their float uniforms. The pools reach
 * `createShader` through `createForPool`; it reads both sources through the cache and marks the
 * result as new. The first `setUniforms` call with a list uses that mark to declare the uniforms,
 * and later calls only change their values.
 */
#include "norva/factory/ShaderFactory.h"

#include "norva/core/Services.h"
#include "norva/globals/Globals.h"
#include "norva/manager/ShaderManager.h"
#include "norva/util/Logger.h"
#include "platform/FileSystem.h"

namespace norva {

namespace {
} // namespace

ShaderFactory& ShaderFactory::get()
{
    return Services::get<ShaderFactory>();
}


// A failed read is stored like a good one, so a file that appears or changes later in the run is
// not seen. Without a `readFile` hook the record stays empty, and that is kept too.
const ShaderFactory::SourceRecord& ShaderFactory::getShaderFile_(const std::string& path)
{
    auto it = m_sources.find(path);
    if (it != m_sources.end())
        return it->second;
    SourceRecord rec;
    const auto& read = shaderSeams().readFile;
    if (read)
        rec.str = read(path);
    return m_sources.emplace(path, std::move(rec)).first->second;
}

std::shared_ptr<plat::Shader> ShaderFactory::createShader(const std::string& name)
{
    // Names come from themes and pools: they stay inside the shader folder.
    if (!plat::fs::isConfinedRelativePath(name)) {
        Logger::error("ShaderFactory", "createShader()", "bad shader name:", name);
        return nullptr;
    }
    const std::string folder = RES_DIR + "shader/";
    const std::string vertexPath = folder + name + ".v";
    const std::string fragmentPath = folder + name + ".f";
    // Both references stay valid although the second lookup may insert: a std::map does not move
    // its elements.
    const SourceRecord& v = getShaderFile_(vertexPath);
    const SourceRecord& f = getShaderFile_(fragmentPath);
    if (!v.str || !f.str) {
        Logger::error("ShaderFactory", "createShader()",
                      "missing shader source:", !v.str ? vertexPath : fragmentPath);
        return nullptr;
    }
    auto shader = plat::Shader::create();
    shader->name = name;
    shader->isNewShader = true;
    ShaderManager::setVertexAttributes(*shader);
    if (!shader->load(*v.str, *f.str)) {
        Logger::error("ShaderFactory", "createShader()", "the shader does not build:", name);
        return nullptr;
    }
    return shader;
}

void ShaderFactory::setUniforms(const std::shared_ptr<plat::Shader>& shader, const TablePtr& list)
{
    if (!shader)
        return;
    if (list) {
        if (shader->isNewShader) {
            ShaderManager::declareFloatUniforms(*shader, *list, "ShaderFactory");
            shader->isNewShader = false;
        } else {
            // Position decides the uniform, not the name: {"a", 0.5} as second entry sets uniform
            // 2 to 0.5. A value that is not a number counts as 0, and an entry that is not a table
            // leaves its uniform unchanged.
            for (std::size_t i = 1; i <= list->length(); ++i) {
                const Value& entry = list->at(i);
                if (entry.isTable())
                    shader->setUniform(i, entry.asTable()->at(2).asNumber(0));
            }
        }
    } else {
        // `isNewShader` is left alone here, so a later call with a list still declares the
        // uniforms.
        shader->reserveUniforms(0);
    }
    ShaderManager::setVertexAttributes(*shader);
}

std::shared_ptr<plat::Object> ShaderFactory::createForPool(const std::string& subKey)
{
    return get().createShader(subKey);
}

} // namespace norva
