/*
 * Turns table-literal text into a Value: the disk reader and the resource reader complete the
 * name, fetch the text and share one parser, while the text reader parses a single value directly.
 */
#include "norva/lang/os.h"

#include "norva/manager/ResourceManager.h"
#include "norva/util/DataLiteral.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"

namespace norva::os {

std::string dataFilePath(std::string_view path)
{
    std::string out(path);
    if (!path.ends_with(DATA_FILE_EXT)) out += DATA_FILE_EXT;
    return out;
}

std::optional<Value> dofile(const std::string& path)
{
    std::string file = dataFilePath(path);
    // The extension goes on first: with root "/a", "ui/x" is read from "/a/ui/x.dat".
    if (auto root = plat::Env::launchValue("_bm_scriptPath_")) file = *root + "/" + file;
    auto text = plat::fs::readFile(file);
    if (!text) return std::nullopt;
    return parseDataFile(*text);
}

std::optional<Value> dofileRes(const std::string& path)
{
    auto text = ResourceManager::get().readFile(dataFilePath(path));
    if (!text) return std::nullopt;
    return parseDataFile(*text);
}

std::optional<Value> readDataText(std::string_view text)
{
    return parseDataValue(text, DataDialect::framework());
}

} // namespace norva::os
