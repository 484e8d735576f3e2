#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "platform/Shader.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace norva {

using ShaderPtr = std::shared_ptr<plat::Shader>;

// How shader files are read. The resource library and the data-file reader replace these when
// they exist; until then sources are read straight from the run-time root and table-literal
// configuration files cannot be read at all (readDataFile gives nothing).
struct ShaderSeams {
    // The whole file, or nothing (the resource library's readFile).
    std::function<std::optional<std::string>(const std::string& path)> readFile;
    // A table-literal data file read as data only (dofileRes), or nothing.
    std::function<TablePtr(const std::string& path)> readDataFile;
};
ShaderSeams& shaderSeams();
void resetShaderSeams();

// The process-wide cache of named shaders: the built-ins "simpleColor" and "grey", shaders made
// from configuration records ({v = vertex text, f = fragment text, u = {{name, default}, ...}})
// and from table-literal configuration files. Shaders are kept for the whole run.
class ShaderManager {
public:
    static constexpr const char* BASIC_COLOR_SHADER = "simpleColor";
    static constexpr const char* DEFAULT_NAME = "_default";

    static ShaderManager& get();

    // The shader set-up both this manager and the shader factory give every program they make.
    // Declares entry i of a {name, value} list as float uniform i (entries that are not pairs
    // of a text and a number are logged and left undeclared).
    static void declareFloatUniforms(plat::Shader& shader, const Table& list, const char* who);
    static void setVertexAttributes(plat::Shader& shader);

    // The cached shader of the name, else the built-in of that name made and cached. A built-in
    // that gives nothing because nothing is programmable is asked again next time.
    [[nodiscard]] ShaderPtr getShader(const std::string& name);
    // Make the built-ins. One whose files or sources fail is remembered: it is logged once and
    // never built again.
    ShaderPtr simpleColor();
    ShaderPtr grey();
    // The cached shader of the name ("_default" without one), else one made from the record
    // and cached; nothing (logged) when the record lacks its sources or they do not build.
    [[nodiscard]] ShaderPtr createShader(const TablePtr& config,
                                         const std::optional<std::string>& name = std::nullopt);
    // The configured shader of a table-literal file, cached under its path.
    [[nodiscard]] ShaderPtr getShaderFromFile(const std::string& path);

    std::map<std::string, ShaderPtr> shaders;

private:
    ShaderPtr makeBuiltIn(const std::string& name, const std::string& vertexPath,
                          const std::string& fragmentPath);
    std::set<std::string> m_failedBuiltIns;
};

} // namespace norva
