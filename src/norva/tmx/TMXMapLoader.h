#pragma once

#include "norva/tmx/TMXMap.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

namespace norva {

// Reads an orthogonal map file into the TMX model. A load runs to its end in one call and gives
// the whole map or nothing: any refused part (malformed XML, an unknown encoding, cell data that
// does not read, inflates past its cells or decodes to numbers outside 0 … 2^32 − 1, sizes that
// are negative, not whole or above TMXMap::MAX_CELLS cells) logs the reason and fails the load.
class TMXMapLoader : public plat::Object {
public:
    static constexpr const char* ENCODING_CSV = "csv";
    static constexpr const char* ENCODING_BASE64 = "base64";
    using NodeParser = bool (TMXMapLoader::*)(const pugi::xml_node& node);

    TMXMapLoader();
    std::string className() const override { return "TMXMapLoader"; }
    static std::shared_ptr<TMXMapLoader> create() { return std::make_shared<TMXMapLoader>(); }

    // Reads the file through the resource manager (disk or resource library).
    [[nodiscard]] std::shared_ptr<TMXMap> loadFile(const std::string& path);
    [[nodiscard]] std::shared_ptr<TMXMap> loadString(std::string_view text);

    // Element name → parser; an element without one is not read, nor anything inside it.
    std::map<std::string, NodeParser, std::less<>> nodeParserNames;
    // The map of the last load (none after a failed one).
    std::shared_ptr<TMXMap> map;

protected:
    bool parseNode(const pugi::xml_node& node);
    bool parseNodeMap(const pugi::xml_node& node);
    bool parseNodeTileset(const pugi::xml_node& node);
    bool parseNodeLayer(const pugi::xml_node& node);
    bool parseNodeObjectGroup(const pugi::xml_node& node);
    void parseNodeProperties(const pugi::xml_node& node, TMXProperties& out);
    bool parseNodeData(const pugi::xml_node& node, TMXLayer& layer);
    bool parseNodeDataForPlane(const pugi::xml_node& data, TMXLayer& layer);
    bool parseNodeDataForCsv(const pugi::xml_node& data, TMXLayer& layer);
    bool parseNodeDataForBase64(const pugi::xml_node& data, TMXLayer& layer);

private:
    int m_depth = 0;
};

namespace tmxcodec {

// Base64 text (white space anywhere is stripped first) to bytes; nothing when it does not decode.
std::optional<std::string> decodeBase64(std::string_view text);
// Inflates zlib or gzip data (header detected) to at most maxBytes; nothing when the data does
// not inflate completely or would inflate past the bound.
std::optional<std::string> inflateBounded(std::string_view bytes, std::size_t maxBytes);

} // namespace tmxcodec

} // namespace norva
