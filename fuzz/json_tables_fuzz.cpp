// JSON and both data table readers over every layout in use (and a few that are not), the
// game's constant tables and its table-literal cells.

#include "FuzzSupport.h"

#include "norva/core/Json.h"
#include "norva/core/Table.h"
#include "norva/util/JsonParser.h"
#include "util/JsonParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    velkin::gfParseStringToTable(norva::Value(std::string(text)));
    auto decoded = norva::parseJson(text);
    if (!decoded) return 0;
    static const char* layouts[] = {"m", "mm", "ma", "a", "", "mmm", "am", "x", "-m", "-mm", "-a"};
    for (const char* layout : layouts) {
        velkin::JsonParser::parseCommonFunc(*decoded, norva::Value(layout));
        if (const norva::TablePtr& t = decoded->asTable()) {
            auto copy = t->deepCopy();
            if (auto raw = norva::JsonParser::parseRawData(copy)) norva::JsonParser::arrange(norva::Value(layout), raw.table);
        }
    }
    velkin::JsonParser::parseConstsJsonData(*decoded);
    return 0;
}
