#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "platform/Shader.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace norva {

// Makes shaders from the two source files of a name in the shader folder (RES_DIR + "shader/",
// the sources N.v and N.f), and declares or sets their float uniforms. It is the creator of the
// pooled shaders: one per take ("cShader") and one shared per name ("sShader").
class ShaderFactory {
public:
    // A source file's text; nothing when the file is missing.
    struct SourceRecord {
        std::optional<std::string> str;
    };

    static ShaderFactory& get();

    // A new shader of the name, with `name` set and `isNewShader` true, no uniforms declared.
    // Nothing (logged) for a name that leaves the shader folder, a missing source or sources
    // that do not build.
    std::shared_ptr<plat::Shader> createShader(const std::string& name);
    // With a list of {name, value} pairs: a new shader declares them as float uniforms 1..n and
    // is no longer new; any other has uniform i set to value i. Without one no uniforms are
    // reserved. Either way the three vertex attributes are set.
    void setUniforms(const std::shared_ptr<plat::Shader>& shader, const TablePtr& list);
    // The source of a path, read once and kept for the whole run (missing files too).
    const SourceRecord& getShaderFile_(const std::string& path);

    // What the object pools call to make a shader for a sub-key (the pool manager registers it
    // for "cShader" and "sShader").
    static std::shared_ptr<plat::Object> createForPool(const std::string& subKey);

private:
    std::map<std::string, SourceRecord> m_sources;
};

} // namespace norva
